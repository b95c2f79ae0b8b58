/*
 * Builds log lines and sends them to stderr, to the log file when one is open, and to a capture
 * buffer when that is on. A line passes the level check first, is put together outside the lock,
 * and is then written to its targets with gMutex held, so lines from several threads do not mix.
 * SetFile, SetCapture and TakeCaptured take the same lock, because they change the file handle,
 * path, size count and buffer that Write uses. Rotation happens when a file is opened and again
 * when an open one has reached its limit.
 */
#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

// Guards the file and capture state below. The helpers here do not lock, and the mutex is not
// recursive, so code holding it must not call Log::Write.
std::mutex gMutex;
std::FILE* gFile = nullptr;
std::string gPath;
size_t gRotateBytes = Log::kRotateBytes;
// Running size of the open file: read once when it is opened, then added to by WriteToFile, so no
// line needs a stat.
size_t gFileBytes = 0;
bool gCapture = false;
std::string gCaptured;

// Local wall-clock time: "2026-12-24 14:32:10" with `date`, else "14:32:10.123".
std::string Now(bool date) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm {};
    localtime_r(&t, &tm);
    char buf[40];
    if (date) {
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    } else {
        // strftime has no fractions of a second, so the milliseconds are added by hand: a count
        // ending in 10123 leaves 123 and prints ".123".
        int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
        size_t n = std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
        std::snprintf(buf + n, sizeof buf - n, ".%03d", ms);
    }
    return buf;
}

// "<path>" becomes "<path>.1", ".1" becomes ".2" ... and the oldest kept is dropped.
void Rotate(const std::string& path) {
    // The oldest goes first so that each rename finds its target name free: with three kept, .3 is
    // removed, .2 becomes .3, .1 becomes .2, and the live file becomes .1. Names that do not exist
    // yet simply fail to rename.
    std::remove((path + "." + std::to_string(Log::kKeptLogs)).c_str());
    for (int n = Log::kKeptLogs - 1; n >= 1; --n)
        std::rename((path + "." + std::to_string(n)).c_str(), (path + "." + std::to_string(n + 1)).c_str());
    std::rename(path.c_str(), (path + ".1").c_str());
}

// Opens the log for appending, rotating it first when it has grown past the limit. Only a
// regular file is written: a FIFO in its place would block the game on its first line.
std::FILE* OpenLog(const std::string& path, size_t& bytes, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            why = "it is not a regular file";
            return nullptr;
        }
        if (static_cast<size_t>(st.st_size) >= gRotateBytes) Rotate(path);
    }
    // O_NONBLOCK makes opening a FIFO that has no reader fail at once instead of waiting for one.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    // Checked again on the open descriptor, since the path may have changed after the stat above.
    // This also refreshes st, so the size is that of the new file after a rotation.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) {
        why = std::strerror(errno);
        ::close(fd);
    }
    bytes = static_cast<size_t>(st.st_size);
    return f;
}

// Needs gMutex held and gFile open. Flushing every time hands each line to the system at once, so
// it outlives a crash of the game.
void WriteToFile(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), gFile);
    std::fflush(gFile);
    gFileBytes += text.size();
}

// Matches exact lower-case words; unset or unknown values give Info.
LogLevel LevelFromEnv() {
    const char* v = std::getenv("LANEDASH_LOG");
    if (!v) return LogLevel::Info;
    if (!std::strcmp(v, "debug")) return LogLevel::Debug;
    if (!std::strcmp(v, "warn")) return LogLevel::Warn;
    if (!std::strcmp(v, "error")) return LogLevel::Error;
    return LogLevel::Info;
}

// Atomic, so Write can drop a line below the level without taking the lock.
std::atomic<int> gLevel{static_cast<int>(LevelFromEnv())};

const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    if (static_cast<int>(level) < gLevel.load()) return;
    std::string line;
    line.reserve(tag.size() + message.size() + 8);
    line += LevelName(level);
    line += " [";
    line += tag;
    line += "] ";
    line += message;
    line += '\n';
    std::lock_guard lock(gMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (gFile) {
        // Tested before the write, so a file may pass the limit by its last line: with a limit of
        // 100, a file at 99 still takes a 50-byte line, and the next line rotates it.
        if (gFileBytes >= gRotateBytes) {
            // One long session must not grow the file without end either.
            std::fclose(gFile);
            Rotate(gPath);
            std::string why;
            // If this fails, gFile is null and later lines skip the file until SetFile is called
            // again.
            gFile = OpenLog(gPath, gFileBytes, why);
            if (gFile) WriteToFile("==== lanedash log continued " + Now(true) + " ====\n");
        }
        if (gFile) WriteToFile(Now(false) + " " + line);
    }
    // Captured lines carry no time, so their text is the same on every run.
    if (gCapture) gCaptured += line;
}

void Log::SetLevel(LogLevel level) { gLevel = static_cast<int>(level); }
LogLevel Log::GetLevel() { return static_cast<LogLevel>(gLevel.load()); }

void Log::SetFile(const std::string& path, size_t rotateBytes) {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
    gPath = path;
    // Set before OpenLog, which reads it to decide on rotation; zero means the default.
    gRotateBytes = rotateBytes > 0 ? rotateBytes : kRotateBytes;
    if (path.empty()) return;
    std::string why;
    gFile = OpenLog(path, gFileBytes, why);
    if (!gFile) {
        // Written straight to stderr, because Log::Write would wait for the lock held here.
        std::string line = "W [Log] cannot write the log file " + path + ": " + why + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return;
    }
    // Each start opens with the time, so a player's log shows which session a line belongs to.
    WriteToFile("==== lanedash started " + Now(true) + " (process " + std::to_string(::getpid()) + ") ====\n");
}

void Log::SetCapture(bool on) {
    std::lock_guard lock(gMutex);
    gCapture = on;
    // Cleared when turning off too, so take the captured text first.
    gCaptured.clear();
}

std::string Log::TakeCaptured() {
    std::lock_guard lock(gMutex);
    std::string out;
    out.swap(gCaptured);
    return out;
}

} // namespace engine
