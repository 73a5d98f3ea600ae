// The system on Windows: the wall clock, sleeps, the scheduler's timer
// resolution, console stop events, and the program's and the user's folders.

#include "Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <mmsystem.h>
#include <string>

namespace kv {

SystemTime readSystemTime()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    SYSTEMTIME utc{};
    FileTimeToSystemTime(&now, &utc);

    SystemTime time;
    time.dayOfMonth = utc.wDay;
    time.hour = utc.wHour;
    time.minute = utc.wMinute;
    time.second = utc.wSecond;
    time.millisecond = utc.wMilliseconds;
    return time;
}

void sleepMilliseconds(int milliseconds)
{
    // Sleep(0) gives the rest of the time slice to another ready thread.
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

// Without a finer period Windows wakes sleepers on its 15.6 ms tick, which
// would stretch a 33 ms frame to 46 ms.
int beginTimerResolution(int milliseconds)
{
    return timeBeginPeriod(static_cast<UINT>(milliseconds)) == TIMERR_NOERROR ? 0 : -1;
}

int endTimerResolution(int milliseconds)
{
    return timeEndPeriod(static_cast<UINT>(milliseconds)) == TIMERR_NOERROR ? 0 : -1;
}

namespace {

std::atomic<bool> stopRequested{false};

// How long a closing console waits for the game loop to see the request and
// end: Windows ends the process itself some seconds after the handler returns.
constexpr DWORD CLOSE_GRACE_MILLISECONDS = 2000;

BOOL WINAPI noteStopRequest(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: stopRequested = true; return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // Returning ends the process at once, so the loop is given time to
        // shut down and write its log first; it exits the process itself.
        stopRequested = true;
        Sleep(CLOSE_GRACE_MILLISECONDS);
        return TRUE;
    default: return FALSE;
    }
}

// The folder part of a path, with backslashes or slashes.
std::string folderOf(const std::string &file)
{
    const std::size_t separator = file.find_last_of("\\/");
    return separator == std::string::npos ? "" : file.substr(0, separator);
}

std::string toUtf8(const wchar_t *text, int length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return "";
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], size, nullptr, nullptr);
    return utf8;
}

} // namespace

void watchStopRequests() { SetConsoleCtrlHandler(noteStopRequest, TRUE); }

bool stopWasRequested() { return stopRequested; }

// The GL driver is a DLL Windows keeps loaded while the process runs.
void keepGraphicsDriverLoaded() {}

std::string readProgramFolder()
{
    // Long paths are allowed past MAX_PATH; the buffer grows until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return "";
        if (length < path.size())
            return folderOf(toUtf8(path.data(), static_cast<int>(length)));
        if (path.size() >= 32768)
            return "";
        path.resize(path.size() * 2);
    }
}

std::string readUserStateFolder()
{
    const wchar_t *local = _wgetenv(L"LOCALAPPDATA");
    if (!local || !local[0])
        return "";
    return toUtf8(local, static_cast<int>(wcslen(local)));
}

std::vector<std::string> readDataFolders()
{
    std::vector<std::string> folders;
    for (const wchar_t *name : {L"LOCALAPPDATA", L"PROGRAMDATA"}) {
        const wchar_t *folder = _wgetenv(name);
        if (folder && folder[0])
            folders.push_back(toUtf8(folder, static_cast<int>(wcslen(folder))));
    }
    return folders;
}

int muteStandardError()
{
    std::fflush(stderr);
    const int saved = _dup(2);
    const int nowhere = _open("NUL", _O_WRONLY);
    if (saved < 0 || nowhere < 0 || _dup2(nowhere, 2) != 0) {
        for (int fd : {saved, nowhere})
            if (fd >= 0)
                _close(fd);
        return -1;
    }
    _close(nowhere);
    return saved;
}

void restoreStandardError(int muted)
{
    if (muted < 0)
        return;
    std::fflush(stderr);
    _dup2(muted, 2);
    _close(muted);
}

} // namespace kv
