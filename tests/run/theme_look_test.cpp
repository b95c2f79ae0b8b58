// The theme palettes come from content/themes.json: the shipped file gives every theme its own
// colours, a broken one is named with its line and falls back, and the shared obstacle meshes
// follow the sizes they are asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "run/ThemeLook.h"

namespace {

std::string Content() { return std::string(LANEDASH_SOURCE_DIR) + "/content"; }

// Puts `text` in a themes.json inside a fresh temporary folder and removes the folder when the
// object goes out of scope. `dir` must stay declared before `path`, because members are
// initialised in declaration order and `path` is built from it. The stream is a temporary, so the
// file is flushed and closed when the constructor returns and can be read straight away.
struct TempThemes {
    std::string dir = engine::Paths::MakeTempDir("themes");
    std::string path = dir + "/themes.json";
    explicit TempThemes(const std::string& text) { std::ofstream(path) << text; }
    ~TempThemes() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Runs `load` with log capture on and returns what was logged meanwhile. The text is taken before
// capture is switched off again, so later tests log as usual.
std::string Logged(const std::function<void()>& load) {
    engine::Log::SetCapture(true);
    load();
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    return log;
}

// Positions in the array that ThemeLook::Load returns. The bonus look takes the last of the seven
// slots and carries theme -1.
constexpr int kSnow = 5;
constexpr int kBonus = 6;

} // namespace

TEST(ThemeLook, ShippedPalettesLoadCleanlyAndEveryThemeHasItsOwnSky) {
    std::array<ThemeLook, 7> looks;
    std::string log = Logged([&] { looks = ThemeLook::Load(Content() + "/themes.json"); });
    EXPECT_EQ(log, "");
    // A default-built palette is what a look falls back to, so a sky equal to it means the file
    // gave that theme none.
    const ThemePalette plain;
    for (size_t i = 0; i < looks.size(); ++i) {
        EXPECT_NE(looks[i].palette.sky, plain.sky) << i;
        // With j below i, each pair is compared once: 21 comparisons for seven looks.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(looks[i].palette.sky, looks[j].palette.sky) << i << " and " << j;
    }
    EXPECT_EQ(looks[kBonus].theme, -1);
    EXPECT_EQ(looks[kBonus].style, PropStyle::Bonus);
    // Addresses are compared, not contents: both unknown numbers must lead to the very same shared
    // look.
    EXPECT_EQ(&ThemeLook::Get(Content(), 42), &ThemeLook::Get(Content(), -1)) << "an unknown theme shows the bonus road";
}

TEST(ThemeLook, ProblemsAreNamedWithTheirLineAndTheColourFallsBack) {
    const ThemePalette plain;
    // The colour the cases write under "common". The file gives three numbers, and the loaded
    // colour has alpha 1.
    const engine::vec4 commonBed(0.5f, 0.4f, 0.3f, 1.0f);
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> expectInLog;
        std::function<bool(const std::array<ThemeLook, 7>&)> fellBack;
    };
    const Case cases[] = {
        {"not JSON: every theme plain", "{\n  \"common\": {\n    \"bed\": [0.5, 0.4 0.3]\n  }\n}\n",
         {"themes.json:3: not valid JSON"},
         [&](const auto& l) { return l[0].palette.sky == plain.sky && l[kSnow].palette.bed == plain.bed; }},
        {"a bad colour keeps the common one",
         "{\n  \"common\": { \"bed\": [0.5, 0.4, 0.3] },\n  \"Snow\": {\n    \"sky\": [0.7, 0.8, 0.9],\n    \"bed\": [2, 0, 0]\n  }\n}\n",
         {"themes.json:5: Snow.bed needs a colour"},
         [&](const auto& l) { return l[kSnow].palette.bed == commonBed && l[kSnow].palette.sky == engine::vec4(0.7f, 0.8f, 0.9f, 1); }},
        {"a list one colour short is kept whole", "{\n  \"Snow\": {\n    \"roof\": [[1, 1, 1]]\n  }\n}\n",
         {"themes.json:3: Snow.roof needs 2 colours"},
         [&](const auto& l) { return l[kSnow].palette.roof[0] == plain.roof[0]; }},
        {"a misspelt theme: its keys are unknown and the theme is missing",
         "{\n  \"common\": { \"bed\": [0.5, 0.4, 0.3] },\n  \"Snwo\": {\n    \"sky\": [0.7, 0.8, 0.9]\n  }\n}\n",
         {"themes.json:4: unknown key Snwo.sky", "no palette for Snow"},
         [&](const auto& l) { return l[kSnow].palette.sky == plain.sky && l[kSnow].palette.bed == commonBed; }},
        {"a slot neither the theme nor common sets", "{\n  \"Snow\": {\n    \"fog\": [1, 1, 1]\n  }\n}\n",
         {"themes.json:2: Snow sets no sky, ground"},
         [&](const auto& l) { return l[kSnow].palette.sky == plain.sky; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempThemes f(c.text);
        std::array<ThemeLook, 7> looks;
        std::string log = Logged([&] { looks = ThemeLook::Load(f.path); });
        // Looks for a fragment, so the folder name and further messages about other themes do not
        // matter.
        for (const std::string& e : c.expectInLog) EXPECT_NE(log.find(e), std::string::npos) << e << "\n" << log;
        EXPECT_TRUE(c.fellBack(looks));
        EXPECT_EQ(looks[kSnow].style, PropStyle::Snow) << "the props follow the theme, whatever the file says";
    }
}

TEST(ThemeLook, SharedObstacleMeshesFollowTheSizesAskedFor) {
    const ThemeLook& look = ThemeLook::Get(Content(), 0);
    // One size varies per case while the lambda fixes the others. `a` must be the larger size,
    // since the first mesh is expected to reach further than the second.
    struct Case {
        const char* name;
        std::function<engine::MeshPtr(float)> make;  // by the size that varies
        float a, b;
        std::function<float(const engine::Mesh&)> extent;
    };
    const Case cases[] = {
        {"high barrier top", [&](float top) { return look.HighBarrierMesh(2.1f, top); }, 8, 6,
         [](const engine::Mesh& m) { return m.boundsMax.y; }},
        {"train height", [&](float h) { return look.TrainMesh(30, h, 4, false); }, 5.2f, 4,
         [](const engine::Mesh& m) { return m.boundsMax.y; }},
        {"train width", [&](float w) { return look.TrainMesh(30, 5.2f, w, false); }, 4, 3,
         [](const engine::Mesh& m) { return m.boundsMax.x; }},
        {"ramp width", [&](float w) { return look.RampMesh(12, 5.2f, w); }, 4, 3, [](const engine::Mesh& m) { return m.boundsMax.x; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sizes are made before the first is asked for again, so a cache that remembered just
        // the latest mesh would fail the next check.
        engine::MeshPtr first = c.make(c.a), second = c.make(c.b);
        EXPECT_EQ(c.make(c.a), first) << "the same size shares one mesh";
        EXPECT_GT(c.extent(*first), c.extent(*second));
    }
}
