#include "app/desktop/RecordingAnalytics.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

AnalyticsRecord::AnalyticsRecord(const std::string& dataDir) {
    if (!dataDir.empty()) path_ = dataDir + "/" + kFileName;
}

void AnalyticsRecord::Write(const std::string& provider, const std::string& call, const std::string& name,
                            const engine::AnalyticsProvider::Parameters& parameters) {
    nlohmann::json line = {{"provider", provider}, {"call", call}, {"name", name}, {"parameters", nlohmann::json::object()}};
    for (const auto& p : parameters) {
        if (p.isNumber)
            line["parameters"][p.key] = std::strtoll(p.value.c_str(), nullptr, 10);
        else
            line["parameters"][p.key] = p.value;
    }
    // Event names are the game's own texts; the JSON writer escapes whatever they hold, so a
    // line break in one cannot split a line. Bad UTF-8 is replaced rather than thrown on.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    LOGD("Analytics") << text;
    if (path_.empty()) return;
    if (!triedOpen_) {
        triedOpen_ = true;
        file_.open(path_, std::ios::app);
        if (!file_) LOGW("Analytics") << "cannot write " << path_ << "; analytics calls go to the game's log only";
    }
    if (!file_) return;
    file_ << text << '\n';
    file_.flush();
}

void RecordingAnalytics::Send(const std::string& call, const std::string& eventName, const Parameters& parameters) {
    if (record_) record_->Write(provider_, call, eventName, parameters);
}
