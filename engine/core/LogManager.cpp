#include "LogManager.h"

#include "Path.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>

namespace kv {

namespace {
constexpr int MESSAGE_BUFFER_SIZE = 1024;
}

LogManager &LogManager::instance()
{
    static LogManager manager;
    return manager;
}

LogManager::LogManager() { useSettings(Settings()); }

LogManager::~LogManager() { closeFile(); }

void LogManager::useSettings(const Settings &settings)
{
    folder = settings.logFolder;
    filePath = pathIn(folder, settings.logFile);
}

const std::string &LogManager::getFilePath() const { return filePath; }

void LogManager::closeFile()
{
    if (file) {
        // Lines still buffered are written now, so this is where a full disk shows.
        if (std::fclose(file) != 0)
            reportWriteFailure();
        file = nullptr;
    }
}

int LogManager::start()
{
    // A second start without a stop would otherwise lose the open handle.
    closeFile();
    // A folder that cannot be made shows in the open's own failure below.
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    // Binary, so that each line ends in one newline on every system alike.
    file = std::fopen(filePath.c_str(), "ab");
    if (!file) {
        const int reason = errno;
        std::fputs("Error opening log file, try again!\n", stderr);
        std::fflush(stderr);
        // The line above stays as players know it; this one says which file and why.
        std::fprintf(stdout, "Error: The log file %s cannot be opened: %s\n", filePath.c_str(), std::strerror(reason));
        std::fflush(stdout);
        return -1;
    }
    writeFailureReported = false;
    (void)Manager::start(); // only marks the manager started
    log("LogManager started.\n");
    // On disk at once: a run that ends abnormally before the log is flushed
    // otherwise leaves an empty file behind.
    if (std::fflush(file) != 0)
        reportWriteFailure();
    return 0;
}

void LogManager::stop()
{
    log("LogManager shutting down.\n");
    closeFile();
    Manager::stop();
}

void LogManager::setAutoFlush(bool value) { autoFlush = value; }

int LogManager::log(const char *format, ...)
{
    if (!file) {
        std::fputs("Log file is not open!\n", stderr);
        std::fflush(stderr);
        return -1;
    }
    char message[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    // Written through "%s" so that a per-cent sign in the message stays as it is.
    int written = std::fprintf(file, "%s", message);
    if (autoFlush && std::fflush(file) != 0)
        written = -1;
    if (written < 0)
        reportWriteFailure();
    return written;
}

void LogManager::reportWriteFailure()
{
    if (writeFailureReported)
        return;
    writeFailureReported = true;
    std::fprintf(stderr, "Error: Unable to write log file %s: %s\n", filePath.c_str(), std::strerror(errno));
    std::fflush(stderr);
}

} // namespace kv
