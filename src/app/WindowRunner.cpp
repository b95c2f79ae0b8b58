/*
 * Drives the game in real time inside a GL window. Each pass handles input, requests any
 * screenshots that are due, runs one world frame, swaps buffers, records the timing and then
 * sleeps if the frame was short. The loop ends through a quit flag that other code can raise, or
 * through a timed quit. The renderer, statistics and overlay are locals of the loop function, so
 * what the world's services held before is put back before they die. The two parsers turn
 * command-line text into screenshot times and window sizes, and leave their outputs untouched when
 * they fail.
 */
#include "app/WindowRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/core/FrameStats.h"
#include "platform/core/Log.h"
#include "platform/core/UiDrawList.h"
#include "platform/core/World.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlWindow.h"

namespace {

// Atomic, so the request may come from another thread. RunWindowed clears it on entry, which means
// a request made before that call has no effect.
std::atomic<bool> gQuit{false};

// Names a file by local time to the second. The first shot in a second gets no suffix, the next
// ones "-1", "-2" and so on. An error while testing a name counts as free, so the search still
// ends.
std::string ScreenshotName(const std::string& dir) {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    std::filesystem::path base = std::filesystem::path(dir.empty() ? "." : dir);
    // Never overwrite an earlier shot taken within the same second.
    for (int n = 0;; ++n) {
        std::string name = std::string("screenshot-") + stamp + (n ? "-" + std::to_string(n) : "") + ".png";
        std::error_code ec;
        if (!std::filesystem::exists(base / name, ec)) return (base / name).string();
    }
}

void LogNoDisplay() {
    LOGE("Window") << "no display to show the game on (DISPLAY and WAYLAND_DISPLAY are unset). Play on a desktop; "
                      "for an unattended run give --quit-after or --screenshot (under xvfb-run, say), or use --headless";
}

// The F3 overlay: the statistics' lines in a dark box at the game area's top left, redrawn a
// few times a second (a label changing every frame would cost a text render each frame).
class StatsOverlay {
public:
    bool shown = false;

    // The list to draw this frame, or null when hidden or there is no text back end.
    const engine::UiDrawList* Update(const engine::FrameStats& stats, engine::TextRasterizer* text, int areaWidth,
                                     double now) {
        if (!shown || !text || !text->DrawsPixels()) return nullptr;
        // At most four redraws a second; between them the previous list is returned unchanged. The
        // empty list forces a draw the first time the overlay is shown.
        if (now - drawnAt_ >= 0.25 || list_.quads.empty()) {
            drawnAt_ = now;
            // Drawn at the screen's own pixel size so the small print stays sharp.
            float scale = std::max(areaWidth, 1) / list_.referenceSize.x;
            engine::TextStyle style;
            // `scale` is screen pixels per reference unit. With an area twice as wide as the
            // reference, text is rendered at 26 pixels and its size is halved again below, so it
            // keeps its place in the layout. The lower bound of 1 on the width keeps the scale
            // from being zero, since the size is divided by it.
            style.pixelSize = 13.0f * scale;
            style.color = {1.0f, 1.0f, 0.6f, 1.0f};
            text->RenderInto(stats.OverlayText(), style, rendered_);
            list_.quads.clear();
            engine::vec2 size = rendered_.size / scale;
            // The vertical axis grows upwards here, so the top edge is near referenceSize.y and
            // the box extends downwards by subtracting its height.
            engine::vec2 topLeft(6.0f, list_.referenceSize.y - 6.0f);
            engine::UiQuad box;
            box.min = {topLeft.x - 4, topLeft.y - size.y - 4};
            box.max = {topLeft.x + size.x + 4, topLeft.y + 4};
            box.color = {0.0f, 0.0f, 0.0f, 0.6f};
            list_.quads.push_back(box);
            if (rendered_.texture) {
                engine::UiQuad label;
                label.min = {topLeft.x, topLeft.y - size.y};
                label.max = {topLeft.x + size.x, topLeft.y};
                label.texture = rendered_.texture;
                list_.quads.push_back(label);
            }
        }
        return &list_;
    }

private:
    // Kept as members because the renderer uses the returned pointer after Update has ended, and
    // the label quad refers to the rendered text's texture.
    engine::UiDrawList list_;
    engine::RenderedText rendered_;
    double drawnAt_ = -1;
};

} // namespace

void RequestWindowQuit() { gQuit = true; }

// Runs that need no display pass without the display being queried at all.
bool CheckDisplayFor(const WindowOptions& opts) {
    if (!opts.needsDisplay || engine::GlWindow::DisplayAvailable()) return true;
    LogNoDisplay();
    return false;
}

// Entries collect in a local list and are appended only once all have parsed. For
// "2:a.png,5:b.png" the first comma is at 7, so the second entry starts at 8. The loop runs while
// `start <= text.size()`, so an empty text or a trailing comma yields an empty entry and is
// refused. Only the first colon splits, so a path may contain colons but no commas.
bool ParseScreenshotList(const std::string& text, std::vector<std::pair<double, std::string>>& out) {
    std::vector<std::pair<double, std::string>> parsed;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        size_t colon = item.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 >= item.size()) {
            LOGE("Window") << "screenshot entry '" << item << "' is not SECONDS:PATH";
            return false;
        }
        std::string secs = item.substr(0, colon);
        char* stop = nullptr;
        double t = std::strtod(secs.c_str(), &stop);
        // Written as `!(t >= 0)` rather than `t < 0` so that NaN, which strtod accepts, is refused
        // too.
        if (!stop || *stop != '\0' || !(t >= 0)) {
            LOGE("Window") << "screenshot time '" << secs << "' is not a number of seconds";
            return false;
        }
        parsed.emplace_back(t, item.substr(colon + 1));
        start = end + 1;
    }
    out.insert(out.end(), parsed.begin(), parsed.end());
    return true;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    // The five-digit limit keeps stoi far from overflow, and the digits-only test rules out signs
    // and spaces. "1280x720" splits at 4 into 1280 and 720; "1280x720x2" fails because its second
    // part contains an x.
    auto number = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= 1 && out <= 16384;
    };
    int w = 0, h = 0;
    if (x == std::string::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) {
        LOGE("Window") << "window size '" << text << "' is not WIDTHxHEIGHT (1 to 16384 each)";
        return false;
    }
    width = w;
    height = h;
    return true;
}

