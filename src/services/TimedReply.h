#pragma once
// One service request with a time-out counted in frame time (unscaled, so a paused game still
// gives up), for the routines that wait on the game's services. A reply that comes after the
// time-out is dropped; the request then counts as a transport failure "timed out", like a
// connection that could not be made. Frame time rather than the wall clock, so a test drives
// the time-out by stepping frames.
//
//     TimedReply reply(http, request, 10);
//     while (reply.Pending()) { co_await engine::NextFrame(); reply.Wait(world().time().unscaledDeltaTime); }
//     engine::HttpResponse r = reply.Result();
#include <memory>

#include "platform/core/HttpClient.h"

class TimedReply {
public:
    // No client: the request fails at once as "offline".
    TimedReply(engine::HttpClient* http, const engine::HttpRequest& request, float timeOutSeconds) : timeOut_(timeOutSeconds) {
        if (http) pending_ = http->Fetch(request).pending;
    }
    bool Pending() const { return pending_ && !pending_->done && waited_ <= timeOut_; }
    void Wait(float seconds) { waited_ += seconds; }
    bool TimedOut() const { return pending_ && !pending_->done && waited_ > timeOut_; }
    engine::HttpResponse Result() const {
        if (pending_ && pending_->done) return pending_->response;
        engine::HttpResponse r;
        r.error = pending_ ? "timed out" : "offline";
        return r;
    }

private:
    std::shared_ptr<engine::HttpPending> pending_;
    float timeOut_;
    float waited_ = 0;
};
