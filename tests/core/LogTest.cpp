// The log: its own lines, its refusals, the bounded formatting and flushing,
// and the manager base it shares with every service.

#include "DisplayManager.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using kv::LogManager;

// These are the exact lines the log writes at start and stop, and its complaint when no file is
// open; expected file contents are built from them.
const std::string STARTED = "LogManager started.\n";
const std::string SHUTTING_DOWN = "LogManager shutting down.\n";
const std::string NOT_OPEN = "Log file is not open!\n";

class LogTest : public ::testing::Test {
protected:
    // kavrin.log, read from the scratch folder, is where the log writes under default settings.
    std::string logText() const { return scratch.read("kavrin.log"); }

    /// Whether this C library keeps a short line printed to a file in the
    /// stream until a flush, as glibc does (MinGW's printf under Wine writes
    /// it through once the stream has been flushed).
    bool streamsKeepShortLines() const
    {
        // If the probe file cannot be opened, this returns true, which leaves the stricter check
        // on.
        std::FILE *file = std::fopen("probe.txt", "ab");
        if (!file)
            return true;
        std::fprintf(file, "%s", "first\n");
        std::fflush(file);
        std::fprintf(file, "%s", "second\n");
        // The file is read before fclose, because closing would flush "second" and hide the
        // buffering.
        const bool kept = scratch.read("probe.txt") == "first\n";
        std::fclose(file);
        return kept;
    }

    kvtest::ScratchDir scratch;
    LogManager &logger = LogManager::instance();
};

TEST_F(LogTest, StartAndStopFrameTheMessagesInTheFile)
{
    ASSERT_EQ(logger.start(), 0);
    EXPECT_TRUE(logger.isStarted());
    // log returns the number of characters written: "level 2 of four\n" is 16.
    EXPECT_EQ(logger.log("level %d of %s\n", 2, "four"), 16);
    logger.stop();
    EXPECT_FALSE(logger.isStarted());

    EXPECT_EQ(logText(), STARTED + "level 2 of four\n" + SHUTTING_DOWN);
}

