#pragma once
// The analytics provider of builds without an analytics SDK: one line per event, appended to
// "analytics.log" in the data folder and written to the game's log, so page marks can be
// checked while playing. A line is the local time, the event name and, for events with a
// level, "level_no=" and the number, separated by tabs. A log file that cannot be opened is
// reported once; events then only reach the game's log.
#include <fstream>
#include <string>

#include "platform/sdk/AnalyticsProvider.h"

class LocalAnalyticsLog : public engine::AnalyticsProvider {
public:
    static constexpr const char* kFileName = "analytics.log";

    // `dataDir` empty: the game's log only.
    explicit LocalAnalyticsLog(std::string dataDir);
    const char* name() const override { return "local log"; }
    void LogEvent(const std::string& event) override;
    void LogEvent(const std::string& event, int levelNo) override;

    const std::string& path() const { return path_; }

private:
    void Write(const std::string& event, const std::string& detail);

    std::string path_;
    std::ofstream file_;
    bool triedOpen_ = false;
};
