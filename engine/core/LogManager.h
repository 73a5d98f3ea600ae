#ifndef KV_LOG_MANAGER_H
#define KV_LOG_MANAGER_H

#include "Manager.h"
#include "Settings.h"

#include <cstdio>
#include <string>

namespace kv {

/// Appends printf-style messages to the log file.
class LogManager : public Manager {
public:
    /// The one log manager, made on first use.
    static LogManager &instance();
    /// Closes the file if it is still open.
    ~LogManager() override;

    /// Opens the log file for appending, making its folder first when the
    /// settings name one that is missing: 0 on success, -1 on failure. A
    /// file that cannot be opened gives "Error opening log file, try
    /// again!" on the standard error stream, and a line naming the file and
    /// the system's reason on the standard output stream.
    [[nodiscard]] int start() override;

    /// Takes the log's folder and file name, for the next start(). The game
    /// manager's start does this.
    void useSettings(const Settings &settings);
    /// The log file's path, as the next start() opens it.
    [[nodiscard]] const std::string &getFilePath() const;

    /// Writes the shut-down line and closes the file.
    void stop() override;

    /// When on, every message is flushed right after it is written.
    void setAutoFlush(bool autoFlush);

    /// Formats a message (at most 1023 characters kept) and appends it.
    /// Returns the count written, or -1 when no file is open. A write that
    /// fails (a full disk) is reported once on the standard error stream.
    int log(const char *format, ...) __attribute__((format(printf, 2, 3)));

private:
    LogManager();

    void closeFile();
    /// Says on the standard error stream, once per opened file, that the log lost lines.
    void reportWriteFailure();

    bool autoFlush = false;
    bool writeFailureReported = false;
    std::string folder;
    std::string filePath;
    std::FILE *file = nullptr; ///< Owning: closed by stop().
};

} // namespace kv

#endif