TEST_F(LogTest, LoggingWithoutAnOpenFileComplainsOnStandardError)
{
    struct Case {
        const char *name;
        void (*prepare)(LogManager &);
        std::string fileAfter;
    };
    // Each case leaves the one shared logger in a different state before the lost line: never
    // started, or started and stopped. The file then holds nothing, or only the start and stop
    // lines.
    const Case cases[] = {
        {"before start", [](LogManager &) {}, ""},
        {"after stop",
         [](LogManager &log) {
             ASSERT_EQ(0, log.start());
             log.stop();
         },
         STARTED + SHUTTING_DOWN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run on the same singleton and the same scratch file, so the second case's
        // expected file holds only its own start and stop lines.
        c.prepare(logger);
        int result = 0;
        const kvtest::Captured seen = kvtest::capture([&] { result = logger.log("lost %d\n", 1); });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(seen.err, NOT_OPEN);
        EXPECT_EQ(seen.out, "");
        EXPECT_EQ(logText(), c.fileAfter);
    }
}

TEST_F(LogTest, StopWithoutStartOnlyComplains)
{
    const kvtest::Captured seen = kvtest::capture([&] { logger.stop(); });
    EXPECT_EQ(seen.err, NOT_OPEN);
    EXPECT_EQ(logText(), "");
}

// fopen cannot open a directory even as root, so the open fails everywhere. Both start and the
// later log return -1. Standard error gets the open error followed by the not-open line.
TEST_F(LogTest, AFileThatCannotBeOpenedLeavesLoggingUnavailable)
{
    // Root may write anywhere, so the name is taken by a directory instead.
    ASSERT_TRUE(std::filesystem::create_directory("kavrin.log"));
    int started = 0;
    int logged = 0;
    const kvtest::Captured seen = kvtest::capture([&] {
        started = logger.start();
        logged = logger.log("anything\n");
    });
    EXPECT_EQ(started, -1);
    EXPECT_EQ(logged, -1);
    EXPECT_EQ(seen.err, "Error opening log file, try again!\n" + NOT_OPEN);
}

// A 2000-character message comes back as 1023 characters written, and the file holds exactly its
// first 1023.
TEST_F(LogTest, LongMessagesAreCutTo1023Characters)
{
    std::string message;
    for (int i = 0; i < 2000; ++i)
        message += static_cast<char>('a' + i % 26);
    ASSERT_EQ(logger.start(), 0);
    EXPECT_EQ(logger.log("%s", message.c_str()), 1023);
    logger.stop();

    EXPECT_EQ(logText(), STARTED + message.substr(0, 1023) + SHUTTING_DOWN);
}

// Text passed as an argument is written as is, and the return counts what was written. "%d%s" with
// 50 and "%" gives "50% charged\n", 12 characters. "100%d %s %%" plus a newline is also 12.
// "%d%%\n" with 7 gives "7%\n", 3.
TEST_F(LogTest, PerCentSignsFromArgumentsAreWrittenUnchangedAndCounted)
{
    ASSERT_EQ(logger.start(), 0);
    EXPECT_EQ(logger.log("%d%s charged\n", 50, "%"), 12);
    EXPECT_EQ(logger.log("%s\n", "100%d %s %%"), 12);
    EXPECT_EQ(logger.log("%d%%\n", 7), 3);
    logger.stop();

    EXPECT_EQ(logText(), STARTED + "50% charged\n100%d %s %%\n7%\n" + SHUTTING_DOWN);
}

TEST_F(LogTest, AutoFlushPutsEachMessageInTheFileAtOnce)
{
    ASSERT_EQ(logger.start(), 0);
    // The first line is on disk at once, so that a run that ends abnormally leaves it behind.
    EXPECT_EQ(logText(), STARTED);
    // Without auto flush, "buffered" may stay in the stream. That is checked only on C libraries
    // that keep short lines in the buffer.
    logger.log("buffered\n");
    // Without auto flush the stream keeps short lines in its buffer.
    if (streamsKeepShortLines()) {
        EXPECT_EQ(logText(), STARTED);
    }

    logger.setAutoFlush(true);
    logger.log("flushed\n");
    // Flushing after "flushed" writes out everything in the buffer, so the earlier "buffered" line
    // appears with it, in order.
    EXPECT_EQ(logText(), STARTED + "buffered\nflushed\n");
    logger.log("and the next\n");
    EXPECT_EQ(logText(), STARTED + "buffered\nflushed\nand the next\n");
    logger.stop();
}

TEST_F(LogTest, AFailedWriteIsReportedOnceOnStandardError)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full";
#else
    // /dev/full accepts the open but fails every write with ENOSPC. That separates a failed write
    // from a failed open.
    ASSERT_EQ(0, symlink("/dev/full", (scratch.path() + "/kavrin.log").c_str()));
    const std::string REPORT = "Error: Unable to write log file kavrin.log: No space left on device\n";
    int started = -1;
    kvtest::Captured output = kvtest::capture([&] { started = logger.start(); });
    EXPECT_EQ(0, started) << "the file opens; it is the writing that fails";
    // The report comes at start, because the start line is written to the file at once and that
    // write fails.
    EXPECT_EQ(REPORT, output.err);

    output = kvtest::capture([&] {
        logger.setAutoFlush(true);
        // Later failed writes return -1 but add nothing to standard error; a stop on the broken
        // file adds nothing either.
        EXPECT_EQ(-1, logger.log("lost\n"));
        EXPECT_EQ(-1, logger.log("lost too\n"));
        logger.stop();
        logger.setAutoFlush(false);
    });
    EXPECT_EQ("", output.err) << "reported once";

    output = kvtest::capture([&] {
        ASSERT_EQ(0, logger.start());
        logger.log("buffered, lost when the file closes\n");
        logger.stop();
    });
    // A new start gives one new report. The line lost when the file closes does not add a second
    // one.
    EXPECT_EQ(REPORT, output.err) << "once for each time the log is opened";
#endif
}

TEST_F(LogTest, ARestartAppendsToTheSameFile)
{
    // Text left by an earlier run stays, because the log opens its file for appending.
    scratch.write("kavrin.log", "an earlier run\n");
    ASSERT_EQ(logger.start(), 0);
    logger.log("first\n");
    logger.stop();
    ASSERT_EQ(logger.start(), 0);
    logger.log("second\n");
    logger.stop();

    EXPECT_EQ(logText(),
              "an earlier run\n" + STARTED + "first\n" + SHUTTING_DOWN + STARTED + "second\n" + SHUTTING_DOWN);
}

