#pragma once
// The one logger: levels and a component tag on every line. Lines go to stderr and, when a
// log file is set, to that file too, each with its time of day; every start writes a header
// with the date and time, and the file is rotated by size (the last few kept as <file>.1 to
// <file>.3, .1 the newest), so it never grows without end. Thread-safe; never throws.
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
    static void Debug(std::string_view tag, std::string_view message) { Write(LogLevel::Debug, tag, message); }
    static void Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
    static void Warn(std::string_view tag, std::string_view message) { Write(LogLevel::Warn, tag, message); }
    static void Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

    // Lines below this level are dropped (default Info; LANEDASH_LOG=debug|info|warn|error).
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    // Sizes past which the file is rotated, and how many older files are kept.
    static constexpr size_t kRotateBytes = 1u << 20;
    static constexpr int kKeptLogs = 3;
    // Also append every line to this file ("" turns the file off), starting with a header that
    // says when. A file already past `rotateBytes` is rotated first, and so is the file when it
    // grows past it during the session. A path that is not a regular file is not written.
    static void SetFile(const std::string& path, size_t rotateBytes = kRotateBytes);
    // Tests capture lines to check that bad input was reported.
    static void SetCapture(bool on);
    static std::string TakeCaptured();
};

// Builds a message with stream syntax: LOGI("Store") << "opened " << path;
class LogLine {
public:
    LogLine(LogLevel level, std::string_view tag) : level_(level), tag_(tag) {}
    ~LogLine() { Log::Write(level_, tag_, stream_.str()); }
    template <typename T> LogLine& operator<<(const T& v) { stream_ << v; return *this; }
private:
    LogLevel level_;
    std::string tag_;
    std::ostringstream stream_;
};

} // namespace engine

#define LOGD(tag) if (::engine::Log::GetLevel() <= ::engine::LogLevel::Debug) ::engine::LogLine(::engine::LogLevel::Debug, tag)
#define LOGI(tag) ::engine::LogLine(::engine::LogLevel::Info, tag)
#define LOGW(tag) ::engine::LogLine(::engine::LogLevel::Warn, tag)
#define LOGE(tag) ::engine::LogLine(::engine::LogLevel::Error, tag)
