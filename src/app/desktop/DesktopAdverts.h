#pragma once
// What the desktop's simulated advert SDKs share: the worker thread their reports come from,
// their clock (real time, so loads still answer over a paused game), the placeholder advert
// page and the banner strips. The placeholder covers the whole screen above the game's pages,
// names the network and the moment of the game that asked, counts down and has a close
// button; the game is paused beneath it (time scale 0) and resumes as it closes. A rewarded
// view is watched only when the countdown ran out; closing before that is an early close.
//
// Reports are handed to the worker and waited for within the frame that made them due, so a
// run with the same input gives the same reports in the same frames.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/SimulatedAdNetwork.h"
#include "platform/core/Component.h"

namespace engine {
class World;
class Text;
class Button;
class GameObject;
}

class DesktopAdverts : public engine::Component {
public:
    static constexpr int kSortOrder = 900;  // over the game's pages, under the toast and dialogs

    // The world's host, built on first use (it survives scene loads).
    static DesktopAdverts* Of(engine::World& world);

    ~DesktopAdverts() override;
    void Update() override;
    void OnDestroy() override;

    // After `seconds` of real time: `onGame` on the game's thread, then `onWorker` on the
    // worker thread (waited for).
    void After(float seconds, std::function<void()> onGame, std::function<void()> onWorker);
    // Opens the placeholder; `onClosed(watched)` runs on the worker thread when it closes.
    // One at a time: a second is refused as closed at once.
    void ShowPlaceholder(const std::string& network, const std::string& placement, bool rewarded, const AdPersonality& personality,
                         std::function<void(bool watched)> onClosed);
    bool IsShowing() const { return showing_; }
    // The close button: ends the advert now.
    void Close();
    void SetBanner(engine::AdNetwork::Banner kind, bool shown);
    bool IsBannerShown(engine::AdNetwork::Banner kind) const;
    // The worker's thread, for checks.
    std::thread::id workerThread() const { return workerId_; }

    engine::GameObject* page = nullptr;
    engine::Text* titleLabel = nullptr;
    engine::Text* placementLabel = nullptr;
    engine::Text* countdownLabel = nullptr;
    engine::Button* closeButton = nullptr;
    engine::GameObject* banners[3] = {};

private:
    struct Job {
        double due;
        std::function<void()> onGame, onWorker;
    };
    void Build();
    void RunOnWorker(std::vector<std::function<void()>> work);
    void End(bool watched);
    void StopWorker();

    double now_ = 0;
    std::vector<Job> jobs_;
    bool showing_ = false;
    bool rewarded_ = false;
    float remaining_ = 0, elapsed_ = 0, autoClose_ = -1;
    float scaleBefore_ = 1;
    std::function<void(bool)> onClosed_;

    std::thread worker_;
    std::thread::id workerId_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::vector<std::function<void()>> queue_;
    bool busy_ = false, stop_ = false;
};
