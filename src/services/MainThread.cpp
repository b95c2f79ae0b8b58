#include "services/MainThread.h"

#include "platform/core/Log.h"

std::mutex MainThread::callsLock;
std::mutex MainThread::functionsLock;
std::vector<MainThread::CallInfo> MainThread::calls;
std::vector<MainThread::Func> MainThread::functions;

void MainThread::Call(Func func) {
    if (!func) return;
    std::lock_guard lock(functionsLock);
    functions.push_back(std::move(func));
}

void MainThread::Call(Function func, std::any parameter) {
    if (!func) return;
    std::lock_guard lock(callsLock);
    calls.push_back({std::move(func), std::move(parameter)});
}

void MainThread::Start() {
    // Every 0.01 s of unscaled time, so queued rewards still arrive while the game is paused.
    auto loop = []() -> engine::Routine {
        for (;;) {
            Drain();
            co_await engine::WaitForSecondsRealtime(0.01f);
        }
    };
    StartCoroutine(loop());
}

void MainThread::OnDestroy() {}

void MainThread::Drain() {
    // Swap each list out under its own lock, then run it unlocked: a queued call may queue more.
    std::vector<CallInfo> c;
    {
        std::lock_guard lock(callsLock);
        c.swap(calls);
    }
    for (auto& call : c) call.function(call.parameter);
    std::vector<Func> f;
    {
        std::lock_guard lock(functionsLock);
        f.swap(functions);
    }
    for (auto& fn : f) fn();
}
