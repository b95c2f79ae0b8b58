/*
 * Both LogEvent forms meet in Write, which logs the event and then appends it to a file opened on
 * the first event.
 */
#include "app/desktop/LocalAnalyticsLog.h"

#include "platform/core/Log.h"
#include "state/DeviceClock.h"

LocalAnalyticsLog::LocalAnalyticsLog(std::string dataDir) {
    if (!dataDir.empty()) path_ = dataDir + "/" + kFileName;
}

void LocalAnalyticsLog::LogEvent(const std::string& event) { Write(event, {}); }

void LocalAnalyticsLog::LogEvent(const std::string& event, int levelNo) { Write(event, "level_no=" + std::to_string(levelNo)); }

void LocalAnalyticsLog::Write(const std::string& event, const std::string& detail) {
    // Event names are the game's own texts; a stray line break must not split a line.
    std::string name = event;
    // Tabs go too, because they separate the columns: a name "a", tab, "b" is written as "a b".
    for (char& c : name)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    LOGI("Analytics") << name << (detail.empty() ? "" : " ") << detail;
    if (path_.empty()) return;
    if (!triedOpen_) {
        // Set before opening, so a failure is neither retried nor warned about again.
        triedOpen_ = true;
        file_.open(path_, std::ios::app);
        if (!file_) LOGW("Analytics") << "cannot write " << path_ << "; events go to the game's log only";
    }
    if (!file_) return;
    file_ << DeviceClock::Now().ToIso() << '\t' << name;
    if (!detail.empty()) file_ << '\t' << detail;
    file_ << '\n';
    // Flushed per event, so a crash does not lose lines still in the stream's buffer.
    file_.flush();
}
