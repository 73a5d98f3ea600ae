// The game as a player gets it: installed (into a scratch prefix, or from the
// Debian package into the system), started from a folder that holds nothing of
// the game's, played from the start screen into the first level and given up
// with Q. The log must be in the player's state folder and nowhere else.

#include "GameScreens.h"
#include "ProgramRunner.h"
#include "SfmlTestCompat.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kvtest::ProgramRunner;
using kvtest::RunOptions;

const int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};

/// Runs a shell command with its output going to the file: its exit status.
int shell(const std::string &command, const std::string &output)
{
    const int status = std::system(("{ " + command + "; } >'" + output + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A scratch tree for one installed game and one player: an install prefix,
/// the player's home and state folder, and a folder to start the game from.
class InstalledGame : public ::testing::Test {
protected:
    std::string path(const std::string &name) const { return scratch.path() + "/" + name; }

    void SetUp() override
    {
        for (const char *folder : {"home", "state", "elsewhere"})
            ASSERT_TRUE(fs::create_directory(path(folder)));
    }

    /// Every file the game installs, under the prefix.
    void expectInstalledFiles(const std::string &prefix)
    {
        const std::string data = prefix + "/" + KV_GAME_DATADIR;
        for (const std::string file : {"hero.txt", "gamestart-spr.txt", "menu-music.wav", "wind.wav"})
            EXPECT_TRUE(fs::is_regular_file(data + "/" + file)) << file;
        // Followed, the font's link reaches the font.
        EXPECT_TRUE(fs::is_regular_file(data + "/kv-font.ttf"));
        EXPECT_TRUE(fs::is_regular_file(prefix + "/share/applications/kavrin.desktop"));
        EXPECT_TRUE(fs::is_regular_file(prefix + "/share/man/man6/kavrin.6.gz"));
        for (const int size : ICON_SIZES) {
            const std::string side = std::to_string(size);
            const std::string icon = prefix + "/share/icons/hicolor/" + side + "x" + side + "/apps/kavrin.png";
            sf::Image image;
            ASSERT_TRUE(image.loadFromFile(icon)) << icon;
            EXPECT_EQ(size, static_cast<int>(image.getSize().x)) << icon;
            EXPECT_EQ(size, static_cast<int>(image.getSize().y)) << icon;
        }
    }

    /// Starts the installed program from the unrelated folder as the player,
    /// plays into the first level, gives up, and finds the whole run's log in
    /// the player's state folder, with the run's recording, which replays.
    void playInstalled(const std::string &program)
    {
        RunOptions options;
        options.program = program;
        options.environment = {"HOME=" + path("home"), "XDG_STATE_HOME=" + path("state")};
        ProgramRunner run(path("elsewhere"), options);
        ASSERT_TRUE(run.start());
        playIntoFirstLevelAndGiveUp(run);
        if (HasFailure()) {
            kvtest::reportFailedRun(run, "/tmp/kv-installed-game.png");
            return;
        }
        for (const char *message : {"FAILED TO OPEN FILE", "Error", "Unable"}) {
            EXPECT_EQ(std::string::npos, run.output().find(message)) << run.describe();
            EXPECT_EQ(std::string::npos, run.errors().find(message)) << run.describe();
        }

        const std::string log = scratch.read("state/kavrin/kavrin.log");
        EXPECT_EQ(0u, log.find("LogManager started.\n")) << log;
        kvtest::expectShutDownLine(log);
        EXPECT_TRUE(fs::is_empty(path("elsewhere"))) << "the game left files where it was started";

        // The session, played in the window with real keys, was kept for a bug
        // report, and replays without a window as it was played.
        const std::string kept = path("state") + "/kavrin/last-session.kvrec";
        ASSERT_TRUE(fs::exists(kept)) << "no recording of the last session";
        const int replayed = shell("cd '" + path("elsewhere") + "' && HOME='" + path("home") + "' XDG_STATE_HOME='"
                                       + path("state") + "' '" + program + "' --replay '" + kept + "' --headless",
                                   path("replay.txt"));
        const std::string said = scratch.read("replay.txt");
        EXPECT_NE(said.find(" frames, all matched\n"), std::string::npos) << said.substr(said.rfind("replay"));
        EXPECT_EQ(replayed, 0);
    }

    kvtest::ScratchDir scratch;

private:
    static void playIntoFirstLevelAndGiveUp(ProgramRunner &run)
    {
        ASSERT_TRUE(run.waitForWindow(kvtest::WINDOW_TIMEOUT_MS)) << "no window";
        ASSERT_NO_FATAL_FAILURE(kvtest::playFromStartScreen(run));
        kvtest::giveUp(run);
    }
};

TEST_F(InstalledGame, FromAScratchPrefixStartsAnywhereAndLogsInTheStateFolder)
{
    const std::string prefix = path("prefix");
    ASSERT_EQ(
        0, shell("cmake --install '" KV_BINARY_DIR "' --component game --prefix '" + prefix + "'", path("install.txt")))
        << scratch.read("install.txt");
    ASSERT_NO_FATAL_FAILURE(expectInstalledFiles(prefix));
    EXPECT_FALSE(fs::exists(prefix + "/include")) << "the engine came with the game";

    playInstalled(prefix + "/" + KV_GAME_BINDIR + "/kavrin");
}

/// Removes the package from the system when it goes, however the test ended.
class SystemPackage {
public:
    ~SystemPackage()
    {
        if (installed)
            (void)remove();
    }

    int install(const std::string &deb, const std::string &output)
    {
        installed = true;
        return shell(APT_GET + " install -y '" + deb + "'", output);
    }

    int remove()
    {
        installed = false;
        return shell(APT_GET + " remove --purge -y kavrin", "/dev/null");
    }

    static bool isInstalled()
    {
        return shell("dpkg-query -W -f='${Status}' kavrin | grep -q 'ok installed'", "/dev/null") == 0;
    }

private:
    // Waits for the package lock rather than failing while another apt runs.
    inline static const std::string APT_GET = "DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -q";
    bool installed = false;
};

TEST_F(InstalledGame, FromTheDebianPackageInstallsRunsAndRemovesCleanly)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "installing the Debian package into the system needs root; run the tests as root to try it";
    std::string deb;
    for (const fs::directory_entry &entry : fs::directory_iterator(KV_DEB_DIR))
        if (entry.path().extension() == ".deb")
            deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << "no package in " KV_DEB_DIR " (the test install.deb-package makes it)";
    ASSERT_FALSE(SystemPackage::isInstalled()) << "kavrin is installed on this machine already; remove it first";

    SystemPackage package;
    ASSERT_EQ(0, package.install(deb, path("apt.txt"))) << scratch.read("apt.txt");
    ASSERT_NO_FATAL_FAILURE(expectInstalledFiles("/usr"));
    playInstalled("/usr/games/kavrin");

    ASSERT_EQ(0, package.remove());
    EXPECT_FALSE(SystemPackage::isInstalled());
    for (const char *gone : {"/usr/games/kavrin", "/usr/share/games/kavrin", "/usr/share/applications/kavrin.desktop",
                             "/usr/share/doc/kavrin", "/usr/share/icons/hicolor/256x256/apps/kavrin.png"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone << " is left after the removal";
}

} // namespace
