#include "LogManager.h"

#include <cstdarg>

namespace kv {

namespace {
constexpr int MESSAGE_BUFFER_SIZE = 1024;
}

LogManager &LogManager::instance()
{
    static LogManager manager;
    return manager;
}

LogManager::~LogManager() { closeFile(); }

void LogManager::closeFile()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

int LogManager::start()
{
    // A second start without a stop would otherwise lose the open handle.
    closeFile();
    file = std::fopen(LOG_FILE_NAME, "a");
    if (!file) {
        std::fputs("Error opening log file, try again!\n", stderr);
        std::fflush(stderr);
        return -1;
    }
    (void)Manager::start(); // only marks the manager started
    log("LogManager started.\n");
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
    if (autoFlush)
        std::fflush(file);
    return written;
}

} // namespace kv
