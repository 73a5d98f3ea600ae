/*
 * Test helpers that share process state. Environment variables are set and cleared portably, a
 * fixed landscape Settings is built, and a scratch directory wraps a RunFilesDir. A Recorder
 * object appends each event and draw call it receives to one process-wide journal, and its id to a
 * destroyed list when it dies. Both lists are function-local statics that nothing here clears.
 * capture() sends descriptors 1 and 2 into temporary files while a callable runs, then puts them
 * back and returns the text.
 */
#include "TestSupport.h"

#include "EventCollision.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventStep.h"
#include "LogManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kvtest {

void setEnvironment(const char *name, const char *value, bool replace)
{
    // With replace false, a variable that is already set keeps its value, so setenv below can
    // always overwrite.
    if (!replace && std::getenv(name))
        return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

void clearEnvironment(const char *name)
{
#ifdef _WIN32
    // An empty value removes the variable on Windows.
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

void runWithoutWindow()
{
    clearEnvironment("DISPLAY");
    setEnvironment("KV_HEADLESS", "1");
}

kv::Settings landscapeOf120By30()
{
    kv::Settings settings;
    settings.pictureWidth = 960;
    settings.pictureHeight = 540;
    settings.columns = 120;
    settings.rows = 30;
    // With 120 columns over 960 pixels and 30 rows over 540, the fitted cells come out 8 wide and
    // 18 high.
    settings.fitGridToPicture();
    return settings;
}

ScratchDir::ScratchDir() : dir("kv-test")
{
    // A non-fatal failure: the test goes on but is marked failed.
    if (!dir.ready())
        ADD_FAILURE() << "cannot make or enter a scratch directory";
}

ScratchDir::~ScratchDir()
{
    // Windows removes no file that is still open ("Sharing violation"), and the
    // folder with it would stay: a log the test left open in here is closed first.
    kv::LogManager &log = kv::LogManager::instance();
    // Only a running log needs closing, and only when the scratch directory was made.
    if (!log.isStarted() || !dir.ready())
        return;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(std::filesystem::u8path(log.getFilePath()), error);
    const std::filesystem::path folder = std::filesystem::u8path(path());
    // equivalent() compares the filesystem entries themselves, so a relative or linked log path
    // still matches; any error in absolute() or equivalent() leaves the log running.
    if (!error && std::filesystem::equivalent(file.parent_path(), folder, error) && !error)
        log.stop();
}

const std::string &ScratchDir::path() const { return dir.path(); }

void ScratchDir::write(const std::string &name, const std::string &content) const
{
    // Binary mode writes the bytes unchanged, with no newline translation on Windows.
    std::ofstream out(path() + "/" + name, std::ios::binary);
    out << content;
}

std::string ScratchDir::read(const std::string &name) const
{
    std::ifstream in(path() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ScratchDir::linkRunFiles() const
{
    if (dir.linkRunFiles() != 0)
        ADD_FAILURE() << "cannot link the run files of " << runDir();
}

std::vector<Seen> &journal()
{
    static std::vector<Seen> seen;
    return seen;
}

std::vector<int> &destroyed()
{
    static std::vector<int> ids;
    return ids;
}

Recorder::Recorder(const std::string &type) { setType(type); }

Recorder::~Recorder()
{
    // The id is recorded before onDestroy runs, so the callback already finds this object in
    // destroyed().
    destroyed().push_back(getId());
    if (onDestroy)
        onDestroy(*this);
}

// Each event adds exactly one entry. Fields that do not belong to the event's type keep their
// defaults (-1 or 0), and the casts rely on the type string matching the event class. The method
// returns 1 for every event.
int Recorder::handleEvent(const kv::Event *event)
{
    Seen seen;
    seen.objectId = getId();
    seen.type = event->getType();
    if (seen.type == kv::KEYBOARD_EVENT) {
        const auto *keyboard = static_cast<const kv::EventKeyboard *>(event);
        seen.key = static_cast<int>(keyboard->getKey());
        seen.action = static_cast<int>(keyboard->getKeyAction());
    } else if (seen.type == kv::MOUSE_EVENT) {
        const auto *mouse = static_cast<const kv::EventMouse *>(event);
        seen.action = static_cast<int>(mouse->getMouseAction());
        // The mouse button is stored in the key field.
        seen.key = mouse->getMouseButton();
        seen.x = mouse->getMousePosition().x;
        seen.y = mouse->getMousePosition().y;
    } else if (seen.type == kv::STEP_EVENT) {
        seen.step = static_cast<const kv::EventStep *>(event)->getStepCount();
    } else if (seen.type == kv::COLLISION_EVENT) {
        const auto *collision = static_cast<const kv::EventCollision *>(event);
        seen.movingId = collision->getMovingObject()->getId();
        seen.otherId = collision->getOtherObject()->getId();
        seen.x = collision->getPosition().x;
        seen.y = collision->getPosition().y;
    }
    journal().push_back(seen);
    if (onEvent)
        onEvent(*this, event);
    return 1;
}

int Recorder::draw()
{
    ++drawCount;
    Seen seen;
    seen.objectId = getId();
    // Draws go into the same journal as events, so a test can see whether a draw came before or
    // after an event.
    seen.type = "draw";
    journal().push_back(seen);
    return kv::Object::draw();
}

namespace {
std::string readAll(std::FILE *file)
{
    std::string text;
    // The body has left the file position at the end of what it wrote; reading starts from the
    // top, in 4 KiB pieces.
    std::rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return text;
}
} // namespace

Captured capture(const std::function<void()> &body)
{
    // Flushing first sends output buffered before the call to the real streams rather than into
    // the capture.
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE *outFile = std::tmpfile();
    std::FILE *errFile = std::tmpfile();
    // Copies of the original descriptors let them be restored afterwards.
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    // Redirecting descriptors 1 and 2 themselves catches C stdio, iostreams and direct writes
    // alike.
    dup2(fileno(outFile), 1);
    dup2(fileno(errFile), 2);
    body();
    // Text still buffered from the body must reach the temporary files before the descriptors are
    // switched back.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    // Both files are read before fclose, which deletes a tmpfile.
    Captured result{readAll(outFile), readAll(errFile)};
    std::fclose(outFile);
    std::fclose(errFile);
    return result;
}

} // namespace kvtest
