/*
 * Each call answers its callback with a failure before returning, so a flow waiting on the network
 * ends at once on its error path.
 */
#include "platform/sdk/NullSocialNetwork.h"

#include "platform/core/Log.h"

namespace engine {
namespace {

// Shared by the log lines and the error text callers receive.
constexpr const char* kNone = "no social network on this platform";

} // namespace

void NullSocialNetwork::Initialize(std::function<void(bool ready)> done) {
    LOGD("Social") << kNone << "; not started";
    if (done) done(false);
}

void NullSocialNetwork::LogIn(const std::vector<std::string>& readPermissions,
                              std::function<void(bool loggedIn, const std::string& error)> done) {
    LOGI("Social") << kNone << "; login skipped";
    if (done) done(false, kNone);
}

void NullSocialNetwork::Graph(const std::string& path, GraphMethod method, std::function<void(const GraphReply&)> done) {
    // The first value stays empty; the second carries the same text that LogIn gives as its error.
    if (done) done(GraphReply{{}, kNone});
}

void NullSocialNetwork::ShareLink(const std::string& url, std::function<void(const DialogResult&)> done) {
    // A result of false with the reason, the same as AppRequest gives.
    if (done) done(DialogResult{false, kNone, {}});
}

void NullSocialNetwork::AppRequest(const std::string& message, const std::vector<std::string>& recipients, const std::string& data,
                                   std::function<void(const DialogResult&)> done) {
    if (done) done(DialogResult{false, kNone, {}});
}

} // namespace engine
