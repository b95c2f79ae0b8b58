// Reading the segment designs: what a design file may say, and what a broken one costs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "run/SegmentLibrary.h"

namespace {

// Has to stay valid as a whole, since the loading test also writes it out as its one good file.
// The numbers depend on each other: the ramp ends at 10 + 12 = 22, where the train in its lane
// starts, and the moving train ends at 60 + 18 = 78, inside the length of 80.
const char* kGood = R"(# A plain test design.
code A01
length 80
menu no
restart yes
alt A02 chance 30
music City z 4
low lane 0 z 20
high lane -1 z 20 chance 50 else coins
ramp lane 1 z 10 length 12
train lane 1 z 22 length 30
moving lane -1 z 60 length 18 speed 0.3
coins lane 0 z 30 count 5 step 4 arc
pickup magnet lane 0 z 70 chance 30
deco tunnel z 10 length 40
collider x 12 y 1 z 40 sx 4 sy 2 sz 10 terrain
)";

// Creates the parent folders first, because an output stream doesn't make them. The stream is
// closed at the end of its statement, so the text is complete when the library reads it.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(SegmentLibrary, ParsesEveryKindOfStatement) {
    std::string err;
    // The text is passed in directly; the path serves to name the source in messages, so no such
    // file has to exist.
    auto d = SegmentLibrary::ParseDesign(kGood, "segments/A01.seg", &err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(d->code, "A01");
    EXPECT_FLOAT_EQ(d->length, 80);
    EXPECT_FALSE(d->supportMenu);
    EXPECT_TRUE(d->restartOnResume);
    EXPECT_EQ(d->alternatives, std::vector<std::string>{"A02"});
    EXPECT_EQ(d->percentRan, 30);
    ASSERT_EQ(d->music.size(), 1u);
    EXPECT_EQ(d->music[0].theme, ThemeFromName("City"));
    // Fence, gantry, ramp, train and moving train share one list in file order, which is why index
    // 1 is the gantry and index 4 the moving train. Coins, pickups, decorations and colliders have
    // lists of their own.
    ASSERT_EQ(d->obstacles.size(), 5u);
    EXPECT_EQ(d->obstacles[1].chance, 50);
    EXPECT_EQ(d->obstacles[1].instead, InsteadKind::Coins);
    EXPECT_FLOAT_EQ(d->obstacles[4].speed, 0.3f);
    ASSERT_EQ(d->coins.size(), 1u);
    EXPECT_EQ(d->coins[0].height, CoinHeight::Arc);
    ASSERT_EQ(d->pickups.size(), 1u);
    EXPECT_EQ(d->pickups[0].chance, 30);
    EXPECT_EQ(d->decorations.size(), 1u);
    EXPECT_EQ(d->colliders.size(), 1u);
}

TEST(SegmentLibrary, MalformedDesignsAreNamedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"code A01\nlength 80\nlow lane 2 z 10\n", ":3:"},
        {"code A01\nlength 80\njump lane 0 z 10\n", ":3:"},
        {"code a1\nlength 80\n", ":1:"},
        {"code A01\nlength 80\nlow lane 0 z 10\nhigh lane 0 z 10.5\n", ":4:"},
        {"code A01\nlength 80\nramp lane 0 z 10 length 12\n", ":3:"},
        {"code A01\nlength 80\ncoins lane 0 z 70 count 10 step 4\n", ":3:"},
        {"code A01\nlength 80\ntrain lane 0 z 70 length 30\n", ":3:"},
        {"code A01\nlength 80\npickup rocket lane 0 z 10\n", ":3:"},
        {"code A01\nlength 80\nlow lane 0 z 10 speed 3\n", ":3:"},
        {"code A01\n", ":1:"},
        {"code A01\nlength 80\nlow lane 0 z 10 chance 40 else wall\n", ":3:"},
        {"code A01\nlength 80\nrestart maybe\n", ":3:"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(SegmentLibrary::ParseDesign(c.text, "segments/T.seg", &err)) << c.text;
        EXPECT_NE(err.find(std::string("segments/T.seg") + c.where), std::string::npos) << err;
    }
}

TEST(SegmentLibrary, AVeryLongAltLineIsReadWhole) {
    // 200000 alternatives, 1.6 MB on one line: every one is kept in order, and a bad code at the
    // far end of the line is still found and named.
    const int count = 200000;
    std::string codes;
    codes.reserve(static_cast<size_t>(count) * 8);
    for (int i = 0; i < count; ++i) {
        // A space, the letter and six padded digits make 8 characters, matching the reserve above.
        // The padding also makes each code spell its own index, so the element at 123456 can be
        // checked by name.
        char code[16];
        std::snprintf(code, sizeof code, " C%06d", i);
        codes += code;
    }
    const std::string head = "code A01\nlength 80\nalt";
    std::string err;
    auto d = SegmentLibrary::ParseDesign(head + codes + " chance 40\n", "segments/A01.seg", &err);
    ASSERT_TRUE(d) << err;
    ASSERT_EQ(d->alternatives.size(), static_cast<size_t>(count));
    EXPECT_EQ(d->alternatives.front(), "C000000");
    EXPECT_EQ(d->alternatives[123456], "C123456");
    EXPECT_EQ(d->alternatives.back(), "C199999");
    EXPECT_EQ(d->percentRan, 40);

    // The two faults differ by where they stand: before the chance a word is read as an
    // alternative and must be a valid code, after it even a well-formed code is unexpected.
    EXPECT_FALSE(SegmentLibrary::ParseDesign(head + codes + " c7 chance 40\n", "segments/A01.seg", &err));
    // Prints at most 200 characters of the message, so a failure cannot flood the output if the
    // message carries the long line.
    EXPECT_NE(err.find("segments/A01.seg:3: alternative 'c7' is not a segment code"), std::string::npos) << err.substr(0, 200);
    EXPECT_FALSE(SegmentLibrary::ParseDesign(head + codes + " chance 40 C7\n", "segments/A01.seg", &err));
    EXPECT_NE(err.find("segments/A01.seg:3: unexpected 'C7' in 'alt'"), std::string::npos) << err.substr(0, 200);
}

