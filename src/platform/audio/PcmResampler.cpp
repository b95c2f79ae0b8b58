#include "platform/audio/PcmResampler.h"

#include <cmath>

namespace engine {

namespace {
float SanePitch(float pitch) { return (std::isfinite(pitch) && pitch > 0) ? pitch : 1.0f; }
} // namespace

size_t PcmResampler::ResampledFrames(size_t frames, float pitch) {
    if (frames == 0) return 0;
    double out = std::round(double(frames) / double(SanePitch(pitch)));
    return out < 1 ? 1 : size_t(out);
}

std::vector<int16_t> PcmResampler::Resample(const int16_t* samples, size_t frames, int channels, float pitch) {
    std::vector<int16_t> out;
    if (!samples || frames == 0 || channels <= 0) return out;
    const size_t outFrames = ResampledFrames(frames, pitch);
    out.resize(outFrames * size_t(channels));
    // Stepping by frames/outFrames rather than by the pitch itself lands the last output
    // frame on the last input frame, so nothing is cut off or read past the end.
    const double step = double(frames) / double(outFrames);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = double(i) * step;
        size_t a = size_t(pos);
        if (a >= frames) a = frames - 1;
        const size_t b = a + 1 < frames ? a + 1 : a;
        const double t = pos - double(a);
        for (int c = 0; c < channels; ++c) {
            const double va = samples[a * size_t(channels) + size_t(c)];
            const double vb = samples[b * size_t(channels) + size_t(c)];
            double v = va + (vb - va) * t;
            v = std::round(v);
            if (v > 32767) v = 32767;
            if (v < -32768) v = -32768;
            out[i * size_t(channels) + size_t(c)] = int16_t(v);
        }
    }
    return out;
}

} // namespace engine
