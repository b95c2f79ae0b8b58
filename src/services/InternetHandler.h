#pragma once
// The start-up connectivity probe: asks a well-known public page (a setting) once and tells
// whether an answer came within ten seconds of frame time. Without a network back end, or
// with the offline one, the answer is "no connection" on the next frame; the probe never
// blocks the frame.
#include <functional>

#include "platform/core/Component.h"

class InternetHandler : public engine::Component {
public:
    inline static InternetHandler* Instance = nullptr;

    float timeOut = 10;
    float timer = 0;  // seconds waited so far; never reset, as the probe runs once
    bool failed = false;

    void Awake() override;
    void OnDestroy() override;

    // Calls `action` once, on the main thread, with true when the page answered with success
    // in time. Runs as a routine of this component; `action` is dropped if it is destroyed
    // first.
    void CheckInternetConnection(std::function<void(bool)> action);
    // The address asked (the "connectivityProbeUrl" setting unless set here).
    std::string probeUrl;

private:
    engine::Routine Probe(std::function<void(bool)> action);
};