int RunWindowed(engine::World& world, const WindowOptions& opts, std::function<void()> onFrameStart) {
    using Clock = std::chrono::steady_clock;
    gQuit = false;
    engine::GlWindow window;
    engine::GlWindowOptions wo;
    wo.width = opts.width;
    wo.height = opts.height;
    wo.fullscreen = opts.fullscreen;
    if (!window.Open(wo)) return 1;
    if (opts.needsDisplay && !window.HasDisplay()) {
        LogNoDisplay();
        return 3;
    }
    // Declared after the window so that it is destroyed before it, while the window still exists.
    engine::GlRenderer renderer;
    if (!renderer.Init(window.IsGles())) return 1;

    // The services will point to a local object, so the old pointer has to be restored before this
    // function returns.
    engine::Renderer* previous = world.services().renderer;
    world.services().renderer = &renderer;
    window.pauseOnFocusLoss = opts.pauseOnFocusLoss;
    window.onFocusLost = opts.onFocusLost;
    window.onFocusGained = opts.onFocusGained;
    // With a handler the loop keeps running after a close request until RequestWindowQuit is
    // called, which leaves the handler free to decide.
    window.onQuitRequested = [&] {
        if (opts.onQuitRequested) opts.onQuitRequested();
        else gQuit = true;
    };
    window.onScreenshotKey = [&] { renderer.RequestScreenshot(ScreenshotName(world.services().dataDir)); };
    engine::FrameStats stats;
    StatsOverlay overlay;
    overlay.shown = opts.statsOverlay;
    window.onStatsKey = [&] { overlay.shown = !overlay.shown; };

    auto shots = opts.screenshots;
    // Sorting lets the loop walk the list with one index; the stable sort keeps shots with equal
    // times in the order given.
    std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t nextShot = 0;
    if (opts.quitAfter >= 0)
        for (const auto& s : shots)
            if (s.first > opts.quitAfter)
                LOGW("Window") << "screenshot at " << s.first << " s comes after the quit at " << opts.quitAfter
                               << " s and will not be taken";

    // Without a display refresh to wait on (Xvfb, offscreen) swaps return at once; pacing the
    // loop keeps such runs from spinning a core for nothing.
    constexpr double kMinFrame = 1.0 / 60.0;
    // Taken after the window and renderer are set up, so their start-up time does not count
    // towards screenshot or quit times.
    const auto launch = Clock::now();
    auto last = launch;
    bool first = true;
    while (!gQuit) {
        auto frameStart = Clock::now();
        // The first frame has no predecessor to measure from and is given 1/60 s.
        double dt = first ? kMinFrame : std::chrono::duration<double>(frameStart - last).count();
        first = false;
        last = frameStart;
        double elapsed = std::chrono::duration<double>(frameStart - launch).count();

        if (onFrameStart) onFrameStart();
        window.PumpEvents(world.input());
        // Comes after the events, since those may have resized the window.
        renderer.SetTarget(window.drawableWidth(), window.drawableHeight(), window.letterbox());
        while (nextShot < shots.size() && shots[nextShot].first <= elapsed)
            renderer.RequestScreenshot(shots[nextShot++].second);
        // Decided before the frame but acted on after the swap. With a quit and a shot both at 3
        // s, the first frame at or past 3 s still requests the shot and is drawn before the loop
        // ends.
        bool quitNow = opts.quitAfter >= 0 && elapsed >= opts.quitAfter;

        // Shows figures up to the previous frame, as this one is added only after the swap.
        renderer.SetOverlay(overlay.Update(stats, world.services().text, window.letterbox().width, elapsed));
        world.Frame(static_cast<float>(dt));
        window.SwapBuffers();
        double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
        stats.AddFrame(spent * 1000.0, dt, renderer.stats().drawCalls, opts.inRun && opts.inRun());
        if (quitNow) break;

        // A frame that took 5 ms sleeps about 11.2 ms: 16.7 less 5, less 0.5 as a margin for
        // waking late. One that took 16 ms is over the 15.7 ms threshold and does not sleep, so a
        // swap that waits for the display is not delayed further.
        if (spent < kMinFrame - 0.001)
            std::this_thread::sleep_for(std::chrono::duration<double>(kMinFrame - spent - 0.0005));
    }
    // The overlay's list is a local object, so the renderer must let go of it before it is
    // destroyed.
    renderer.SetOverlay(nullptr);
    world.services().renderer = previous;
    if (opts.frameStats) {
        stats.SetSize(window.drawableWidth(), window.drawableHeight());
        std::printf("%s\n", stats.ToJson().c_str());
        std::fflush(stdout);
    }
    return 0;
}
