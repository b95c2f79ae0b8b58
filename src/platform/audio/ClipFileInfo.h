#pragma once
// What a clip file's header says about it: rate, channels and length. Read without decoding
// and without a sound device, so timing code gets real clip lengths on a silent machine.
#include <optional>
#include <string>

namespace engine {

struct ClipFileInfo {
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;

    // RIFF/WAVE (PCM or float) and Ogg Vorbis. Nothing for a missing, unreadable or
    // unrecognised file; a WAV whose data chunk is cut short reports the bytes present.
    static std::optional<ClipFileInfo> Read(const std::string& path);
};

} // namespace engine
