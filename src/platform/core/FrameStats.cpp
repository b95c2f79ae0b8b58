/*
 * Folds one sample per displayed frame into figures for the whole session and for the last
 * moments. AddFrame feeds two stores: histograms of all frames and of run frames, which ToJson
 * reports from, and a ring of the latest samples, which Recent summarises for OverlayText. Memory
 * figures bypass both and are read from /proc when asked for. Nothing here locks, so adding and
 * reading must not overlap across threads.
 */
#include "platform/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A negative time would index below the first bucket, and a single NaN would stay in the sums for
// the rest of the session.
double Clean(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// A "Vm...:   123 kB" line of /proc/self/status, in megabytes.
double StatusMegabytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    // The colon check stops a field from matching a longer name that begins with it. strtod skips
    // the padding and stops at the unit: 204800 kB gives 200.
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::strtod(line.c_str() + n + 1, nullptr) / 1024.0;
    return 0;
}

} // namespace

// A 16.75 ms frame lands in bucket 167, which starts at 16.7. The exact maximum and sum are kept
// because the buckets alone would blur them.
void FrameStats::Histogram::Add(double ms) {
    int b = std::min(static_cast<int>(ms / kBucketMs), kBuckets - 1);
    ++counts[b];
    ++total;
    maxMs = std::max(maxMs, ms);
    sumMs += ms;
}

// With 3 frames, 0.5 needs ceil(1.5) = 2, so the walk stops in the bucket of the second shortest
// frame. The need is at least 1, or a fraction of 0 would stop at the first bucket even when it is
// empty.
double FrameStats::Histogram::Percentile(double fraction) const {
    if (total == 0) return 0;
    // The smallest bucket holding at least that share of the frames, reported at its top edge
    // (and never above the longest frame seen), so a budget check errs on the strict side.
    int64_t need = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * total)));
    int64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += counts[b];
        // The last bucket also holds every longer frame: only the longest bounds it.
        if (seen >= need) return b == kBuckets - 1 ? maxMs : std::min((b + 1) * kBucketMs, maxMs);
    }
    return maxMs;
}

// Only buckets starting at or above the limit count, so a limit of 16.75 leaves out all of bucket
// 167.
int FrameStats::Histogram::CountOver(double ms) const {
    int over = 0;
    for (int b = 0; b < kBuckets; ++b)
        if (b * kBucketMs >= ms) over += counts[b];
    return over;
}

void FrameStats::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void FrameStats::AddFrame(double workMs, double wallSeconds, int drawCalls, bool inRun) {
    workMs = Clean(workMs);
    wallSeconds = Clean(wallSeconds);
    drawCalls = std::max(drawCalls, 0);
    ++frames_;
    all_.Add(workMs);
    wallSeconds_ += wallSeconds;
    // Set before the split below, so the first run frame counts as run, not launch. Later frames
    // outside a run join neither group.
    if (inRun) runSeen_ = true;
    if (runSeen_) {
        if (inRun) {
            run_.Add(workMs);
            runWallSeconds_ += wallSeconds;
        }
    } else {
        ++launchFrames_;
        launchMaxMs_ = std::max(launchMaxMs_, workMs);
        launchSeconds_ += wallSeconds;
    }
    drawCallsSum_ += drawCalls;
    drawCallsMax_ = std::max(drawCallsMax_, drawCalls);
    lastDrawCalls_ = drawCalls;
    recent_[recentNext_] = {static_cast<float>(workMs), static_cast<float>(wallSeconds)};
    recentNext_ = (recentNext_ + 1) % kRecent;
    recentCount_ = std::min(recentCount_ + 1, kRecent);
}

double FrameStats::WorkPercentileMs(double fraction) const { return all_.Percentile(fraction); }

double FrameStats::RunWorkPercentileMs(double fraction) const { return run_.Percentile(fraction); }

FrameStats::Window FrameStats::Recent() const {
    Window w;
    w.frames = recentCount_;
    w.drawCalls = lastDrawCalls_;
    if (recentCount_ == 0) return w;
    std::vector<float> work;
    double wall = 0;
    // The filled slots are 0 to recentCount_ - 1 before and after the ring wraps; a sum and a sort
    // do not need them in time order.
    for (int i = 0; i < recentCount_; ++i) {
        work.push_back(recent_[i].workMs);
        wall += recent_[i].wallSeconds;
    }
    std::sort(work.begin(), work.end());
    // Nearest rank: 120 samples at 0.99 give ceil(118.8) = 119, so index 118, the second longest.
    auto at = [&](double f) {
        size_t k = static_cast<size_t>(std::ceil(f * work.size()));
        return static_cast<double>(work[std::clamp<size_t>(k, 1, work.size()) - 1]);
    };
    w.workP50Ms = at(0.5);
    w.workP99Ms = at(0.99);
    w.workMaxMs = work.back();
    w.fps = wall > 0 ? recentCount_ / wall : 0;
    return w;
}

double FrameStats::ResidentMegabytes() { return StatusMegabytes("VmRSS"); }

double FrameStats::PeakResidentMegabytes() { return StatusMegabytes("VmHWM"); }

std::string FrameStats::ToJson() const {
    using nlohmann::json;
    auto work = [](const Histogram& h) {
        return json{{"p50", Round2(h.Percentile(0.5))},
                    {"p99", Round2(h.Percentile(0.99))},
                    {"max", Round2(h.maxMs)},
                    {"mean", Round2(h.total ? h.sumMs / h.total : 0)},
                    {"over16_7", h.CountOver(16.7)},
                    {"over33", h.CountOver(33.0)}};
    };
    json j;
    j["width"] = width_;
    j["height"] = height_;
    j["frames"] = frames_;
    j["seconds"] = Round2(wallSeconds_);
    j["fps"] = Round2(wallSeconds_ > 0 ? frames_ / wallSeconds_ : 0);
    j["workMs"] = work(all_);
    j["drawCalls"] = {{"mean", Round2(frames_ ? static_cast<double>(drawCallsSum_) / frames_ : 0)},
                      {"max", drawCallsMax_}};
    j["launch"] = {{"frames", launchFrames_},
                   {"seconds", Round2(launchSeconds_)},
                   {"maxWorkMs", Round2(launchMaxMs_)},
                   {"runStarted", runSeen_}};
    json run = {{"frames", run_.total},
                {"seconds", Round2(runWallSeconds_)},
                {"fps", Round2(runWallSeconds_ > 0 ? run_.total / runWallSeconds_ : 0)}};
    run["workMs"] = work(run_);
    j["run"] = run;
    j["rssMb"] = Round2(ResidentMegabytes());
    j["peakRssMb"] = Round2(PeakResidentMegabytes());
    return j.dump();
}

std::string FrameStats::OverlayText() const {
    Window w = Recent();
    char buf[256];
    std::snprintf(buf, sizeof buf, "%.0f fps\nwork p50 %.1f ms  p99 %.1f ms\n%d draw calls\n%.0f MB", w.fps,
                  w.workP50Ms, w.workP99Ms, w.drawCalls, ResidentMegabytes());
    return buf;
}

} // namespace engine