TEST(SegmentLibrary, BrokenFileIsLoggedAndLeftOutAndItsScenePositionDropped) {
    std::string dir = engine::Paths::MakeTempDir("seg-lib") + "/segments";
    Write(dir + "/City/A01.seg", kGood);
    Write(dir + "/City/A02.seg", "code A02\nlength 60\nlow lane 0 z 10\nlow lane 0 z 10\n");
    // The file is named A03 but declares A01, a code that another file already has; it must be
    // left out without costing the good A01.
    Write(dir + "/City/A03.seg", "code A01\nlength 60\n");
    // The first scene names the broken A02 between two uses of A01; the second has a bad word
    // where the kind belongs, so it is refused as a whole.
    Write(dir + "/scenes.txt", "scene City normal A01 A02 A01\nscene Broken sideways A01\n");
    engine::Log::SetCapture(true);
    SegmentLibrary lib = SegmentLibrary::Load(dir);
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    ASSERT_EQ(lib.designs().size(), 1u);
    EXPECT_EQ(lib.designs()[0].code, "A01");
    EXPECT_NE(log.find("segments/City/A02.seg:4"), std::string::npos) << log;
    EXPECT_NE(log.find("segments/City/A03.seg"), std::string::npos) << log;
    EXPECT_NE(log.find("scenes.txt:2"), std::string::npos) << log;
    ASSERT_EQ(lib.scenes().size(), 1u);
    // Only the position of A02 is dropped. The order stays, and the repeated A01 is not merged.
    EXPECT_EQ(lib.scenes()[0].codes, (std::vector<std::string>{"A01", "A01"}));
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
}

TEST(SegmentLibrary, ShippedContentLoadsCleanlyWithSixThemes) {
    SegmentLibrary lib = SegmentLibrary::Load(std::string(LANEDASH_SOURCE_DIR) + "/content/segments");
    // The streamed message is evaluated only when the check fails, so the first error is not read
    // from an empty list.
    EXPECT_TRUE(lib.errors().empty()) << lib.errors().front();
    int perTheme[6] = {};
    for (const SegmentDesign& d : lib.designs()) {
        int t = ThemeOfCode(d.code);
        // Codes outside the six themes give -1 and must be skipped, as they would index before the
        // array.
        if (t >= 0) ++perTheme[t];
    }
    for (int t = 0; t < 6; ++t) EXPECT_GE(perTheme[t], 8) << ThemeName(t);
    // Each theme's scene opens with a music zone for its own track and offers alternatives.
    std::vector<int> normal = lib.NormalScenes();
    ASSERT_EQ(normal.size(), 6u);
    for (int s : normal) {
        // The scene lists hold indices into the library's scenes, not the scenes themselves.
        const SceneList& scene = lib.scenes()[s];
        const SegmentDesign* first = lib.Find(scene.codes.front());
        // These two checks stop the test at once, because the lines after them dereference the
        // design and read its first music zone.
        ASSERT_NE(first, nullptr);
        ASSERT_FALSE(first->music.empty()) << scene.name;
        EXPECT_EQ(first->music.front().theme, ThemeOfCode(first->code)) << scene.name;
        bool alternatives = false;
        // Once one alternative is found, the remaining codes are no longer looked up. The lookup
        // is used without a null check, which relies on loading having dropped positions that have
        // no design.
        for (const std::string& c : scene.codes) alternatives = alternatives || !lib.Find(c)->alternatives.empty();
        EXPECT_TRUE(alternatives) << scene.name;
    }
    EXPECT_FALSE(lib.BonusScenes().empty());
}

TEST(SegmentLibrary, ThemeFollowsTheFirstMatchingLetter) {
    struct Case {
        // The digits play no part in the result: H07 gives 1 and G10 gives 2. K matches no theme
        // and gives -1, the value the count above skips.
        const char* code;
        int theme;
    } cases[] = {{"C01", 0}, {"H07", 1}, {"G10", 2}, {"B00", 3}, {"D03", 4}, {"I09", 5}, {"K00", -1}};
    for (const Case& c : cases) EXPECT_EQ(ThemeOfCode(c.code), c.theme) << c.code;
}
