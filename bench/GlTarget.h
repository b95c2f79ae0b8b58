#pragma once
// A hidden offscreen GL window with the game's renderer, for benchmarks that time whole
// displayed frames.
#include <chrono>
#include <cstdlib>

#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlWindow.h"

struct GlTarget {
    engine::GlWindow window;
    engine::GlRenderer renderer;
    bool ok = false;
    GlTarget(int w, int h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::GlWindowOptions o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.vsync = false;
        ok = window.Open(o) && renderer.Init(window.IsGles());
        renderer.SetTarget(window.drawableWidth(), window.drawableHeight(), window.letterbox());
    }
    // One displayed frame, waited for to the end; returns its milliseconds.
    double Frame(engine::World& world) {
        auto t0 = std::chrono::steady_clock::now();
        world.Frame(1 / 60.f);
        window.SwapBuffers();
        renderer.Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};
