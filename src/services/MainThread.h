#pragma once
// Moves work from other threads (advert, social and game-service callbacks) onto the main
// thread. Call() may be used from any thread; everything queued runs on the main thread, in
// order, every 0.01 seconds while the component lives.
#include <any>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Component.h"

class MainThread : public engine::Component {
public:
    using Func = std::function<void()>;
    using Function = std::function<void(std::any)>;

    static void Call(Func func);
    static void Call(Function func, std::any parameter);

    void Start() override;
    void OnDestroy() override;
    // Runs everything queued so far (the 0.01 s routine calls this; tests may too).
    static void Drain();

private:
    struct CallInfo {
        Function function;
        std::any parameter;
    };
    static std::mutex callsLock;
    static std::mutex functionsLock;
    static std::vector<CallInfo> calls;
    static std::vector<Func> functions;
};
