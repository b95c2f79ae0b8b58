/*
 * Drives MusicMixer directly, with no sound device: a test passes a track to Play, pulls blocks
 * through Mix and looks at single samples. Tracks of one constant value make a sample show the
 * gain at that frame. Fades and track position move on with the frames mixed, so the order and
 * size of the Mix calls decide what a later check sees.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/MusicMixer.h"

using engine::MusicMixer;

namespace {

constexpr int kRate = 1000; // a slow mixer keeps fade arithmetic readable

std::shared_ptr<const MusicMixer::Track> Constant(const std::string& name, int16_t value, size_t frames) {
    auto t = std::make_shared<MusicMixer::Track>();
    t->name = name;
    t->channels = 1;
    t->samples.assign(frames, value);
    return t;
}

// Mix adds to the buffer, so it starts at zero here to return the music alone. The buffer has one
// sample per frame and therefore suits only a one-channel mixer.
std::vector<int16_t> MixFrames(MusicMixer& m, int frames) {
    std::vector<int16_t> out(size_t(frames), 0);
    m.Mix(out.data(), frames);
    return out;
}

} // namespace

TEST(MusicMixer, StartsFromSilenceAlmostAtOnceAndLoops) {
    MusicMixer m(1, kRate);
    auto ramp = std::make_shared<MusicMixer::Track>();
    ramp->name = "ramp";
    ramp->channels = 1;
    for (int i = 0; i < 50; ++i) ramp->samples.push_back(int16_t(1000 + i));
    // A real 5 s fade would last 5000 frames and leave frame 20 almost silent. The exact values
    // from there on show that the long fade is not used when nothing was playing.
    m.Play(ramp, true, 5.0f);
    const auto out = MixFrames(m, 200);
    // A 10 ms declick at 1 kHz is ten frames; after that the track plays untouched.
    EXPECT_LT(out[0], 1000);
    for (int i = 20; i < 200; ++i) ASSERT_EQ(out[size_t(i)], 1000 + i % 50) << "frame " << i;
    EXPECT_TRUE(m.IsPlaying());
    EXPECT_EQ(m.Current()->name, "ramp");
}

TEST(MusicMixer, CrossfadesLinearlyToTheNewTrack) {
    MusicMixer m(1, kRate);
    m.Play(Constant("a", 8000, 5000), true, 0);
    MixFrames(m, 100);
    m.Play(Constant("b", 2000, 5000), true, 0.5f); // 500 frames
    const auto out = MixFrames(m, 700);
    EXPECT_NEAR(out[0], 8000, 40);
    // Halfway through, 8000 * 0.5 + 2000 * 0.5 = 5000. The mix falls by 12 a frame, so a tolerance
    // of 40 allows an offset of about three frames.
    EXPECT_NEAR(out[250], 5000, 40);
    EXPECT_NEAR(out[499], 2000, 40);
    EXPECT_EQ(out[600], 2000);
    EXPECT_EQ(m.Current()->name, "b");
}

TEST(MusicMixer, VolumeAppliesToTheNextBlock) {
    MusicMixer m(1, kRate);
    m.Play(Constant("a", 10000, 5000), true, 0);
    MixFrames(m, 50);
    m.SetVolume(0.25f);
    EXPECT_EQ(MixFrames(m, 10)[0], 2500);
    m.SetVolume(0);
    EXPECT_EQ(MixFrames(m, 10)[5], 0);
    EXPECT_TRUE(m.IsPlaying()) << "a silent track still runs, as a muted source does";
    m.SetVolume(7.0f);
    EXPECT_FLOAT_EQ(m.Volume(), 1.0f);
}

TEST(MusicMixer, OneShotTrackEndsAndStopFadesOut) {
    MusicMixer m(1, kRate);
    m.Play(Constant("once", 3000, 100), false, 0);
    const auto out = MixFrames(m, 200);
    EXPECT_EQ(out[50], 3000);
    EXPECT_EQ(out[150], 0);
    EXPECT_FALSE(m.IsPlaying());
    EXPECT_EQ(m.Current(), nullptr);

    m.Play(Constant("loop", 4000, 100), true, 0);
    MixFrames(m, 50);
    m.Stop(0.1f);
    // IsPlaying turns false at the call, while the next 100 frames still carry the fading tail.
    EXPECT_FALSE(m.IsPlaying());
    const auto tail = MixFrames(m, 200);
    EXPECT_GT(tail[10], 0);
    EXPECT_LT(tail[50], tail[10]);
    EXPECT_EQ(tail[150], 0);
}

TEST(MusicMixer, AddsToWhatIsThereWithoutWrappingAround) {
    MusicMixer m(2, kRate);
    auto loud = std::make_shared<MusicMixer::Track>();
    loud->name = "loud";
    loud->channels = 2;
    loud->samples.assign(200, 30000);
    m.Play(loud, true, 0);
    std::vector<int16_t> out(200, 20000);
    m.Mix(out.data(), 100);
    // 20000 + 30000 does not fit 16 bits and must stop at 32767; wrapping would give -15536.
    // Sample 100 is frame 50 in stereo, past the declick.
    EXPECT_EQ(out[100], 32767);
}

TEST(MusicMixer, RapidSwitchingKeepsOnlyTheLatestTrack) {
    MusicMixer m(1, kRate);
    for (int i = 0; i < 10; ++i) {
        // Each fade needs 200 frames but gets 30 before the next Play, so the switches land in the
        // middle of a fade.
        m.Play(Constant("t" + std::to_string(i), int16_t(1000 * (i + 1)), 5000), true, 0.2f);
        MixFrames(m, 30);
    }
    EXPECT_EQ(m.Current()->name, "t9");
    const auto settled = MixFrames(m, 400);
    EXPECT_EQ(settled[399], 10000);
}

TEST(MusicMixer, RefusesTracksItCannotPlay) {
    MusicMixer m(2, kRate);
    m.Play(nullptr, true, 0);
    // One channel does not match the two-channel mixer; the track after it has no samples.
    m.Play(Constant("mono", 100, 10), true, 0);
    m.Play(std::make_shared<MusicMixer::Track>(), true, 0);
    EXPECT_FALSE(m.IsPlaying());
}
