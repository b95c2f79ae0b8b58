#pragma once
// Pitch change by resampling, the way a faster or slower tape changes it: a clip played at
// pitch p lasts 1/p as long. The mixer has no pitch control of its own, so effects that
// climb in pitch (the coin streak) are resampled once per pitch step and cached.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PcmResampler {
public:
    // Interleaved 16-bit frames in, interleaved frames out, round(frames / pitch) of them
    // (at least one when the input has any). A pitch that is not a finite positive number
    // is treated as 1. Linear interpolation: the pitch range games use (about 0.5 to 2)
    // keeps aliasing inaudible.
    static std::vector<int16_t> Resample(const int16_t* samples, size_t frames, int channels, float pitch);

    // Number of frames Resample returns for this input length and pitch.
    static size_t ResampledFrames(size_t frames, float pitch);
};

} // namespace engine
