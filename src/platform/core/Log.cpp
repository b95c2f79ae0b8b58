#include "platform/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

std::mutex gMutex;
std::FILE* gFile = nullptr;
bool gCapture = false;
std::string gCaptured;

LogLevel LevelFromEnv() {
    const char* v = std::getenv("LANEDASH_LOG");
    if (!v) return LogLevel::Info;
    if (!std::strcmp(v, "debug")) return LogLevel::Debug;
    if (!std::strcmp(v, "warn")) return LogLevel::Warn;
    if (!std::strcmp(v, "error")) return LogLevel::Error;
    return LogLevel::Info;
}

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
        std::fwrite(line.data(), 1, line.size(), gFile);
        std::fflush(gFile);
    }
    if (gCapture) gCaptured += line;
}

void Log::SetLevel(LogLevel level) { gLevel = static_cast<int>(level); }
LogLevel Log::GetLevel() { return static_cast<LogLevel>(gLevel.load()); }

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    gFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetCapture(bool on) {
    std::lock_guard lock(gMutex);
    gCapture = on;
    gCaptured.clear();
}

std::string Log::TakeCaptured() {
    std::lock_guard lock(gMutex);
    std::string out;
    out.swap(gCaptured);
    return out;
}

} // namespace engine
