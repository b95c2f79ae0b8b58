#pragma once
// What the window's frames cost, as a player or a tester reads it: frames a second, the work of
// a frame (from its start to the end of its swap, the pacing sleep left out) at the median and
// the 99th percentile, draw calls and the process's resident memory. The whole session is kept
// as a histogram (bounded memory however long the run); the on-screen overlay reads the last
// couple of seconds instead, so it follows what is on screen now.
//
// The launch is kept apart: frames before the first run starts are the loading and the menu,
// whose worst frame is the hitch a player sees at start; frames during a run are the budget
// that matters while playing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    // Percentiles from the histogram are within one bucket (0.1 ms) of the exact ones.
    static constexpr double kBucketMs = 0.1;
    static constexpr int kBuckets = 2000;  // 0 to 200 ms; longer frames count in the last one

    struct Window {
        int frames = 0;
        double fps = 0, workP50Ms = 0, workP99Ms = 0, workMaxMs = 0;
        int drawCalls = 0;  // of the latest frame
    };

    // One displayed frame: `workMs` of work, `wallSeconds` since the previous frame began (the
    // frame rate), `drawCalls` issued, and whether a run was being played. Negative or
    // non-finite times count as zero.
    void AddFrame(double workMs, double wallSeconds, int drawCalls, bool inRun);
    // The window's size in pixels, reported with the figures.
    void SetSize(int width, int height);

    int frames() const { return frames_; }
    // The median and 99th percentile of every frame's work so far (0 with no frames).
    double WorkPercentileMs(double fraction) const;
    // The same over the frames of runs only.
    double RunWorkPercentileMs(double fraction) const;
    // The last couple of seconds, for the overlay.
    Window Recent() const;

    // Resident memory of this process in megabytes, now and at its highest so far (0 where it
    // cannot be read).
    static double ResidentMegabytes();
    static double PeakResidentMegabytes();

    // Every figure as one JSON object (see the README for the fields).
    std::string ToJson() const;
    // The overlay's lines: fps, frame work p50/p99, draw calls and memory.
    std::string OverlayText() const;

private:
    struct Histogram {
        std::array<uint32_t, kBuckets> counts{};
        int total = 0;
        double maxMs = 0, sumMs = 0;
        void Add(double ms);
        double Percentile(double fraction) const;
        int CountOver(double ms) const;
    };
    static constexpr int kRecent = 120;
    struct Sample {
        float workMs, wallSeconds;
    };

    Histogram all_, run_;
    int frames_ = 0;
    double wallSeconds_ = 0, runWallSeconds_ = 0;
    int64_t drawCallsSum_ = 0;
    int drawCallsMax_ = 0, lastDrawCalls_ = 0;
    // The launch: every frame before the first run began.
    int launchFrames_ = 0;
    double launchMaxMs_ = 0, launchSeconds_ = 0;
    bool runSeen_ = false;
    int width_ = 0, height_ = 0;
    std::array<Sample, kRecent> recent_{};
    int recentNext_ = 0, recentCount_ = 0;
};

} // namespace engine
