#pragma once
// The desktop window: an SDL window with an OpenGL 3.3 core (or, on request, OpenGL ES 3.0)
// context, vsync, resizing and a fullscreen toggle. It turns the windowing system's events into
// the game's input (mouse as pointer 0, fingers as pointers 1 and up, a few keys), mapped through
// the letterboxed game area, and reports focus loss and close requests through callbacks.
// Works with a real display, under Xvfb and with SDL_VIDEODRIVER=offscreen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Input.h"
#include "platform/gl/Letterbox.h"

namespace engine {

struct GlWindowOptions {
    std::string title = "Lane Dash";
    // Window size in screen points; 0 (either) fits the first window to the display (FitSize).
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool hidden = false;  // tests and benchmarks render without showing anything
    bool vsync = true;
    // Ask for OpenGL ES 3.0 instead of desktop OpenGL 3.3 core (LANEDASH_GLES=1 does the same).
    bool gles = false;
};

class GlWindow {
public:
    GlWindow();
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Creates the window and its context and makes the context current. False (logged) when
    // the video system, the window or the context cannot be had; the object is then unusable.
    bool Open(const GlWindowOptions& options);
    bool IsOpen() const;
    void Close();

    // Drains the windowing system's events into `input` and fires the callbacks. Also keeps
    // the input's screen size equal to the game area.
    void PumpEvents(Input& input);
    void SwapBuffers();
    void ToggleFullscreen();
    bool IsFullscreen() const;
    bool IsGles() const;

    // Drawable size in pixels (larger than the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    Letterbox letterbox() const;

    // The game goes to the background, as a phone app would: raised on focus loss unless
    // `pauseOnFocusLoss` is off (automated runs keep playing).
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
    bool pauseOnFocusLoss = true;
    // The window's close button or the system asked to quit.
    std::function<void()> onQuitRequested;
    // F12 was pressed (the key is queued to the game as well).
    std::function<void()> onScreenshotKey;
    // F3 was pressed (the frame-statistics overlay; not passed to the game).
    std::function<void()> onStatsKey;

    // The size a first window gets on a display whose usable area (without task bars and docks)
    // is `usableW` x `usableH` points: the game's shape (Letterbox::kReferenceAspect), as large as
    // fits with a tenth of the area left free on each axis for the window's frame and some room
    // around it. An unknown (zero or negative) area gives the reference 480 x 800.
    static void FitSize(int usableW, int usableH, int& width, int& height);
    // Whether the window can be seen: false on the offscreen and dummy video drivers, which SDL
    // falls back to when there is no display at all.
    bool HasDisplay() const;
    // The same question before any window exists (starts and stops the video system).
    static bool DisplayAvailable();

    // Maps a window point to game pixels with the current sizes (exposed for tests).
    vec2 WindowToGame(vec2 windowPoint) const;
    int windowWidth() const;
    int windowHeight() const;
    void SetWindowSize(int width, int height);

    // Put synthetic events into the windowing system's queue, so tests drive the same path as
    // real devices; the next PumpEvents handles them. Window points have the origin top left.
    void SimulateMouse(PointerPhase phase, vec2 windowPoint);
    void SimulateFinger(int64_t fingerId, PointerPhase phase, vec2 windowPoint);
    void SimulateKey(Key key, bool down, bool repeat = false);
    void SimulateFocusLost();
    void SimulateQuit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
