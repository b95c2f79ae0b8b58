#pragma once
// Small helpers for the audio tests: WAV files written on the spot, environment settings
// that pick the SDL audio driver for one test, and a bounded wait on the mixer thread.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

inline void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { out.put(char(v & 0xFF)); out.put(char(v >> 8)); };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int16_t s : samples) u16(uint16_t(s));
}

inline std::vector<int16_t> Sine(double seconds, double hz, double amplitude, int rate = 22050) {
    std::vector<int16_t> s(size_t(std::lround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * hz * double(i) / rate)));
    return s;
}

// Writes <dir>/audio/<name>.wav holding a mono sine.
inline void SineClip(const std::string& contentDir, const std::string& name, double seconds, double hz = 440,
                     double amplitude = 0.5) {
    WriteWav(contentDir + "/audio/" + name + ".wav", 22050, 1, Sine(seconds, hz, amplitude));
}

// Sets an environment variable for the scope of one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Waits for the audio thread, which runs on its own clock; gives up after `limitSeconds`
// of wall time so a stuck device fails the test instead of hanging it.
inline bool WaitFor(const std::function<bool()>& done, double limitSeconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

inline std::vector<int16_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
    return s;
}

} // namespace audiotest
