/*
 * Checks PcmResampler on generated tones: output length, heard frequency, channel separation and
 * odd input. Pitch is a speed factor, so a higher one gives fewer frames, and ResampledFrames must
 * predict exactly the length that Resample returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestSupport.h"
#include "platform/audio/PcmResampler.h"

using engine::PcmResampler;

namespace {

// Counts sign changes between neighbouring frames of one channel, with zero counted as positive. A
// sine changes sign twice a cycle, so 441 Hz for one second gives about 882.
int ZeroCrossings(const std::vector<int16_t>& s, int channels, int channel) {
    int n = 0;
    for (size_t i = size_t(channels); i < s.size(); i += size_t(channels))
        if ((s[i - size_t(channels) + size_t(channel)] < 0) != (s[i + size_t(channel)] < 0)) ++n;
    return n;
}

} // namespace

TEST(PcmResampler, LengthScalesByTheInverseOfThePitch) {
    const auto clip = audiotest::Sine(1.0, 441, 0.5);
    struct Case { float pitch; size_t frames; };
    // Lengths round to the nearest frame: 22050 / 0.95 = 23210.5 becomes 23211, and 22050 / 4 =
    // 5512.5 becomes 5513.
    const Case cases[] = {{0.5f, 44100}, {0.95f, 23211}, {1.0f, 22050}, {1.1f, 20045}, {2.0f, 11025}, {4.0f, 5513}};
    for (const auto& c : cases) {
        const auto out = PcmResampler::Resample(clip.data(), clip.size(), 1, c.pitch);
        EXPECT_EQ(out.size(), c.frames) << "pitch " << c.pitch;
        EXPECT_EQ(PcmResampler::ResampledFrames(clip.size(), c.pitch), c.frames) << "pitch " << c.pitch;
    }
}

TEST(PcmResampler, RaisesTheHeardFrequencyByThePitch) {
    const auto clip = audiotest::Sine(1.0, 441, 0.5);
    const int base = ZeroCrossings(clip, 1, 0);
    for (float pitch : {0.5f, 1.1f, 2.0f}) {
        const auto out = PcmResampler::Resample(clip.data(), clip.size(), 1, pitch);
        // Same number of cycles in 1/pitch of the time: the frequency went up by `pitch`.
        EXPECT_NEAR(ZeroCrossings(out, 1, 0), base, 2) << "pitch " << pitch;
    }
}

TEST(PcmResampler, KeepsInterleavedChannelsApart) {
    const auto mono = audiotest::Sine(0.2, 300, 0.6);
    std::vector<int16_t> stereo;
    for (int16_t s : mono) {
        stereo.push_back(s);
        // The second channel mirrors the first, so any leak between them breaks the mirror. The
        // tolerance of 1 below leaves room for rounding.
        stereo.push_back(int16_t(-s));
    }
    // The length argument counts frames, not samples, so it is mono.size() and not stereo.size().
    const auto out = PcmResampler::Resample(stereo.data(), mono.size(), 2, 1.3f);
    ASSERT_EQ(out.size() % 2, 0u);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_NEAR(out[i], -out[i + 1], 1) << "frame " << i / 2;
    EXPECT_GT(ZeroCrossings(out, 2, 0), 0);
}

TEST(PcmResampler, BadPitchOrEmptyInputIsHarmless) {
    const auto clip = audiotest::Sine(0.1, 441, 0.5);
    for (float pitch : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const auto out = PcmResampler::Resample(clip.data(), clip.size(), 1, pitch);
        EXPECT_EQ(out, clip) << "pitch " << pitch << " counts as 1";
    }
    EXPECT_TRUE(PcmResampler::Resample(nullptr, 0, 1, 2).empty());
    const int16_t one = 1234;
    // A third of a frame would round to none, but a clip that is not empty keeps at least one
    // frame.
    const auto single = PcmResampler::Resample(&one, 1, 1, 3.0f);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0], 1234);
}
