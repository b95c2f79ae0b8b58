/*
 * Loads service settings from JSON and checks the parsed fields together with what the loader
 * wrote to the log. Log capture has to be switched on before the load, since a warning is how a
 * rejected entry makes itself known. A rejected entry leaves the built-in value in place, and good
 * entries beside it are still taken.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "services/ServiceSettings.h"

namespace {

// Captures the log for as long as the object lives. The destructor switches capture off again,
// also when a test leaves its scope early, so it cannot leak into the next test.
struct Captured {
    Captured() { engine::Log::SetCapture(true); }
    ~Captured() { engine::Log::SetCapture(false); }
    std::string Take() { return engine::Log::TakeCaptured(); }
};

} // namespace

TEST(ServiceSettings, TheShippedFileLoadsCleanly) {
    Captured log;
    ServiceSettings s = ServiceSettings::Load(engine::Paths::DefaultContentDir() + "/settings.json");
    EXPECT_EQ(log.Take(), "");
    EXPECT_EQ(s.productName, "Lane Dash");
    EXPECT_EQ(s.nextScene, "LoadingScene");
    EXPECT_FALSE(s.notificationTexts.empty());
    EXPECT_EQ(s.Sdk("adjust", "environment"), "Production");
    EXPECT_EQ(s.StoreWebLink(), "https://play.google.com/store/apps/details?id=com.lanedash.game");
}

TEST(ServiceSettings, BrokenEntriesKeepTheirBuiltInValueAndAreNamed) {
    struct Case {
        const char* name;
        const char* text;
        const char* logged;  // part of the warning
    };
    // Default-constructed settings hold the built-in values, so the expectations below need no
    // second copy of them.
    const ServiceSettings defaults;
    for (const Case& c : {Case{"not JSON", "{ \"productName\": ", "line 1"}, Case{"not an object", "[1, 2]", "one JSON object"},
                          Case{"wrong type", "{\"productName\": 7, \"nextScene\": \"Elsewhere\"}", "\"productName\" should be a text"},
                          Case{"bad texts", "{\"notificationTexts\": [\"a\", 3]}", "notificationTexts"},
                          Case{"bad sdk", "{\"sdk\": {\"admob\": 5}}", "sdk \"admob\""}}) {
        SCOPED_TRACE(c.name);
        Captured log;
        ServiceSettings s = ServiceSettings::FromText(c.text, "test.json");
        std::string logged = log.Take();
        EXPECT_NE(logged.find("test.json"), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        EXPECT_EQ(s.productName, defaults.productName);
        EXPECT_EQ(s.notificationTexts, defaults.notificationTexts);
    }
    // The good entries of a partly broken file are still read.
    EXPECT_EQ(ServiceSettings::FromText("{\"productName\": 7, \"nextScene\": \"Elsewhere\"}", "t").nextScene, "Elsewhere");
}

TEST(ServiceSettings, IdentifiersAreNeverLogged) {
    Captured log;
    // The number given for productName draws a warning, as the test above shows, so the loader
    // does log something while the key stands in the same text.
    ServiceSettings s = ServiceSettings::FromText("{\"sdk\": {\"flurry\": {\"APIKey\": \"SECRET-123\", \"bad\": 4}}, \"productName\": 1}", "t");
    EXPECT_EQ(s.Sdk("flurry", "APIKey"), "SECRET-123");
    EXPECT_EQ(log.Take().find("SECRET-123"), std::string::npos);
}
