#pragma once
// The windowed main loop: opens the game window, puts the GL renderer into the world's
// services, feeds window input to the world and runs one world frame per displayed frame with
// the measured frame time. Scripted screenshots and a timed quit make it usable unattended
// (`lanedash --screenshot 2:shot.png --quit-after 3`).
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

struct WindowOptions {
    // Window size in screen points; 0 fits the window to the display at the game's shape.
    int width = 0, height = 0;
    bool fullscreen = false;
    // Focus loss raises onFocusLost (the game pauses as a phone app sent to the background);
    // automated runs turn this off.
    bool pauseOnFocusLoss = true;
    // (seconds since launch, PNG path): each is taken at the end of the first frame at or after
    // its time.
    std::vector<std::pair<double, std::string>> screenshots;
    double quitAfter = -1;  // seconds since launch; negative runs until the window closes
    // Someone is meant to watch and play. Without a display (SDL fell back to its offscreen
    // driver) the loop would run unseen until killed, so RunWindowed says so and returns at once.
    bool needsDisplay = false;
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
    // The window's close button; without a handler the loop ends at once.
    std::function<void()> onQuitRequested;
    // Print the frame statistics (engine::FrameStats) as one JSON line on stdout at the end.
    bool frameStats = false;
    // Start with the statistics overlay shown (F3 toggles it).
    bool statsOverlay = false;
    // Whether a run is being played this frame; the statistics keep the launch (every frame
    // before the first run) apart from play. Unset: no frame is a run's.
    std::function<bool()> inRun;
};

// Returns the process exit code: 0 after a normal quit, 1 when no window or renderer could be
// made, 3 when `needsDisplay` is set and there is no display. The world's previous renderer is
// put back on return. Call RequestWindowQuit() (from
// onQuitRequested, say) to end the loop after the current frame.
int RunWindowed(engine::World& world, const WindowOptions& opts, std::function<void()> onFrameStart = {});
// False (logged, with what to do instead) when `opts.needsDisplay` is set and nothing could show
// a window here; the game checks before it loads anything.
bool CheckDisplayFor(const WindowOptions& opts);
void RequestWindowQuit();

// Reads "SECONDS:PATH[,SECONDS:PATH...]" into `out`. False (nothing added, logged) when an
// entry has no colon, an empty path or a time that is not a non-negative number.
bool ParseScreenshotList(const std::string& text, std::vector<std::pair<double, std::string>>& out);
// Reads "WIDTHxHEIGHT" (window points, each 1 to 16384). False (sizes untouched, logged) for
// anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);
