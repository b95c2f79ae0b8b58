#pragma once
// The desktop's stand-in for the analytics services' SDKs: each translated call is appended as
// one JSON line to "analytics.jsonl" in the data folder, {"provider", "call", "name",
// "parameters"}, so the page marks and what each service made of them can be checked while
// playing. All seven services write to one file, in the order they were called. A file that
// cannot be opened is reported once; the calls then go to the game's log only.
#include <fstream>
#include <memory>
#include <string>

#include "platform/sdk/AnalyticsProvider.h"

class AnalyticsRecord {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // `dataDir` empty: the game's log only.
    explicit AnalyticsRecord(const std::string& dataDir);
    void Write(const std::string& provider, const std::string& call, const std::string& name,
               const engine::AnalyticsProvider::Parameters& parameters);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream file_;
    bool triedOpen_ = false;
};

class RecordingAnalytics : public engine::AnalyticsProvider {
public:
    RecordingAnalytics(std::string provider, std::shared_ptr<AnalyticsRecord> record)
        : provider_(std::move(provider)), record_(std::move(record)) {}
    const char* name() const override { return provider_.c_str(); }
    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    void Send(const std::string& call, const std::string& eventName, const Parameters& parameters) override;

private:
    std::string provider_;
    std::shared_ptr<AnalyticsRecord> record_;
    bool initialized_ = false;
};
