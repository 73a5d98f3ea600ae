#ifndef KV_LOG_MANAGER_H
#define KV_LOG_MANAGER_H

#include "Manager.h"
#include "Settings.h"

#include <cstdio>
#include <string>

/// Lets GCC and Clang check a printf-style call's arguments against its
/// format; other compilers (MSVC) have no such attribute and check nothing.
#if defined(__GNUC__) || defined(__clang__)
#define KV_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define KV_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

namespace kv {

/// Appends printf-style messages to the log file.
///
/// The file is fully buffered: what log() writes reaches the disk when the
/// buffer fills and at stop(), not line by line, so a game that crashes or is
/// killed loses its last lines, and a reader of the file while the game runs
/// sees them late. setAutoFlush(true) writes every message through at once,
/// at the cost of one write to the file per message.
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

    /// When on, every message is flushed to the file right after it is
    /// written; off (the default), messages wait in the buffer until it fills
    /// or stop() closes the file.
    void setAutoFlush(bool autoFlush);

    /// Formats a message (at most 1023 characters kept) and appends it.
    /// Returns the count written, or -1 when no file is open. A write that
    /// fails (a full disk) is reported once on the standard error stream.
    /// Without auto-flush it may reach the file only at stop().
    int log(const char *format, ...) KV_PRINTF_FORMAT(2, 3);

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
