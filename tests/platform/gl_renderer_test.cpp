/*
 * Draws small scenes with the GL renderer in a hidden window, reads the pixels back and compares
 * them with colours worked out by hand. The GlScene fixture opens the window, starts the renderer
 * and hooks it into a world with one camera; a test then adds meshes or UI quads, and Draw runs
 * one frame and copies the game area into pixels for At to look up. Render settings and the UI
 * draw list are shared by the whole process, so the fixture resets them before a test and puts
 * them back or clears them afterwards. The closing test checks the culling arithmetic alone and
 * needs no window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Rendering.h"
#include "platform/core/UiDrawList.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlWindow.h"
#include "platform/gl/ViewCulling.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
    // The channels are compared one by one, and a difference of up to 6 out of 255 passes, which
    // absorbs rounding in shading and blending.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// Rounds to the nearest step, halves upwards: 0.5 becomes 127.5 and then 128.
Rgb ToRgb(vec3 c) { return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))}; }

// A hidden window of exactly the game's shape and a world with a camera at the origin looking
// down +z (60 degrees tall, no bending, no fog unless a test asks for it).
class GlScene : public ::testing::Test {
protected:
    // Same 3:5 shape as the 480x800 UI reference, so one pixel here is two reference units and no
    // bars appear.
    static constexpr int W = 240, H = 400;

    void SetUp() override {
        // Saved before the asserts below, which leave SetUp early on failure; TearDown still runs
        // then and must find real values to put back.
        savedBend = RenderSettings::bend;
        savedFog = RenderSettings::fog;
        savedLight = RenderSettings::light;
        RenderSettings::bend = {};
        RenderSettings::fog.enabled = false;
        UiDrawList::Current().Clear();
        GlWindowOptions o;
        // Size and API come from members, so a derived fixture can change them before calling this
        // SetUp.
        o.width = windowW;
        o.height = windowH;
        o.hidden = true;
        o.vsync = false;
        o.gles = gles;
        ASSERT_TRUE(window.Open(o));
        // Needs the GL context that Open created. It is told what the window really got, which may
        // differ from what was asked when no OpenGL ES context is available.
        ASSERT_TRUE(renderer.Init(window.IsGles()));
        renderer.SetTarget(window.drawableWidth(), window.drawableHeight(), window.letterbox());
        world.services().renderer = &renderer;
        GameObject* c = world.CreateObject("Camera");
        cam = c->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->nearClip = 0.3f;
        cam->farClip = 500;
        cam->clearColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        RenderSettings::bend = savedBend;
        RenderSettings::fog = savedFog;
        RenderSettings::light = savedLight;
        UiDrawList::Current().Clear();
    }

    MeshRenderer* Add(MeshPtr mesh, MaterialPtr mat, vec3 pos, vec3 scale = vec3(1.0f)) {
        GameObject* o = world.CreateObject("Thing");
        o->transform()->SetPosition(pos);
        o->transform()->SetLocalScale(scale);
        return o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
    static MaterialPtr Unlit(vec4 c) {
        auto m = MakeMaterial(c);
        // Lighting is skipped, so the colour on screen can be predicted from the material,
        // texture, fog and blending alone.
        m->unlit = true;
        return m;
    }
    void Draw() {
        world.Frame(1 / 60.f);
        // The frame draws through the renderer registered in the world's services, so the read
        // must come after it. readW and readH are filled in here and are zero before the first
        // Draw.
        pixels = renderer.ReadGameArea(readW, readH);
    }
    // Game-area pixel with the origin at the bottom left.
    Rgb At(int x, int y) const {
        // Rows are stored from the top down, four bytes a pixel, so y is flipped: with 400 rows,
        // At(5, 5) reads row 394, at byte (394 * 240 + 5) * 4.
        size_t i = (static_cast<size_t>(readH - 1 - y) * readW + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Rgb Centre() const { return At(readW / 2, readH / 2); }

    bool gles = false;
    int windowW = W, windowH = H;
    BendSettings savedBend;
    FogSettings savedFog;
    LightSettings savedLight;
    // Declaration order matters: members are destroyed in reverse, so the world goes before the
    // renderer it points to, and the renderer before the window that holds its GL context.
    GlWindow window;
    GlRenderer renderer;
    World world;
    Camera* cam = nullptr;
    std::vector<uint8_t> pixels;
    int readW = 0, readH = 0;
};

} // namespace

TEST_F(GlScene, NearObjectShowsItsColourAndEmptySkyTheClearColour) {
    cam->clearColor = {0.2f, 0.4f, 0.6f, 1};
    Add(Meshes::Box(), Unlit({1, 0, 0, 1}), {0, 0, 5});
    Draw();
    ASSERT_EQ(readW, W);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    EXPECT_TRUE(Near(At(5, 5), ToRgb({0.2f, 0.4f, 0.6f})));
    EXPECT_EQ(renderer.stats().drawCalls, 1);
}

TEST_F(GlScene, LinearFogBlendsByDistanceAhead) {
    // Fog runs from 10 m to 50 m, so the amount is (z - 10) / 40 held between 0 and 1: 30 m gives
    // 0.5, 40 m gives 0.75, and 5 m and 200 m hit the two ends.
    RenderSettings::fog = {true, 10, 50, {0.0f, 0.0f, 1.0f}};
    struct Case {
        float z;
        float fogAmount;
    };
    for (Case c : {Case{5, 0}, Case{30, 0.5f}, Case{40, 0.75f}, Case{200, 1}}) {
        SCOPED_TRACE(c.z);
        // A card facing the camera, big enough to fill the middle of the view at any distance.
        MeshRenderer* r = Add(Meshes::Quad({1, 1}), Unlit({1, 1, 1, 1}), {0, 0, c.z}, vec3(c.z, c.z, 1));
        Draw();
        EXPECT_TRUE(Near(Centre(), ToRgb(Mathf::Lerp(vec3(1), vec3(0, 0, 1), c.fogAmount))));
        // The cases move outwards, so a card left in place would hide the ones after it.
        world.Destroy(r->gameObject());
    }
    // A material may opt out of fog.
    auto clear = Unlit({1, 1, 1, 1});
    clear->fog = false;
    Add(Meshes::Quad({1, 1}), clear, {0, 0, 200}, vec3(200, 200, 1));
    Draw();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
}

TEST_F(GlScene, DirectionalLightPlusAmbientLightsFacesTurnedTowardsIt) {
    struct Case {
        const char* what;
        // The way the light travels, not the way towards it: the card faces the camera, so light
        // going along +z hits it squarely.
        vec3 direction;
        vec3 expected;
    };
    // Expected values are ambient 0.2 plus light 0.5 times the cosine of the angle to the face. At
    // 60 degrees that is 0.2 + 0.5 * 0.5 = 0.45; from behind, the negative cosine counts as zero.
    const Case cases[] = {
        {"light travelling straight at the face", {0, 0, 1}, {0.7f, 0.7f, 0.7f}},
        {"light from behind: ambient only", {0, 0, -1}, {0.2f, 0.2f, 0.2f}},
        {"grazing at 60 degrees", {0, -std::sqrt(3.0f) / 2, 0.5f}, {0.45f, 0.45f, 0.45f}},
    };
    Add(Meshes::Quad({1, 1}), MakeMaterial({1, 1, 1, 1}), {0, 0, 5}, vec3(4, 4, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSettings::light = {c.direction, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}};
        Draw();
        EXPECT_TRUE(Near(Centre(), ToRgb(c.expected)));
    }
}

TEST_F(GlScene, TexturesShowUprightAndMultiplyTheColour) {
    // 2x2 picture, rows top to bottom: red green / blue white.
    auto tex = std::make_shared<Texture>();
    tex->width = 2;
    tex->height = 2;
    // Without smoothing, each quarter of the card is one flat colour, so the probes need not hit
    // texel centres.
    tex->filterLinear = false;
    tex->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto mat = Unlit({1, 1, 1, 1});
    mat->texture = tex;
    Add(Meshes::Quad({1, 1}), mat, {0, 0, 5}, vec3(2.5f, 2.5f, 1));
    Draw();
    int cx = W / 2, cy = H / 2, d = 40;
    EXPECT_TRUE(Near(At(cx - d, cy + d), {255, 0, 0}));
    EXPECT_TRUE(Near(At(cx + d, cy + d), {0, 255, 0}));
    EXPECT_TRUE(Near(At(cx - d, cy - d), {0, 0, 255}));
    EXPECT_TRUE(Near(At(cx + d, cy - d), {255, 255, 255}));

    mat->color = {0.5f, 0.5f, 0.5f, 1};
    tex->rgba[0] = 0;
    tex->rgba[2] = 255;  // top left turns magenta
    // The pixels were edited in place, so the texture has to be marked as changed for the next
    // draw to show them.
    tex->Touch();
    Draw();
    // The texel now holds 0, 0, 255, and the material colour halves it.
    EXPECT_TRUE(Near(At(cx - d, cy + d), {0, 0, 128}));
    EXPECT_TRUE(Near(At(cx + d, cy - d), {128, 128, 128}));
}

TEST_F(GlScene, TransparentObjectsBlendFarToNearWhateverTheirOrder) {
    cam->clearColor = {1, 1, 1, 1};
    auto nearGreen = Unlit({0, 1, 0, 0.5f});
    nearGreen->transparent = true;
    auto farBlue = Unlit({0, 0, 1, 0.5f});
    farBlue->transparent = true;
    // The near card is added first, so drawing in creation order would be wrong: blue over green
    // gives (0.25, 0.5, 0.75) instead of the expected (0.25, 0.75, 0.5).
    Add(Meshes::Quad({1, 1}), nearGreen, {0, 0, 5}, vec3(4, 4, 1));
    Add(Meshes::Quad({1, 1}), farBlue, {0, 0, 10}, vec3(8, 8, 1));
    Draw();
    // White, then blue at half, then green at half on top.
    EXPECT_TRUE(Near(Centre(), ToRgb({0.25f, 0.75f, 0.5f})));
}

TEST_F(GlScene, OpaqueInFrontHidesTransparentBehindAndDepthWinsOverOrder) {
    Add(Meshes::Quad({1, 1}), Unlit({0, 1, 0, 1}), {0, 0, 5}, vec3(2, 2, 1));
    Add(Meshes::Quad({1, 1}), Unlit({1, 0, 0, 1}), {0, 0, 8}, vec3(8, 8, 1));
    // Lies behind both opaque cards. Transparent objects blend over what is already drawn, so
    // without a depth test this one would tint the centre blue.
    auto glass = Unlit({0, 0, 1, 0.5f});
    glass->transparent = true;
    Add(Meshes::Quad({1, 1}), glass, {0, 0, 20}, vec3(30, 30, 1));
    Draw();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));
    // At 5 m one unit covers about 69 pixels, so the green card ends 69 pixels from the centre.
    // The red one, 8 units wide at 8 m, reaches about 173, so 90 pixels out shows red.
    EXPECT_TRUE(Near(At(W / 2 + 90, H / 2), {255, 0, 0}));
}

TEST_F(GlScene, SameMeshAndMaterialShareOneDrawAndUnseenObjectsAreSkipped) {
    MeshPtr box = Meshes::Box();
    auto mat = Unlit({1, 1, 0, 1});
    // A 10x10 grid reaching 6.75 units from the middle. At 40 m the view extends about 13.9 units
    // sideways and 23 up and down, so the whole grid is in sight.
    for (int i = 0; i < 100; ++i) Add(box, mat, {(i % 10 - 4.5f) * 1.5f, (i / 10 - 4.5f) * 1.5f, 40});
    for (int i = 0; i < 20; ++i) Add(box, mat, {0, 0, -5.0f - i});  // behind the camera
    Add(box, mat, {200, 0, 10});                                    // far to the side
    Add(box, mat, {0, 0, 900});                                     // past the far plane
    Draw();
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    EXPECT_EQ(renderer.stats().instances, 100);
    // 20 behind the camera, one to the side and one beyond the far plane at 500.
    EXPECT_EQ(renderer.stats().culled, 22);
    // The grid has no box at its middle: the nearest centres are 0.75 units off, about 6.5 pixels
    // at this distance, hence the small shift.
    EXPECT_TRUE(Near(At(W / 2 + 6, H / 2 + 6), {255, 255, 0}));
}

TEST_F(GlScene, MirroredObjectsStayVisibleAndMeshChangesReachTheScreen) {
    MeshPtr box = Meshes::Box();
    // A negative scale on one axis reverses the winding of the triangles, so plain back-face
    // culling would throw away the faces turned to the camera.
    MeshRenderer* r = Add(box, Unlit({1, 1, 1, 1}), {0, 0, 5}, vec3(-1, 1, 1));
    Draw();
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
    for (Vertex& v : box->vertices) v.color = {0, 1, 1, 1};
    // The vertices were changed in place; the raised version number tells the renderer that its
    // copy is out of date.
    box->version++;
    Draw();
    EXPECT_TRUE(Near(Centre(), {0, 255, 255}));
    r->gameObject()->SetActive(false);
    Draw();
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
    EXPECT_EQ(renderer.stats().instances, 0);
}

TEST_F(GlScene, BendingPushesDistantGeometrySidewaysAndUp) {
    RenderSettings::bend.curveX = 2.0f;
    RenderSettings::bend.curveY = 1.0f;
    RenderSettings::bend.bendStart = 10;
    vec2 offset = ViewCulling::BendOffset(RenderSettings::bend, 40);
    // The shift is curve / 1000 times the square of the distance past bendStart: 0.002 * 30 * 30 =
    // 1.8 units right, and half of that up.
    ASSERT_NEAR(offset.x, 2e-3f * 30 * 30, 1e-4f);
    ASSERT_NEAR(offset.y, 1e-3f * 30 * 30, 1e-4f);
    // A box straight ahead at 40 m shows right of and above the centre, where the bend puts it.
    Add(Meshes::Box(), Unlit({1, 0, 0, 1}), {0, 0, 40}, vec3(2, 2, 2));
    Draw();
    float t = std::tan(30 * Mathf::Deg2Rad);
    // Projects the shifted centre by hand: divide by depth, then by the half-width of the view per
    // unit of depth, then map -1..1 to pixels. 1.8 / 40 / 0.346 is about 0.13, so x is 135; y
    // comes to 207 in the same way.
    int px = static_cast<int>((offset.x / 40 / (t * W / H) + 1) * 0.5f * W);
    int py = static_cast<int>((offset.y / 40 / t + 1) * 0.5f * H);
    EXPECT_TRUE(Near(At(px, py), {255, 0, 0}));
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));

    // The bias holds the bend back: starting past the box, there is no shift at all.
    RenderSettings::bend.biasX = 40;
    RenderSettings::bend.biasY = 40;
    Draw();
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
}

TEST_F(GlScene, ObjectsOnlyTheBendBringsIntoViewAreNotCulled) {
    RenderSettings::bend.curveX = -20.0f;  // 18 m to the left at 30 m past the start
    RenderSettings::bend.bendStart = 10;
    // Unbent this box is 18 m right of the view axis at 40 m, where the view is 14 m wide each way.
    Add(Meshes::Box(), Unlit({0, 1, 0, 1}), {18, 0, 40}, vec3(2, 2, 2));
    Draw();
    // Culling has to test the bent position: the shift of -18 units cancels the box's x of 18 and
    // puts it in the centre.
    EXPECT_EQ(renderer.stats().culled, 0);
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));
    // A material that is not bent stays where it is, off screen, and is skipped.
    auto flat = Unlit({0, 1, 0, 1});
    flat->bend = false;
    // The box is the only mesh renderer in the world, so the search finds it, and swapping its
    // material leaves everything else unchanged.
    world.FindObjectOfType<MeshRenderer>()->material = flat;
    Draw();
    EXPECT_EQ(renderer.stats().culled, 1);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

TEST_F(GlScene, BrokenMeshesAndTexturesAreDrawnSafely) {
    Log::SetCapture(true);
    // A copy of the quad, so the broken triangle goes into a mesh of this test's own and not into
    // one that others may share.
    auto bad = std::make_shared<Mesh>(*Meshes::Quad({1, 1}));
    // Index 999 is far past the vertices. The good triangles must still be drawn and the fault
    // reported in the log.
    bad->indices.insert(bad->indices.end(), {0, 1, 999});
    auto tex = std::make_shared<Texture>();
    tex->width = 64;
    tex->height = 64;  // and no pixels
    auto mat = Unlit({1, 0.5f, 0, 1});
    mat->texture = tex;
    Add(bad, mat, {0, 0, 5}, vec3(4, 4, 1));
    // A mesh with no vertices or indices must also get through the frame without spoiling the
    // picture.
    Add(std::make_shared<Mesh>(), mat, {0, 0, 5});
    Draw();
    std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    // The texture without pixels counts as white, so the material colour comes through unchanged.
    EXPECT_TRUE(Near(Centre(), {255, 128, 0}));
    EXPECT_NE(log.find("index past"), std::string::npos);
    EXPECT_NE(log.find("drawn white"), std::string::npos);
}

TEST_F(GlScene, UiQuadsCoverTheirReferenceRectanglesWithFillsAndClipping) {
    UiDrawList& ui = UiDrawList::Current();
    // Returns a reference into the vector, which the next push_back may move, so finish with one
    // quad before adding another.
    auto quad = [&](vec2 mn, vec2 mx, vec4 c) -> UiQuad& {
        UiQuad q;
        q.min = mn;
        q.max = mx;
        q.color = c;
        ui.quads.push_back(q);
        return ui.quads.back();
    };
    // Reference pixels are 480x800; the game area here is half that.
    quad({0, 0}, {240, 400}, {1, 0, 0, 1});                               // bottom-left quarter
    quad({240, 400}, {480, 800}, {0, 1, 0, 1}).fill = FillMethod::Horizontal;
    ui.quads.back().fillAmount = 0.5f;                                    // left half of the top-right quarter
    UiQuad& radial = quad({240, 0}, {480, 400}, {0, 0, 1, 1});
    // The wedge turns about the quad's centre at (360, 200). A quarter clockwise from the top
    // covers what lies right of and above that point, so (400, 300) is inside while (400, 100) and
    // (280, 300) are not.
    radial.fill = FillMethod::Radial360;
    radial.fillAmount = 0.25f;                                            // clockwise from the top: top-right wedge
    UiQuad& clipped = quad({0, 400}, {240, 800}, {1, 1, 0, 1});
    clipped.clip = true;
    clipped.clipMin = {0, 600};
    clipped.clipMax = {240, 800};                                         // only its upper half
    // Added last and therefore on top: if its zero alpha were ignored, the probes would come back
    // white.
    quad({0, 0}, {480, 800}, {1, 1, 1, 0.0f});                            // invisible, must not cover anything
    Draw();
    struct Probe {
        const char* what;
        vec2 ref;
        Rgb want;
    };
    const Probe probes[] = {
        {"solid quad", {100, 100}, {255, 0, 0}},
        {"horizontal fill shown", {300, 600}, {0, 255, 0}},
        {"horizontal fill hidden", {430, 600}, {0, 0, 0}},
        {"radial fill shown (top right)", {400, 300}, {0, 0, 255}},
        {"radial fill hidden (bottom right)", {400, 100}, {0, 0, 0}},
        {"radial fill hidden (top left)", {280, 300}, {0, 0, 0}},
        {"clipped quad inside the clip", {100, 700}, {255, 255, 0}},
        {"clipped quad outside the clip", {100, 500}, {0, 0, 0}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        // Reference coordinates and At both start at the bottom left, so halving is enough: (300,
        // 600) becomes pixel (150, 300).
        EXPECT_TRUE(Near(At(int(p.ref.x / 2), int(p.ref.y / 2)), p.want));
    }
}

TEST_F(GlScene, UiTexturesMapTheirTopLeftToTheQuadsTopLeft) {
    auto tex = std::make_shared<Texture>();
    tex->width = 2;
    tex->height = 1;
    tex->filterLinear = false;
    tex->rgba = {255, 0, 0, 255, 0, 0, 255, 128};  // red, then half-transparent blue
    UiQuad q;
    q.min = {0, 0};
    q.max = {480, 800};
    q.texture = tex;
    q.rotationDegrees = 180;  // turned upside down: red ends on the right
    UiDrawList::Current().quads.push_back(q);
    cam->clearColor = {1, 1, 1, 1};
    Draw();
    EXPECT_TRUE(Near(At(W - 20, H / 2), {255, 0, 0}));
    // Blue at alpha 128 over white keeps 127/255 of the background's red and green, and blue stays
    // full.
    EXPECT_TRUE(Near(At(20, H / 2), {127, 127, 255}));
}

TEST_F(GlScene, ScreenshotsSaveTheGameAreaAsPng) {
    std::string dir = Paths::MakeTempDir("gl-shot");
    // The "sub" folder does not exist yet, so saving has to create it.
    std::string path = dir + "/sub/shot.png";
    cam->clearColor = {0, 0.5f, 1, 1};
    // This is just a request; the file is written during the frame that Draw runs next.
    renderer.RequestScreenshot(path);
    Draw();
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    // The first three bytes are the top-left pixel, where nothing covers the clear colour.
    EXPECT_TRUE(Near({data[0], data[1], data[2]}, {0, 128, 255}));
    stbi_image_free(data);
    // Taken once per request.
    std::filesystem::remove(path);
    Draw();
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(dir);
}

class GlLetterboxedScene : public GlScene {
protected:
    void SetUp() override {
        // At 400 pixels high a 3:5 game area is 240 wide, which leaves (500 - 240) / 2 = 130
        // pixels for each side bar. Both sizes must be set before the base SetUp opens the window.
        windowW = 500;
        windowH = 400;
        GlScene::SetUp();
    }
};

TEST_F(GlLetterboxedScene, BarsStayBlackAroundTheGameArea) {
    cam->clearColor = {1, 1, 1, 1};
    Draw();
    Letterbox box = renderer.area();
    EXPECT_EQ(box.x, 130);
    EXPECT_EQ(box.width, 240);
    EXPECT_EQ(readW, 240);
    // Reads a row across the whole window, bars included, which the game-area read in Draw leaves
    // out. The probes sit on both sides of the edges at 130 and 370.
    std::vector<uint8_t> row = renderer.ReadPixels(0, 200, 500, 1);
    auto px = [&](int x) { return Rgb{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]}; };
    EXPECT_TRUE(Near(px(10), {0, 0, 0}));
    EXPECT_TRUE(Near(px(129), {0, 0, 0}));
    EXPECT_TRUE(Near(px(130), {255, 255, 255}));
    EXPECT_TRUE(Near(px(369), {255, 255, 255}));
    EXPECT_TRUE(Near(px(370), {0, 0, 0}));
}

class GlEsScene : public GlScene {
protected:
    void SetUp() override {
        gles = true;
        GlScene::SetUp();
    }
};

TEST_F(GlEsScene, ShadersAlsoBuildAsGlslEs) {
    // Asking for OpenGL ES does not guarantee getting it, and without it the test would only
    // repeat the desktop shaders.
    if (!window.IsGles()) GTEST_SKIP() << "no OpenGL ES context on this machine";
    RenderSettings::fog = {true, 10, 50, {0, 0, 1}};
    Add(Meshes::Quad({1, 1}), Unlit({1, 1, 1, 1}), {0, 0, 30}, vec3(30, 30, 1));
    Draw();
    // 30 m is halfway between 10 and 50, so white is half mixed with blue, as in the desktop fog
    // test.
    EXPECT_TRUE(Near(Centre(), {128, 128, 255}));
}

TEST(ViewCulling, KeepsWhatTheBendBringsIntoViewAndDropsTheRest) {
    ViewFrustum f;
    // Half the view width per unit of depth: at 100 m the view reaches 30 m to each side, so a box
    // spanning x 39 to 41 is outside until the bend pulls it about 9 m left.
    f.tanHalfX = 0.3f;
    f.tanHalfY = 0.5f;
    f.nearClip = 0.3f;
    f.farClip = 300;
    BendSettings bend;
    bend.curveX = -2;  // pulls far things left
    auto at = [](vec3 p) { return glm::translate(mat4(1.0f), p); };
    struct Case {
        const char* what;
        vec3 pos;
        bool bent, visible;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 50}, false, true},
        {"behind", {0, 0, -5}, false, false},
        {"past far", {0, 0, 400}, false, false},
        {"off to the right, unbent", {40, 0, 100}, false, false},
        {"off to the right, bent back into view", {40, 0, 100}, true, true},
        {"off to the left, bent further away", {-40, 0, 100}, true, false},
        {"straddling the near plane", {0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bounds are a 2-unit cube around the object's position, so the one at the origin
        // spans z -1 to 1 and counts as visible although its centre is nearer than nearClip. A
        // null bend means the object is tested unbent.
        EXPECT_EQ(ViewCulling::MayBeVisible(vec3(-1), vec3(1), at(c.pos), f, c.bent ? &bend : nullptr), c.visible);
    }
}