TEST_F(LogTest, ASecondStartKeepsOneFileOpen)
{
    ASSERT_EQ(logger.start(), 0);
    logger.log("one\n");
    // A second start without a stop writes another start line to the same file, and one stop then
    // closes the log.
    ASSERT_EQ(logger.start(), 0);
    logger.log("two\n");
    logger.stop();

    // The first handle was closed (and flushed) rather than lost; one stop closes the log.
    EXPECT_EQ(logText(), STARTED + "one\n" + STARTED + "two\n" + SHUTTING_DOWN);
    EXPECT_EQ(kvtest::capture([&] { logger.log("late\n"); }).err, NOT_OPEN);
}

// A failed open prints the fixed line on standard error and a detailed line on standard output,
// naming the path and the strerror text. Each case lists the errno values that are accepted, since
// systems disagree about which error such a path gives.
TEST_F(LogTest, AFileThatCannotBeOpenedIsNamedWithTheSystemsReasonAndAMissingFolderIsMade)
{
    scratch.write("plain.txt", "a file, not a folder\n");
    ASSERT_TRUE(std::filesystem::create_directory("taken.log"));
#ifndef _WIN32
    // Root writes into any folder whatever its mode: one the system keeps
    // read-only stands in then.
    const bool root = geteuid() == 0;
    // Without write permission on the folder the open is expected to fail with EACCES. Root
    // ignores modes, so it uses /sys, which the system keeps read-only (EROFS).
    const std::string unwritable = root ? "/sys" : scratch.path() + "/locked";
    if (!root) {
        ASSERT_TRUE(std::filesystem::create_directory(unwritable));
        std::filesystem::permissions(unwritable,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
#endif
    struct Case {
        const char *name;
        std::string folder;
        std::string file;
        std::vector<int> reasons; // empty: the log opens
    };
#ifdef _WIN32
    // Windows' C library finds no such file on a path through a file or under too long a name.
    const int notThere = ENOENT;
#else
    const int notThere = ENOTDIR;
#endif
    const std::vector<Case> cases = {
        {"the folder is a file", "plain.txt", "kavrin.log", {ENOTDIR, notThere}},
        {"a folder inside a file", "plain.txt/logs", "kavrin.log", {ENOTDIR, notThere}},
#ifndef _WIN32
        {"the folder cannot be written", unwritable, "kavrin.log", {EACCES, EROFS}},
#endif
        {"a missing deep folder is made", "made/deep/down", "kavrin.log", {}},
        {"a name of 300 characters", "", std::string(300, 'n'), {ENAMETOOLONG, notThere}},
        {"the name is a folder", "", "taken.log", {EISDIR, EACCES}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::Settings settings;
        settings.logFolder = c.folder;
        settings.logFile = c.file;
        // Settings are applied before start, so getFilePath in the expected message is the path
        // that was tried.
        logger.useSettings(settings);
        int started = 0;
        const kvtest::Captured seen = kvtest::capture([&] { started = logger.start(); });
        if (c.reasons.empty()) {
            EXPECT_EQ(started, 0);
            EXPECT_EQ(seen.err + seen.out, "");
            logger.stop();
            // The missing folders were created, and the file holds only the start and stop lines.
            EXPECT_EQ(scratch.read(c.folder + "/" + c.file), STARTED + SHUTTING_DOWN);
            continue;
        }
        EXPECT_EQ(started, -1);
        EXPECT_EQ(seen.err, "Error opening log file, try again!\n") << "the line players know, alone";
        bool named = false;
        // Any one of the listed reasons is accepted.
        for (int reason : c.reasons)
            named = named
                    || seen.out
                           == "Error: The log file " + logger.getFilePath()
                                  + " cannot be opened: " + std::strerror(reason) + "\n";
        EXPECT_TRUE(named) << seen.out;
    }
    // The logger is a singleton, so the default settings are restored for the tests that follow.
    logger.useSettings(kv::Settings());
}

// Each manager is expected to report its own type name, except the log and display managers, which
// report an empty one. None of them is started at this point.
TEST(ManagerTest, EachManagerCarriesItsTypeName)
{
    struct Case {
        const kv::Manager *manager;
        std::string type;
    };
    const Case cases[] = {
        {&kv::GameManager::instance(), "GameManager"},
        {&kv::WorldManager::instance(), "WorldManager"},
        {&kv::InputManager::instance(), "InputManager"},
        {&kv::ResourceManager::instance(), "ResourceManager"},
        {&LogManager::instance(), ""},
        {&DisplayManager::instance(), ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.manager->getType(), c.type);
        EXPECT_FALSE(c.manager->isStarted()) << c.type;
    }
}

} // namespace
