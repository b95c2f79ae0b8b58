/*
 * Builds small WAV and Ogg files in a temporary folder and checks the rate, channel count and
 * length that ClipFileInfo::Read takes from them. Ordinary WAVs come from audiotest::WriteWav,
 * while odd or damaged layouts are assembled as strings from Le and OggPage and saved by the
 * fixture's Write, which hands the path on to Read. Files that cannot be understood must give a
 * result that tests false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "platform/audio/ClipFileInfo.h"
#include "platform/core/Paths.h"

using engine::ClipFileInfo;
namespace fs = std::filesystem;

namespace {

class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = engine::Paths::MakeTempDir("lanedash-clipinfo"); }
    // The error_code form of remove_all reports failure without throwing, so a folder that cannot
    // be deleted does not fail the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before Read opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string dir;
};

// Gives the lowest n bytes of v, lowest byte first: Le(44100, 4) is 44 AC 00 00 in hex.
std::string Le(uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
}

// One page with a single segment. Its length has to fit one byte and stay below 255, which in Ogg
// means that the packet goes on.
std::string OggPage(int type, uint64_t granule, const std::string& body) {
    return std::string("OggS") + char(0) + char(type) + Le(granule, 8) + Le(1, 4) + Le(0, 4) + Le(0, 4) + char(1) +
           char(body.size()) + body;
}

} // namespace

TEST_F(ClipFiles, ReadsRateChannelsAndLengthOfWav) {
    struct Case { int rate; int channels; size_t frames; double seconds; };
    const Case cases[] = {{22050, 1, 11025, 0.5}, {44100, 2, 88200, 2.0}, {48000, 1, 1200, 0.025}};
    for (const auto& c : cases) {
        const std::string path = dir + "/clip.wav";
        audiotest::WriteWav(path, c.rate, c.channels, std::vector<int16_t>(c.frames * size_t(c.channels), 7));
        const auto info = ClipFileInfo::Read(path);
        ASSERT_TRUE(info) << c.rate;
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_NEAR(info->seconds, c.seconds, 1e-9);
    }
}

TEST_F(ClipFiles, SkipsChunksBeforeTheDataAndCountsOnlyBytesPresent) {
    std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(22050, 4) + Le(44100, 4) + Le(2, 2) + Le(16, 2);
    std::string list = "LIST" + Le(5, 4) + "abcde" + std::string(1, '\0'); // odd size: padded
    // At 2 bytes a frame and 22050 frames a second, the 22050 bytes present are 11025 frames, or
    // 0.5 s.
    std::string data = "data" + Le(44100, 4) + std::string(22050, '\0');     // says 1 s, holds 0.5 s
    std::string body = "WAVE" + list + fmt + data;
    const auto info = ClipFileInfo::Read(Write("cut.wav", "RIFF" + Le(body.size(), 4) + body));
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->seconds, 0.5, 1e-9);
}

TEST_F(ClipFiles, ReadsOggVorbisLengthFromTheLastPage) {
    const std::string ident = std::string("\x01vorbis", 7) + Le(0, 4) + char(2) + Le(44100, 4) + std::string(16, '\0');
    // The last granule position counts the frames: 88200 / 44100 is 2 s. Stopping at the middle
    // page would give about 0.02 s.
    const std::string bytes = OggPage(2, 0, ident) + OggPage(0, 1000, "x") + OggPage(4, 88200, "y");
    const auto info = ClipFileInfo::Read(Write("music.ogg", bytes));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 2);
    EXPECT_NEAR(info->seconds, 2.0, 1e-9);
}

TEST_F(ClipFiles, UnreadableFilesGiveNothing) {
    EXPECT_FALSE(ClipFileInfo::Read(dir + "/absent.wav"));
    EXPECT_FALSE(ClipFileInfo::Read(Write("empty.wav", "")));
    EXPECT_FALSE(ClipFileInfo::Read(Write("garbage.wav", std::string(300, 'z'))));
    // The data chunk is whole, but without a fmt chunk there is no rate to turn its bytes into
    // seconds.
    EXPECT_FALSE(ClipFileInfo::Read(Write("nofmt.wav", "RIFF" + Le(12, 4) + "WAVEdata" + Le(4, 4) + "abcd")));
    EXPECT_FALSE(ClipFileInfo::Read(Write("short.wav", "RIFF")));
    EXPECT_FALSE(ClipFileInfo::Read(Write("noident.ogg", OggPage(2, 0, "hello") + OggPage(4, 5, "y"))));
}
