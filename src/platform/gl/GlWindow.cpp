/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the game's key and
 * pointer input. Open must succeed before events are pumped or buffers swapped; until then those
 * calls do nothing. PumpEvents drains SDL's queue, converts window points to game coordinates
 * through the letterbox, and remembers what is held so that losing focus can release it. The
 * Simulate methods push made-up events into the same queue, so they take effect at the next
 * PumpEvents and follow the same path as real input.
 */
#include "platform/gl/GlWindow.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/Log.h"

namespace engine {

struct GlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInit = false;
    bool gles = false;
    bool fullscreen = false;
    // What is held down, so that focus loss can let go of it: the game must not see a key
    // or finger stuck down while it is in the background.
    std::array<bool, static_cast<size_t>(Key::Count)> keysHeld{};
    // Set only by a press inside the game area. Motion and release are ignored while it is false.
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id (1 and up)
    // In game coordinates, so that ReleaseAll can end the press where the mouse was last seen.
    vec2 lastMouse{0.0f};

    // Measured in SDL's window units, which mouse events use too. DrawableSize is in pixels and
    // can be larger: on a display scaled by 2, a 480x800 window may have a 960x1600 drawable.
    // Without a window both give 1x1, which keeps divisions by the size valid.
    vec2 WindowSize() const {
        int w = 1, h = 1;
        if (window) SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    vec2 DrawableSize() const {
        int w = 1, h = 1;
        if (window) SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Worked out from the current drawable size on each call, so a resize needs no event handler
    // here and there is no stored copy to go stale.
    Letterbox Box() const {
        vec2 d = DrawableSize();
        return Letterbox::Fit(static_cast<int>(d.x), static_cast<int>(d.y));
    }
    vec2 ToGame(vec2 windowPoint) const { return Box().WindowToGame(windowPoint, WindowSize(), DrawableSize()); }

    // Gives the smallest id not in use, starting at 1 because 0 is the mouse. If fingers 1 and 2
    // are down and 1 lifts, the next finger gets 1 again.
    int FreeFingerId() const {
        for (int id = 1;; ++id) {
            bool used = false;
            for (const auto& [finger, pid] : fingers) used |= pid == id;
            if (!used) return id;
        }
    }

    // Queues the matching end for each held key, button and finger, then forgets them. A real
    // mouse or finger release that arrives afterwards is dropped by PumpEvents, because its press
    // is no longer on record.
    void ReleaseAll(Input& input) {
        for (size_t i = 0; i < keysHeld.size(); ++i)
            if (keysHeld[i]) input.QueueKey(static_cast<Key>(i), false);
        keysHeld.fill(false);
        if (mouseDown) input.QueuePointer({0, PointerPhase::Ended, Box().Clamp(lastMouse)});
        mouseDown = false;
        for (const auto& [finger, id] : fingers) input.QueuePointer({id, PointerPhase::Ended, vec2(0.0f)});
        fingers.clear();
    }
};

namespace {

// The reverse of MapKey, used by SimulateKey. A new key has to be added to both: one missing here
// becomes SDLK_UNKNOWN, which MapKey rejects, so the simulated press would vanish.
SDL_Keycode KeyCode(Key key) {
    switch (key) {
    case Key::Left: return SDLK_LEFT;
    case Key::Right: return SDLK_RIGHT;
    case Key::Up: return SDLK_UP;
    case Key::Down: return SDLK_DOWN;
    case Key::Space: return SDLK_SPACE;
    case Key::Enter: return SDLK_RETURN;
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::F11: return SDLK_F11;
    case Key::F12: return SDLK_F12;
    case Key::H: return SDLK_h;
    case Key::B: return SDLK_b;
    case Key::P: return SDLK_p;
    default: return SDLK_UNKNOWN;
    }
}

// Leaves `out` untouched when it returns false, so callers must test the result first. Two SDL
// keys can share one game key: keypad Enter counts as Enter, and the system back key as Backspace.
bool MapKey(SDL_Keycode code, Key& out) {
    switch (code) {
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: out = Key::Backspace; return true;
    case SDLK_F11: out = Key::F11; return true;
    case SDLK_F12: out = Key::F12; return true;
    case SDLK_h: out = Key::H; return true;
    case SDLK_b: out = Key::B; return true;
    case SDLK_p: out = Key::P; return true;
    default: return false;
    }
}

// Unset, empty and "0" mean off. Any other text means on, even "no".
bool EnvFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

void SetContextAttributes(bool gles) {
    // Clears what an earlier attempt asked for. SDL reads these attributes when it creates the
    // window and context, so this function has to run before both.
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The usable area of the first display, or false when the video driver knows none.
bool UsableArea(int& w, int& h) {
    // The usable bounds leave out areas such as a task bar, so they are tried before the full
    // desktop size. The outputs are written only on success; Open passes in zeros, which FitSize
    // takes as unknown.
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0) {
        w = r.w;
        h = r.h;
        return true;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        w = mode.w;
        h = mode.h;
        return true;
    }
    LOGI("Window") << "display size unknown (" << SDL_GetError() << "); opening at the reference size";
    return false;
}

} // namespace

// Finds the largest window of the reference aspect that fits in 90% of each axis. Height is tried
// first, and width takes over if the result is too wide. If the aspect were 0.6, a 1920x1080 area
// would give about 583x972, while a 500x1000 area would be limited by its width to about 450x750.
void GlWindow::FitSize(int usableW, int usableH, int& width, int& height) {
    constexpr float kFree = 0.1f;  // of each axis, for the frame and a margin around the window
    const float aspect = Letterbox::kReferenceAspect;
    if (usableW <= 0 || usableH <= 0) {
        width = 480;
        height = 800;
        return;
    }
    float h = usableH * (1.0f - kFree);
    float w = h * aspect;
    if (w > usableW * (1.0f - kFree)) {
        w = usableW * (1.0f - kFree);
        h = w / aspect;
    }
    width = std::max(1, static_cast<int>(w));
    height = std::max(1, static_cast<int>(h));
}

namespace {

// SDL's offscreen and dummy drivers start normally but show nothing, so a successful video init
// does not prove that there is a display. A null name means that no driver is running.
bool ShowsWindows(const char* driver) { return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0; }

} // namespace

bool GlWindow::HasDisplay() const { return impl_->videoInit && ShowsWindows(SDL_GetCurrentVideoDriver()); }

// SDL counts the starts and stops of a subsystem, so this probe can run while a window is open
// without shutting its video down.
bool GlWindow::DisplayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool shows = ShowsWindows(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

GlWindow::GlWindow() : impl_(std::make_unique<Impl>()) {}
GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(const GlWindowOptions& options) {
    // Calling Open again replaces the earlier window and context, so GL objects made in the old
    // context must be freed beforehand.
    Close();
    // Mouse and touch stay separate streams: the window maps both itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LOGE("Window") << "video system unavailable: " << SDL_GetError();
        return false;
    }
    impl_->videoInit = true;

    int width = options.width, height = options.height;
    // One missing dimension is enough to replace both, which keeps the aspect right.
    if (width <= 0 || height <= 0) {
        int usableW = 0, usableH = 0;
        UsableArea(usableW, usableH);
        FitSize(usableW, usableH, width, height);
    }

    // High DPI is what lets the drawable have more pixels than the window has units. The desktop
    // kind of fullscreen keeps the display's current video mode.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    bool wantGles = options.gles || EnvFlag("LANEDASH_GLES");
    // Desktop GL first (or ES when asked), then the other one: some drivers offer only one.
    for (bool gles : {wantGles, !wantGles}) {
        SetContextAttributes(gles);
        impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!impl_->window) {
            LOGW("Window") << "window creation failed: " << SDL_GetError();
            continue;
        }
        impl_->context = SDL_GL_CreateContext(impl_->window);
        if (impl_->context) {
            impl_->gles = gles;
            break;
        }
        LOGW("Window") << (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") << " context failed: " << SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        // Cleared so that Close does not destroy the same window twice when both attempts fail.
        impl_->window = nullptr;
    }
    if (!impl_->context) {
        LOGE("Window") << "no usable OpenGL context";
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // A refused vsync is only logged, and the window still opens. Without vsync the interval is
    // set to 0 explicitly, as the driver's default may differ.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        LOGI("Window") << "vsync unavailable: " << SDL_GetError();
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    impl_->fullscreen = options.fullscreen;
    LOGI("Window") << "opened " << width << "x" << height << " on '" << SDL_GetCurrentVideoDriver()
                   << "': " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << " / "
                   << reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return true;
}

bool GlWindow::IsOpen() const { return impl_->context != nullptr; }

// Can be called repeatedly, since each handle is cleared once released. The context goes before
// its window, and videoInit makes sure that one successful init is matched by exactly one quit.
void GlWindow::Close() {
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->context = nullptr;
    impl_->window = nullptr;
    if (impl_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_->videoInit = false;
}

void GlWindow::PumpEvents(Input& input) {
    Impl& m = *impl_;
    if (!m.window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (onQuitRequested) onQuitRequested();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_WINDOWEVENT:
            // The event type is tested first because `e.window` holds meaningful data only for
            // window events; an app event has no such fields.
            if (e.type == SDL_APP_WILLENTERBACKGROUND || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Held input is let go even when pauseOnFocusLoss is off, and before the callback,
                // so the releases are already queued when it runs.
                m.ReleaseAll(input);
                if (pauseOnFocusLoss && onFocusLost) onFocusLost();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (onFocusGained) onFocusGained();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // F3 is handled before MapKey, so neither its press nor its release reaches the game.
            if (e.key.keysym.sym == SDLK_F3) {
                if (down && !e.key.repeat && onStatsKey) onStatsKey();
                break;
            }
            Key key;
            if (!MapKey(e.key.keysym.sym, key)) break;
            if (down && e.key.repeat) break;  // a held arrow is one swipe, not a stream of them
            // Recorded for ReleaseAll. F11 and F12 are also queued as ordinary keys, in addition
            // to their actions below.
            m.keysHeld[static_cast<size_t>(key)] = down;
            input.QueueKey(key, down);
            if (down && key == Key::F11) ToggleFullscreen();
            if (down && key == Key::F12 && onScreenshotKey) onScreenshotKey();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL derives from touch are skipped, or one finger would arrive
            // both as pointer 0 and under its own id.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            {
                vec2 p = m.ToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                // A press on the bars is outside the game; it starts nothing.
                if (!m.Box().Contains(p)) break;
                m.mouseDown = true;
                m.lastMouse = p;
                input.QueuePointer({0, PointerPhase::Began, p});
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m.mouseDown) break;
            // Clamping keeps a drag that leaves the game area on its edge, so the press goes on
            // until the button is released.
            m.lastMouse = m.Box().Clamp(m.ToGame({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            input.QueuePointer({0, PointerPhase::Moved, m.lastMouse});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m.mouseDown) break;
            m.mouseDown = false;
            m.lastMouse = m.Box().Clamp(m.ToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            input.QueuePointer({0, PointerPhase::Ended, m.lastMouse});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            vec2 ws = m.WindowSize();
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first: 0.5 in a window 480 wide becomes 240.
            vec2 p = m.ToGame({e.tfinger.x * ws.x, e.tfinger.y * ws.y});
            auto it = m.fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A finger that lands on the bars is never added to the map, so its later motion
                // and release are ignored as well.
                if (it != m.fingers.end() || !m.Box().Contains(p)) break;
                int id = m.FreeFingerId();
                m.fingers[e.tfinger.fingerId] = id;
                input.QueuePointer({id, PointerPhase::Began, p});
            } else if (it != m.fingers.end()) {
                bool up = e.type == SDL_FINGERUP;
                input.QueuePointer({it->second, up ? PointerPhase::Ended : PointerPhase::Moved, m.Box().Clamp(p)});
                if (up) m.fingers.erase(it);
            }
            break;
        }
        default:
            break;
        }
    }
    // Set on each call, even when no event arrived, so Input follows a resize without a special
    // case.
    input.SetScreenSize(m.Box().size());
}

void GlWindow::SwapBuffers() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

void GlWindow::ToggleFullscreen() {
    if (!impl_->window) return;
    bool on = !impl_->fullscreen;
    // The flag changes only after SDL accepts the switch, so a failed toggle leaves the old state
    // and can be tried again.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LOGW("Window") << "fullscreen toggle failed: " << SDL_GetError();
        return;
    }
    impl_->fullscreen = on;
}

bool GlWindow::IsFullscreen() const { return impl_->fullscreen; }
bool GlWindow::IsGles() const { return impl_->gles; }
int GlWindow::drawableWidth() const { return static_cast<int>(impl_->DrawableSize().x); }
int GlWindow::drawableHeight() const { return static_cast<int>(impl_->DrawableSize().y); }
Letterbox GlWindow::letterbox() const { return impl_->Box(); }
vec2 GlWindow::WindowToGame(vec2 windowPoint) const { return impl_->ToGame(windowPoint); }

int GlWindow::windowWidth() const { return static_cast<int>(impl_->WindowSize().x); }
int GlWindow::windowHeight() const { return static_cast<int>(impl_->WindowSize().y); }

void GlWindow::SetWindowSize(int width, int height) {
    // A size of zero or less is raised to 1.
    if (impl_->window) SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1));
}

// `p` is in window units, not game coordinates, because PumpEvents does the conversion. Fractions
// are cut off, so 10.9 becomes 10. A move has no effect unless a press inside the game area came
// before it, and any phase other than Began or Moved is sent as a release.
void GlWindow::SimulateMouse(PointerPhase phase, vec2 p) {
    SDL_Event e{};
    Uint32 id = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
    if (phase == PointerPhase::Moved) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = static_cast<Sint32>(p.x);
        e.motion.y = static_cast<Sint32>(p.y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.type = phase == PointerPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == PointerPhase::Began ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(p.y);
    }
    SDL_PushEvent(&e);
}

void GlWindow::SimulateFinger(int64_t fingerId, PointerPhase phase, vec2 p) {
    SDL_Event e{};
    e.type = phase == PointerPhase::Began ? SDL_FINGERDOWN : phase == PointerPhase::Moved ? SDL_FINGERMOTION : SDL_FINGERUP;
    vec2 ws = impl_->WindowSize();
    e.tfinger.fingerId = fingerId;
    // Undoes the scaling in PumpEvents: 240 in a window 480 wide is sent as 0.5. Unlike the mouse
    // path, this keeps fractions of a unit.
    e.tfinger.x = p.x / ws.x;
    e.tfinger.y = p.y / ws.y;
    SDL_PushEvent(&e);
}

// `repeat` matters only together with `down`: PumpEvents drops repeated presses but passes on each
// release.
void GlWindow::SimulateKey(Key key, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = KeyCode(key);
    SDL_PushEvent(&e);
}

// Goes through the same branch as a real focus loss, so it releases held input and may call
// onFocusLost.
void GlWindow::SimulateFocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

// Only leads to onQuitRequested being called; the window stays open until Close.
void GlWindow::SimulateQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

} // namespace engine
