#include <gtest/gtest.h>

#include "app/desktop/LocalAnalyticsLog.h"
#include "services/AnalyticsHandler_Corvel.h"
#include "services/services_world.h"

using servicestest::ServicesWorld;

namespace {

class RecordingProvider : public engine::AnalyticsProvider {
public:
    RecordingProvider(const char* tag, std::vector<std::string>* log) : tag_(tag), log_(log) {}
    const char* name() const override { return tag_; }
    void LogEvent(const std::string& event) override { log_->push_back(std::string(tag_) + ":" + event); }
    void LogEvent(const std::string& event, int levelNo) override {
        log_->push_back(std::string(tag_) + ":" + event + "/" + std::to_string(levelNo));
    }

private:
    const char* tag_;
    std::vector<std::string>* log_;
};

} // namespace

TEST(Analytics, EachPageMarkIsOneLineOfTheLocalEventLog) {
    ServicesWorld w;
    w.Frames(1);
    engine::Log::SetCapture(true);
    w.hub->SetReachedPage(PluginManager::Page::LC_page);
    w.hub->SetReachedPage("menu_page_go");
    w.hub->SetReachedPage("missions_page", 3);
    w.hub->SetReachedPage(PluginManager::Page::Menu_Page, 7);
    w.hub->SetReachedPage("bad\nname");
    std::string logged = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);

    EXPECT_EQ(statetest::ReadFile(w.state.dir + "/analytics.log"),
              "2026-12-17T20:00:00\tLC_page\n"
              "2026-12-17T20:00:00\tmenu_page_go\n"
              "2026-12-17T20:00:00\tmissions_page\tlevel_no=3\n"
              "2026-12-17T20:00:00\tMenu_Page\tlevel_no=7\n"
              "2026-12-17T20:00:00\tbad name\n");
    EXPECT_NE(logged.find("missions_page level_no=3"), std::string::npos);
    EXPECT_EQ(AnalyticsHandler_Corvel::Instance->ReachedPage, PluginManager::Page::Menu_Page);
}

TEST(Analytics, EveryProviderGetsEveryMarkInTheirOrder) {
    ServicesWorld w;
    std::vector<std::string> log;
    AnalyticsHandler_Corvel::Instance->AddProvider(std::make_unique<RecordingProvider>("first", &log));
    AnalyticsHandler_Corvel::Instance->AddProvider(std::make_unique<RecordingProvider>("second", &log));
    w.hub->SetReachedPage("pause_page");
    w.hub->SetReachedPage(PluginManager::Page::Revive_Success, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:pause_page", "second:pause_page", "first:Revive_Success/2", "second:Revive_Success/2"}));
}

TEST(Analytics, AnUnwritableLogFolderIsReportedOnceAndEventsStillReachTheGameLog) {
    LocalAnalyticsLog local("/nonexistent-folder/for/lanedash");
    engine::Log::SetCapture(true);
    local.LogEvent("menu_page");
    local.LogEvent("menu_page_go");
    std::string logged = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    size_t first = logged.find("cannot write");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(logged.find("cannot write", first + 1), std::string::npos);
    EXPECT_NE(logged.find("menu_page_go"), std::string::npos);
}
