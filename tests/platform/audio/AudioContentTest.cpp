/*
 * Checks the game's sound files against their index and against the clip names the game looks up.
 * All four tests parse the index afresh and go on from its entries: to the names themselves, to
 * the file headers, to the clips as the audio back end loads them, and to the raw samples. The
 * tests share only constants and read-only files, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "AudioTestSupport.h"
#include "platform/audio/ClipFileInfo.h"
#include "platform/audio/SdlAudio.h"

using engine::ClipFileInfo;
using nlohmann::json;

namespace {

const std::string kContent = std::string(LANEDASH_SOURCE_DIR) + "/content";
const std::string kAudio = kContent + "/audio";

// Parsing is told not to throw. A missing or broken file gives a value that is not an object, so
// callers must check is_object() before they look anything up.
json LoadIndex() {
    std::ifstream in(kAudio + "/clips.json");
    return json::parse(in, nullptr, false);
}

// Every clip field and clip list the game state names, as the game looks them up.
const char* const kSingleClips[] = {
    "audioPlayBgVillage", "audioPlayBgWaterOnRoad", "audioPlayBgBeach", "audioPlayBgBeachExb", "audioPlayBgCity",
    "audioPlayBgSnow", "audioRoadBonus", "audioButton", "audioTapPlay", "audioOpenBox", "audioOpenBoxReward",
    "audioSwipeMove", "audioUpSkis", "audioCollider", "audioColliderDie", "audioSurprise", "audioShowMessage",
    "audioRocket", "audioCable", "audioTrapoline", "audioBrokenGlass", "audioParReborn", "audioParColSkis",
    "audioBonusText", "audioEatBonusBox", "audioPoStart", "audioPoNear", "audioPoFar", "audioDailyBonus",
    "audioMagnet", "audioCoin", "audioDiamond", "audioSnowFallWithRocks", "audioIceFallBreak",
    "audioPillarBreakFall", "audioHorn"};
// These names are lookup keys and must match the index letter for letter, odd spellings included.
const char* const kClipLists[] = {"audioMenuBackgrond", "audioSwipeUp", "audioSwipeDown", "audioLevelFail",
                                  "audioHighScore", "audioFallInToWater"};

std::vector<int16_t> ReadPcm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The samples are taken to begin at byte 44. In a file with a longer header, header bytes
    // would be read as sound.
    in.seekg(44);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    // Samples are stored low byte first: 0x34, 0x12 becomes 0x1234. Going through uint8_t keeps a
    // low byte above 0x7F from being sign-extended over the high one.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
    return s;
}

} // namespace

TEST(AudioContent, IndexNamesEveryClipTheGameAsksFor) {
    const json index = LoadIndex();
    ASSERT_TRUE(index.is_object()) << "content/audio/clips.json is missing or not JSON";
    const auto& clips = index["clips"];
    for (const char* name : kSingleClips) EXPECT_TRUE(clips.contains(name)) << name;
    for (const char* list : kClipLists) {
        // This stops the test at once, because reading a missing key of a const json object with
        // [] is not allowed.
        ASSERT_TRUE(index["lists"].contains(list)) << list;
        const auto& members = index["lists"][list];
        EXPECT_GE(members.size(), 1u) << list;
        for (const auto& m : members) EXPECT_TRUE(clips.contains(m.get<std::string>())) << list << " -> " << m;
    }
    for (const char* music : {"audioPlayBgCity", "audioRoadBonus"}) EXPECT_TRUE(clips[music]["music"].get<bool>()) << music;
    for (const auto& m : index["lists"]["audioMenuBackgrond"]) EXPECT_TRUE(clips[m.get<std::string>()]["music"].get<bool>());
    // The counter-check: an index that marked everything as music would pass the lines above.
    EXPECT_FALSE(clips["audioCoin"]["music"].get<bool>());
}

TEST(AudioContent, EveryIndexedFileMatchesItsEntry) {
    const json index = LoadIndex();
    ASSERT_TRUE(index.is_object());
    for (const auto& [name, entry] : index["clips"].items()) {
        const std::string path = kAudio + "/" + entry["file"].get<std::string>();
        const auto info = ClipFileInfo::Read(path);
        ASSERT_TRUE(info) << path;
        EXPECT_EQ(info->sampleRate, 22050) << name;
        EXPECT_EQ(info->channels, 1) << name;
        // One millisecond is about 22 samples at this rate, enough for a length rounded to three
        // decimals.
        EXPECT_NEAR(info->seconds, entry["length"].get<double>(), 0.001) << name;
        if (entry["music"].get<bool>()) {
            EXPECT_GE(info->seconds, 20.0) << name;
            EXPECT_LE(info->seconds, 40.0) << name;
        } else {
            EXPECT_LT(info->seconds, 5.0) << name;
        }
    }
}

TEST(AudioContent, EveryClipLoadsThroughTheBackEnd) {
    // Must be set before the back end is created, which picks its driver then. The dummy driver
    // lets the test run on machines without a sound device.
    audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    engine::SdlAudio audio(kContent);
    ASSERT_TRUE(audio.Available());
    const json index = LoadIndex();
    ASSERT_TRUE(index.is_object());
    for (const auto& [name, entry] : index["clips"].items()) {
        EXPECT_NEAR(audio.ClipLength(name), entry["length"].get<double>(), 0.001) << name;
        EXPECT_GT(audio.EffectFrames(name), 0) << name;
    }
}

TEST(AudioContent, MusicLoopsJoinWithoutAClickAndNothingClips) {
    const json index = LoadIndex();
    ASSERT_TRUE(index.is_object());
    for (const auto& [name, entry] : index["clips"].items()) {
        const auto pcm = ReadPcm(kAudio + "/" + entry["file"].get<std::string>());
        ASSERT_GT(pcm.size(), 2u) << name;
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
        // 16-bit samples reach 32767, so a peak this high would mean that the sound is cut off at
        // the top.
        EXPECT_LT(peak, 32700) << name << " reaches full scale";
        EXPECT_GT(peak, 3000) << name << " is nearly silent";
        if (!entry["music"].get<bool>()) continue;
        // The wrap from the last sample to the first must look like any other step of the
        // track: compare it with the steps around the seam.
        int typical = 0;
        // Takes the largest step between neighbouring samples among the first and last 2000, about
        // 0.09 s at each end. Music of 20 s or more has far more samples than that.
        for (size_t i = 1; i < 2000; ++i) {
            typical = std::max(typical, std::abs(pcm[i] - pcm[i - 1]));
            typical = std::max(typical, std::abs(pcm[pcm.size() - i] - pcm[pcm.size() - i - 1]));
        }
        // With a largest step of 400, a track ending on -250 and starting on 100 passes, as the
        // jump is 350.
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), typical) << name;
    }
}
