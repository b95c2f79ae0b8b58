/*
 * Checks what each analytics service receives when the hub marks a page. RecordedWorld starts a
 * world, then builds the service hub again on the same game object with recorders, so one
 * SetReachedPage call runs through the handlers into a single shared log. Sharing that log lets a
 * test compare the order between services as well as the text of each call. Later tests put in a
 * service that throws, remove one, or use one that has not started, and the last two check the
 * desktop record, which writes calls as JSON lines.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/desktop/RecordingAnalytics.h"
#include "services/AdjustAnalytics_Corvel.h"
#include "services/AnalyticsHandler_Corvel.h"
#include "services/GameAnalytics_Handler_Corvel.h"
#include "services/LumoAnalyticsHandler_Corvel.h"
#include "services/recording_sdk.h"
#include "services/services_world.h"

using servicestest::RecordingSdk;
using servicestest::ServicesWorld;

namespace {

// Each name serves twice: as the key under which the hub looks for a provider, and as the prefix
// of that recorder's log entries.
const char* kServices[] = {"firebase", "facebook", "lumo", "gameanalytics", "flurry", "adjust", "tenjin"};

// Every service recorded into one log; Adjust knows a token for "LC_page" only.
struct RecordedWorld {
    // Declared before the world so that it is destroyed after it: the recorders inside the world
    // hold this vector's address.
    std::vector<std::string> log;
    ServicesWorld w{false, ServicesWorld::Seams::Null};
    RecordedWorld() {
        ServiceSettings::Shared().sdk["adjustEvents"] = {{"LC_page", "ab12cd"}, {"missions_page", ""}};
        ServiceSeams seams;
        for (const char* s : kServices) seams.analytics[s] = std::make_unique<RecordingSdk>(s, &log);
        BuildServiceHub(w.world(), w.hub->gameObject(), std::move(seams));
        // The Adjust handler read its tokens as it woke, before the test's row was set.
        AdjustAnalytics_Corvel::Instance->eventsKeys = {{"LC_page", "ab12cd"}};
        // Tests compare the whole log, so nothing may be recorded during this frame.
        w.Frames(1);
    }
};

// Throws out of every Send, so a mark gets past it only if the calling side catches. Its name is
// what the logged failure is searched for.
class ThrowingSdk : public engine::AnalyticsProvider {
public:
    const char* name() const override { return "throwing"; }
    void Send(const std::string&, const std::string&, const Parameters&) override { throw std::runtime_error("sdk down"); }
};

} // namespace

TEST(Analytics, EachServiceTranslatesAMarkItsOwnWayInTheFixedOrder) {
    struct Case {
        const char* name;
        // A function rather than plain arguments, because the cases use different forms of
        // SetReachedPage: a Page value or a string, with or without a level.
        std::function<void(PluginManager*)> mark;
        std::vector<std::string> sent;
    };
    // The level shows the differences best. For missions_page with 3, firebase files the number
    // under level_no, facebook and lumo use the page name as the key, gameanalytics sends it as
    // value, and flurry and tenjin send it as text, shown in quotes. Adjust replaces the name with
    // its token and is left out when it has none.
    const Case cases[] = {
        {"a page value by its member name; Adjust sends its token",
         [](PluginManager* h) { h->SetReachedPage(PluginManager::Page::LC_page); },
         {"firebase:logEvent LC_page", "facebook:logAppEvent LC_page valueToSum=1", "lumo:customEvent LC_page",
          "gameanalytics:designEvent LC_page", "flurry:logEvent LC_page", "adjust:trackEvent ab12cd", "tenjin:sendEvent LC_page"}},
        {"a name without an Adjust row reaches the other six",
         [](PluginManager* h) { h->SetReachedPage("menu_page_go"); },
         {"firebase:logEvent menu_page_go", "facebook:logAppEvent menu_page_go valueToSum=1", "lumo:customEvent menu_page_go",
          "gameanalytics:designEvent menu_page_go", "flurry:logEvent menu_page_go", "tenjin:sendEvent menu_page_go"}},
        {"with a level; an empty Adjust token is no row",
         [](PluginManager* h) { h->SetReachedPage("missions_page", 3); },
         {"firebase:logEvent missions_page level_no=3", "facebook:logAppEvent missions_page valueToSum=1 missions_page=3",
          "lumo:customEvent missions_page missions_page=3", "gameanalytics:designEvent missions_page value=3",
          "flurry:logEvent missions_page missions_page='3'", "tenjin:sendEvent missions_page value='3'"}},
        {"with a level and an Adjust row",
         [](PluginManager* h) { h->SetReachedPage(PluginManager::Page::LC_page, 4); },
         {"firebase:logEvent LC_page level_no=4", "facebook:logAppEvent LC_page valueToSum=1 LC_page=4", "lumo:customEvent LC_page LC_page=4",
          "gameanalytics:designEvent LC_page value=4", "flurry:logEvent LC_page LC_page='4'", "adjust:trackEvent ab12cd level='4'",
          "tenjin:sendEvent LC_page value='4'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since the log is never cleared and is compared as a whole.
        RecordedWorld r;
        c.mark(r.w.hub);
        EXPECT_EQ(r.log, c.sent);
    }
}

TEST(Analytics, AMissingOrFailingServiceDoesNotStopTheOthers) {
    RecordedWorld r;
    // Takes the place of the lumo recorder, so lumo can no longer appear in the log.
    r.w.hub->gameObject()->GetComponent<LumoAnalyticsHandler_Corvel>()->Attach(std::make_unique<ThrowingSdk>());
    r.w.hub->gameObject()->RemoveComponent(r.w.hub->gameObject()->GetComponent<GameAnalytics_Handler_Corvel>());
    r.w.Frames(1);
    engine::Log::SetCapture(true);
    r.w.hub->SetReachedPage("pause_page");
    std::string logged = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    // Four of the seven remain: lumo throws, gameanalytics is removed and Adjust has no token for
    // pause_page. Flurry and tenjin come after the failing service, so their entries prove the
    // round went on.
    EXPECT_EQ(r.log, (std::vector<std::string>{"firebase:logEvent pause_page", "facebook:logAppEvent pause_page valueToSum=1",
                                               "flurry:logEvent pause_page", "tenjin:sendEvent pause_page"}));
    EXPECT_NE(logged.find("throwing failed on \"pause_page\": sdk down"), std::string::npos);
}

TEST(Analytics, AppEventsWaitForTheSocialSdkToStart) {
    std::vector<std::string> log;
    ServicesWorld w(false, ServicesWorld::Seams::Null);
    ServiceSeams seams;
    // Built with false, this recorder stands for an SDK that has not started. No other service is
    // given this log, so its staying empty speaks for facebook alone.
    seams.analytics["facebook"] = std::make_unique<RecordingSdk>("facebook", &log, false);
    BuildServiceHub(w.world(), w.hub->gameObject(), std::move(seams));
    w.Frames(1);
    w.hub->SetReachedPage("menu_page");
    EXPECT_TRUE(log.empty());
}

TEST(Analytics, TheDesktopRecordIsOneJsonLinePerServiceCall) {
    ServicesWorld w;
    w.Frames(1);
    w.hub->SetReachedPage("missions_page", 3);
    // The line break has to be escaped in the file. Written raw, it would split the record in two
    // for getline, and parse would throw on the halves.
    w.hub->SetReachedPage("bad\nname");
    std::string text = statetest::ReadFile(w.state.dir + "/analytics.jsonl");
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Adjust has no token for either name in the shipped settings: six services, twice.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"provider":"firebase","call":"logEvent","name":"missions_page","parameters":{"level_no":3}})"));
    EXPECT_EQ(lines[4]["provider"], "flurry");
    EXPECT_EQ(lines[4]["parameters"]["missions_page"], "3");
    EXPECT_EQ(lines[5]["provider"], "tenjin");
    EXPECT_EQ(lines[11]["name"], "bad\nname");
}

TEST(Analytics, AnUnwritableRecordFolderIsReportedOnceAndCallsStillReachTheGameLog) {
    AnalyticsRecord record("/nonexistent-folder/for/lanedash");
    engine::Log::SetCapture(true);
    // The log level is shared by the whole process, so it is put back before other tests run.
    engine::LogLevel before = engine::Log::GetLevel();
    engine::Log::SetLevel(engine::LogLevel::Debug);
    record.Write("firebase", "logEvent", "menu_page", {});
    record.Write("firebase", "logEvent", "menu_page_go", {});
    engine::Log::SetLevel(before);
    std::string logged = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    size_t first = logged.find("cannot write");
    // Must stop the test here: npos + 1 wraps to 0, and the next search would start from the
    // beginning.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(logged.find("cannot write", first + 1), std::string::npos);
    // The second name is searched for because it cannot match the first call's text, so finding it
    // shows that a call after the reported failure is still logged.
    EXPECT_NE(logged.find("menu_page_go"), std::string::npos);
}
