/*
 * Runs SdlAudio on SDL's dummy and disk drivers and checks voices, music requests, pitch copies
 * and the samples that come out. The fixture writes tones to a temporary content folder and sets
 * SDL's environment variables before it constructs SdlAudio. Dummy tests look at reported state
 * and the captured log; disk tests close the device and read the raw mix back. Music loading and
 * mixing run beside the test, so it waits on conditions with WaitFor instead of sleeping for a
 * fixed time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "AudioTestSupport.h"
#include "platform/audio/SdlAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

using engine::Log;
using engine::SdlAudio;
namespace fs = std::filesystem;

namespace {

// The search moves on by one character after a match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    // Widening to int first matters for -32768, whose absolute value does not fit in int16_t.
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

// A content folder of short test tones and an audio driver chosen per test. SDL reads the
// driver name when its audio part starts, and SdlAudio starts and stops it, so each test
// gets the driver it names as long as nothing else in the process holds SDL audio (ctest
// runs every test in its own process).
class AudioBackEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::Paths::MakeTempDir("lanedash-audio");
        fs::create_directories(dir + "/audio");
        audiotest::SineClip(dir, "beep", 0.5, 440, 0.5);
        audiotest::SineClip(dir, "long", 3.0, 220, 0.5);
        audiotest::SineClip(dir, "themeA", 2.0, 330, 0.5);
        audiotest::SineClip(dir, "themeB", 2.0, 392, 0.5);
        // Capture starts before a test opens the device, so start-up messages land in the captured
        // log as well.
        Log::SetCapture(true);
    }
    void TearDown() override {
        // The back end goes first, while its clip folder still exists and its closing messages are
        // still captured.
        audio.reset();
        Log::SetCapture(false);
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // The variable has to be set before the constructor, which starts SDL audio. Call this once
    // per test: a second call would set the new value first, and then the old ScopedEnv would put
    // the earlier one back. The number of sources limits how many effects sound together.
    void Open(const std::string& driver, int sources = 16) {
        driverEnv = std::make_unique<audiotest::ScopedEnv>("SDL_AUDIODRIVER", driver);
        audio = std::make_unique<SdlAudio>(dir, sources);
    }
    // The disk driver writes what it mixes to a file, as fast as it can with no delay.
    std::string OpenDisk() {
        const std::string out = dir + "/mixed.raw";
        // Both disk settings must be in place before Open, since the driver starts there.
        diskFile = std::make_unique<audiotest::ScopedEnv>("SDL_DISKAUDIOFILE", out);
        diskDelay = std::make_unique<audiotest::ScopedEnv>("SDL_DISKAUDIODELAY", "0");
        Open("disk");
        return out;
    }
    // Mixed output so far, after closing the device so the file is complete.
    bool WaitForBytes(const std::string& path, size_t bytes) {
        // The limit is in bytes, so callers double their positions, which count 16-bit samples.
        return audiotest::WaitFor([&] {
            std::error_code ec;
            return fs::file_size(path, ec) > bytes;
        });
    }
    std::vector<int16_t> CloseAndRead(const std::string& path) {
        // Destroying SdlAudio closes the device, and the mix is read only after that, when nothing
        // is being added to it.
        audio.reset();
        return audiotest::ReadRaw(path);
    }
    std::string dir;
    std::unique_ptr<audiotest::ScopedEnv> driverEnv, diskFile, diskDelay;
    // Declared after the settings, so it is destroyed before them even if TearDown did not reset
    // it.
    std::unique_ptr<SdlAudio> audio;
};

} // namespace

TEST_F(AudioBackEnd, DummyDriverPlaysEffectsAndSwitchesMusic) {
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    // PlayEffect returns a voice id for later calls, and 0 when nothing was started.
    const int voice = audio->PlayEffect("long", 0.8f, 1.0f, false);
    EXPECT_NE(voice, 0);
    EXPECT_TRUE(audio->IsPlaying(voice));

    audio->PlayMusic("themeA");
    EXPECT_EQ(audio->CurrentMusic(), "themeA") << "named at once, while it loads";
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    EXPECT_EQ(audio->CurrentMusic(), "themeA");
    audio->PlayMusic("themeA");
    EXPECT_FALSE(audio->MusicLoading()) << "asking for the playing track again changes nothing";
    audio->PlayMusic("themeB");
    EXPECT_EQ(audio->CurrentMusic(), "themeB");
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    // The first themeA load is still held after the switch to themeB, so going back needs no wait
    // and MusicLoading stays false.
    audio->PlayMusic("themeA");
    EXPECT_FALSE(audio->MusicLoading()) << "a recent track is kept decoded";
    EXPECT_EQ(audio->CurrentMusic(), "themeA");
    audio->StopMusic();
    EXPECT_EQ(audio->CurrentMusic(), "");

    audio->StopEffect(voice);
    EXPECT_FALSE(audio->IsPlaying(voice));
    EXPECT_NEAR(audio->ClipLength("beep"), 0.5f, 1e-4);
    EXPECT_EQ(Log::TakeCaptured().find("W ["), std::string::npos) << "no warnings on the happy path";
}

TEST_F(AudioBackEnd, MissingOrOddlyNamedClipLogsOnceAndPlaysNothing) {
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    // Throws away start-up messages, so the counts below cover only the calls that follow.
    Log::TakeCaptured();
    // The same missing name goes through PlayEffect five times, then ClipLength and PlayMusic, yet
    // the log may mention it only once.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(audio->PlayEffect("audioNothing"), 0);
    EXPECT_EQ(audio->ClipLength("audioNothing"), 0.0f);
    audio->PlayMusic("themeA");
    // This comes while themeA may still be loading, so the failed request must not cancel the load
    // under way either.
    audio->PlayMusic("audioNothing");
    EXPECT_EQ(audio->CurrentMusic(), "themeA") << "a missing track leaves the music as it was";
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    EXPECT_EQ(audio->CurrentMusic(), "themeA");
    // Names are plain clip names: a path, an extension or an empty string is refused, even where
    // "../audio/beep" would lead to a real file.
    for (const char* bad : {"../audio/beep", "beep.wav", "", "a/b"}) EXPECT_EQ(audio->PlayEffect(bad), 0) << bad;
    const std::string log = Log::TakeCaptured();
    EXPECT_EQ(Count(log, "'audioNothing'"), 1u) << log;
    EXPECT_EQ(Count(log, "'../audio/beep'"), 1u) << log;
}

TEST_F(AudioBackEnd, UndecodableClipIsReportedAndSkipped) {
    // The file exists and starts like a WAV but has no usable chunks, so it gets past the lookup
    // and fails in decoding.
    std::ofstream(dir + "/audio/broken.wav", std::ios::binary) << "RIFF1234WAVEnothing here";
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    Log::TakeCaptured();
    EXPECT_EQ(audio->PlayEffect("broken"), 0);
    EXPECT_EQ(audio->PlayEffect("broken"), 0);
    EXPECT_EQ(audio->ClipLength("broken"), 0.0f);
    EXPECT_EQ(Count(Log::TakeCaptured(), "'broken'"), 1u);
    EXPECT_NE(audio->PlayEffect("beep"), 0) << "one bad file does not stop the others";
}

TEST_F(AudioBackEnd, UndecodableTrackLeavesTheMusicAsItWas) {
    std::ofstream(dir + "/audio/broken.wav", std::ios::binary) << "RIFF1234WAVEnothing here";
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    audio->PlayMusic("themeA");
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    Log::TakeCaptured();
    // Unlike a missing name, this one is found to be bad only when the load runs, hence the wait
    // before the name is checked again.
    audio->PlayMusic("broken");
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    EXPECT_EQ(audio->CurrentMusic(), "themeA");
    audio->PlayMusic("broken");
    EXPECT_FALSE(audio->MusicLoading()) << "a failed track is not read again";
    EXPECT_EQ(Count(Log::TakeCaptured(), "'broken'"), 1u);
}

TEST_F(AudioBackEnd, QuickSuccessionOfTracksEndsOnTheLastOne) {
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    // No wait between requests, so new ones arrive while older loads are still running.
    for (int round = 0; round < 5; ++round) {
        audio->PlayMusic("themeA");
        audio->PlayMusic("long");
        audio->PlayMusic("themeB");
    }
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    // Fifteen decodes ran side by side: none of the good clips may come out unplayable.
    EXPECT_EQ(Count(Log::TakeCaptured(), "cannot be decoded"), 0u);
    // A late load of an earlier request must not take over: the mixer's track and the
    // request would then disagree and the music would count as stopped.
    EXPECT_EQ(audio->CurrentMusic(), "themeB");
    audio->StopMusic();
    audio->PlayMusic("themeA");
    // The stop comes right after the request, and a load that finishes later must not start the
    // music again.
    audio->StopMusic();
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    EXPECT_EQ(audio->CurrentMusic(), "");
}

TEST_F(AudioBackEnd, FullPoolDropsTheSoundAndStaleVoicesStayStopped) {
    // With two sources, two looping sounds fill the pool and stay there until they are stopped.
    Open("dummy", 2);
    ASSERT_TRUE(audio->Available());
    const int a = audio->PlayEffect("long", 1, 1, true);
    const int b = audio->PlayEffect("long", 1, 1, true);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(audio->PlayEffect("beep"), 0) << "every source is busy";
    audio->StopEffect(a);
    const int c = audio->PlayEffect("long", 1, 1, true);
    ASSERT_NE(c, 0) << "the stopped source is free again";
    // The source is used again but the id is new; that is how a stale id is told from the sound
    // now playing.
    EXPECT_NE(c, a);
    EXPECT_FALSE(audio->IsPlaying(a)) << "an old id does not follow its source to the next sound";
    EXPECT_TRUE(audio->IsPlaying(c));
    audio->StopEffect(a);
    EXPECT_TRUE(audio->IsPlaying(c)) << "stopping an old id leaves the new sound alone";
    audio->StopAllEffects();
    EXPECT_FALSE(audio->IsPlaying(b));
    EXPECT_FALSE(audio->IsPlaying(c));
    EXPECT_FALSE(audio->IsPlaying(0));
    EXPECT_FALSE(audio->IsPlaying(-5));
}

TEST_F(AudioBackEnd, PitchChangesTheClipLengthByItsFactor) {
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    // Frames are counted at the device's rate, so the half-second clip gives about half of
    // DeviceRate.
    const int base = audio->EffectFrames("beep", 1.0f);
    EXPECT_NEAR(base, 0.5 * audio->DeviceRate(), 2);
    struct Case { float pitch; float heard; };
    // The heard pitch is rounded to steps of 0.01 and kept between 0.25 and 4: 1.034 is heard as
    // 1.03, 10 as 4 and 0.01 as 0.25. NaN counts as 1.
    const Case cases[] = {{0.5f, 0.5f}, {0.95f, 0.95f}, {1.1f, 1.1f}, {2.0f, 2.0f},
                          {1.034f, 1.03f}, {10.0f, 4.0f}, {0.01f, 0.25f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(audio->EffectFrames("beep", c.pitch), base / c.heard, 1.0) << "pitch " << c.pitch;
}

TEST_F(AudioBackEnd, CoinPitchRampReusesItsResampledCopies) {
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    // The streak climbs by 0.04 from 0.95 to the 1.1 cap, then starts over, many times.
    for (int streak = 0; streak < 30; ++streak) {
        // The bound lies 0.02 above the cap so that the fifth step, 1.11, still runs and is then
        // cut to 1.1.
        for (float pitch = 0.95f; pitch < 1.1f + 0.02f; pitch += 0.04f) {
            const int v = audio->PlayEffect("beep", 1, std::min(pitch, 1.1f));
            // Stopping the voice at once frees its source; otherwise the 150 plays would soon fill
            // the 16 sources.
            if (v) audio->StopEffect(v);
        }
    }
    // 0.95, 0.99, 1.03, 1.07 and 1.10; none is 1.0, which plays the clip itself.
    EXPECT_EQ(audio->CachedPitchVariants(), 5);
}

TEST_F(AudioBackEnd, NoDeviceRunsSilentlyAndStillKnowsClipLengths) {
    // SDL has no driver of this name, so opening fails as it would on a machine without sound.
    Open("nonexistent");
    EXPECT_FALSE(audio->Available());
    EXPECT_EQ(audio->PlayEffect("beep"), 0);
    EXPECT_FALSE(audio->IsPlaying(1));
    // With no device these calls have nothing to act on and must simply return.
    audio->StopEffect(1);
    audio->StopAllEffects();
    audio->SetMusicVolume(0.3f);
    audio->SetEffectsVolume(0.3f);
    audio->PlayMusic("themeA");
    EXPECT_EQ(audio->CurrentMusic(), "themeA") << "the game can still ask which theme is on";
    // The silent back end still checks that a track exists, so a missing one does not replace the
    // name.
    audio->PlayMusic("audioNothing");
    EXPECT_EQ(audio->CurrentMusic(), "themeA");
    // The length in seconds needs no device, whereas EffectFrames depends on the device's rate and
    // gives 0.
    EXPECT_NEAR(audio->ClipLength("long"), 3.0f, 1e-4);
    EXPECT_EQ(audio->EffectFrames("beep"), 0);
    EXPECT_EQ(Count(Log::TakeCaptured(), "no sound device"), 1u);
}

TEST_F(AudioBackEnd, OnlyOneBackEndHoldsTheDevice) {
    Open("dummy");
    ASSERT_TRUE(audio->Available());
    {
        // Built while the first still holds the device, so it runs silently. Its destructor at the
        // closing brace must not shut down audio that it did not open.
        SdlAudio second(dir);
        EXPECT_FALSE(second.Available());
        EXPECT_EQ(second.PlayEffect("beep"), 0);
    }
    EXPECT_NE(audio->PlayEffect("beep"), 0) << "the silent second one did not close the device";
    // The device has to be released before the third is built, or that one would be silent too.
    audio.reset();
    SdlAudio third(dir);
    EXPECT_TRUE(third.Available());
}

TEST_F(AudioBackEnd, PlayedEffectIsMixedAtItsVolume) {
    const std::string out = OpenDisk();
    ASSERT_TRUE(audio->Available()) << Log::TakeCaptured();
    const int voice = audio->PlayEffect("beep", 0.5f);
    ASSERT_NE(voice, 0);
    // The disk driver does not keep to real time, so the half-second tone can end much sooner than
    // that.
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->IsPlaying(voice); }));
    const auto mixed = CloseAndRead(out);
    ASSERT_FALSE(mixed.empty());
    // The tone peaks at half scale and plays at half volume: about a quarter of full scale.
    EXPECT_NEAR(Peak(mixed), 32767 / 4, 32767 / 4 * 0.1);
}

TEST_F(AudioBackEnd, MusicIsMixedAndFollowsItsVolume) {
    const std::string out = OpenDisk();
    ASSERT_TRUE(audio->Available());
    audio->PlayMusic("themeA");
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->MusicLoading(); }));
    // The driver runs far faster than real time, so the file may already hold seconds of
    // silence from before the music started; measure from here on.
    std::error_code ec;
    // Bytes are halved to give 16-bit samples, the unit that the vectors below are indexed in.
    const size_t startedAt = size_t(fs::file_size(out, ec)) / 2;
    const size_t second = size_t(audio->DeviceRate()) * 2; // stereo samples
    // Waits for a further second of output, so the half second taken before the volume change
    // holds music and not the silence before it.
    ASSERT_TRUE(WaitForBytes(out, (startedAt + second) * 2));
    audio->SetMusicVolume(0.5f);
    // Everything already in the file was mixed before the change.
    const size_t changedAt = size_t(fs::file_size(out)) / 2;
    ASSERT_TRUE(WaitForBytes(out, (changedAt + 2 * second) * 2));
    const auto mixed = CloseAndRead(out);
    // Half a second of samples from just before the change is set against the last half second of
    // the file. The wait for two more seconds keeps blocks already mixed at the old volume out of
    // the second window.
    const std::vector<int16_t> loud(mixed.begin() + long(changedAt - second / 2), mixed.begin() + long(changedAt));
    const std::vector<int16_t> soft(mixed.end() - long(second / 2), mixed.end());
    // The tone peaks at half scale, 16383 at full volume, and half the volume brings it to 8191.
    EXPECT_NEAR(Peak(loud), 16383, 600);
    EXPECT_NEAR(Peak(soft), 8191, 400);
}

TEST_F(AudioBackEnd, ZeroVolumesAreSilent) {
    const std::string out = OpenDisk();
    ASSERT_TRUE(audio->Available());
    // Both volumes are zero before anything plays, so the whole file can be held to exactly zero.
    audio->SetEffectsVolume(0);
    audio->SetMusicVolume(0);
    audio->PlayMusic("themeA");
    const int voice = audio->PlayEffect("beep", 1.0f);
    ASSERT_NE(voice, 0) << "a muted source still plays, it is only not heard";
    ASSERT_TRUE(audiotest::WaitFor([&] { return !audio->IsPlaying(voice); }));
    const auto mixed = CloseAndRead(out);
    ASSERT_FALSE(mixed.empty());
    EXPECT_EQ(Peak(mixed), 0);
}

TEST_F(AudioBackEnd, EffectsVolumeReachesSoundsAlreadyPlaying) {
    const std::string out = OpenDisk();
    ASSERT_TRUE(audio->Available());
    // Looping keeps the three-second clip going however fast the driver runs, so silence at the
    // end comes from the volume and not from the clip ending.
    const int voice = audio->PlayEffect("long", 1.0f, 1.0f, true);
    ASSERT_NE(voice, 0);
    std::error_code ec;
    const size_t startedAt = size_t(fs::file_size(out, ec)) / 2;
    const size_t second = size_t(audio->DeviceRate()) * 2;
    ASSERT_TRUE(WaitForBytes(out, (startedAt + second) * 2));
    audio->SetEffectsVolume(0);
    const size_t changedAt = size_t(fs::file_size(out)) / 2;
    ASSERT_TRUE(WaitForBytes(out, (changedAt + 2 * second) * 2));
    EXPECT_TRUE(audio->IsPlaying(voice)) << "muted, not stopped";
    const auto mixed = CloseAndRead(out);
    // The clip peaks near 16383, so 10000 leaves a wide margin and still proves that the sound was
    // audible before the change.
    EXPECT_GT(Peak(std::vector<int16_t>(mixed.begin() + long(startedAt), mixed.begin() + long(changedAt))), 10000);
    EXPECT_EQ(Peak(std::vector<int16_t>(mixed.end() - long(second / 2), mixed.end())), 0);
}
