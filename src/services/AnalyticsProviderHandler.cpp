/*
 * Keeps one analytics SDK behind a handler: Attach stores it, Start initialises it and Send
 * forwards to it, the last two doing nothing before Attach.
 */
#include "services/AnalyticsProviderHandler.h"

#include "platform/sdk/NullAnalyticsProvider.h"

void AnalyticsProviderHandler::Attach(std::unique_ptr<engine::AnalyticsProvider> sdk) {
    sdk_ = sdk ? std::move(sdk) : std::make_unique<engine::NullAnalyticsProvider>();
}

void AnalyticsProviderHandler::Start() {
    if (sdk_) sdk_->Initialize();
}

void AnalyticsProviderHandler::Send(const std::string& call, const std::string& name, const Parameters& parameters) {
    if (sdk_) sdk_->Send(call, name, parameters);
}
