// A world nobody gave back ends runs on its own null ones: code reaches every service without
// checking for a missing one, and each null back end fails the way a device without that
// service would.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/HttpClient.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/NullHttpClient.h"
#include "platform/core/NullKeyValueStore.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
struct Host : Component {};
} // namespace

TEST(NullBackEnds, AFreshWorldServesEveryCallHeadless) {
    World world;
    PlatformServices& s = world.services();
    ASSERT_NE(s.store, nullptr);
    ASSERT_NE(s.clock, nullptr);
    ASSERT_NE(s.http, nullptr);
    ASSERT_NE(s.audio, nullptr);
    ASSERT_NE(s.renderer, nullptr);

    EXPECT_FALSE(s.audio->Available());
    // With no audio available the call still returns, and 0 is the answer for a sound that never
    // started.
    EXPECT_EQ(s.audio->PlayEffect("audioCoin"), 0);
    s.audio->PlayMusic("musicCity");
    EXPECT_EQ(s.audio->CurrentMusic(), "");
    DateTime now = s.clock->Now();
    // The time itself cannot be predicted, so only its being a real calendar date and time is
    // checked.
    EXPECT_TRUE(DateTime::IsValid(now.year, now.month, now.day, now.hour, now.minute, now.second));
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);  // polls the network and renders: nothing to do
}

TEST(NullBackEnds, TheNetworkFailsEveryRequestOnTheNextPollAsOffline) {
    World world;
    auto* host = world.CreateObject("probe")->AddComponent<Host>();
    bool calledBack = false;
    HttpResponse viaCallback;
    // The response arrives by reference and is copied out, so the checks further down do not
    // depend on how long the client keeps it.
    world.services().http->Send(HttpRequest{}, [&](const HttpResponse& r) {
        calledBack = true;
        viaCallback = r;
    });
    HttpResponse viaRoutine;
    bool resumed = false;
    // State goes in as parameters, which a coroutine copies into its frame; captures would stay in
    // the lambda object and be reached through it.
    auto fetch = [](World* w, HttpResponse* out, bool* resumed) -> Routine {
        *out = co_await w->services().http->Get("https://example.invalid/ping");
        *resumed = true;
    };
    host->StartCoroutine(fetch(&world, &viaRoutine, &resumed));
    EXPECT_FALSE(calledBack);  // never inside Send: always on the main thread, a frame later
    EXPECT_FALSE(resumed);
    // Two frames leave room for the poll that fails the requests and for the routine to be resumed
    // after it.
    world.Frame(kFrame);
    world.Frame(kFrame);
    ASSERT_TRUE(calledBack);
    ASSERT_TRUE(resumed);
    for (const HttpResponse* r : {&viaCallback, &viaRoutine}) {
        EXPECT_FALSE(r->ok());
        // No reply ever came, so there is no HTTP status to report and the error text carries the
        // reason.
        EXPECT_EQ(r->status, 0);
        EXPECT_EQ(r->error, "offline");
    }
}

TEST(NullBackEnds, NullHttpClientInstalledByHandFailsLikeTheDefault) {
    World world;
    NullHttpClient http;
    // Send goes to the client directly, yet it is the world's frame that polls it, so the client
    // must be installed here for the callback to fire.
    world.services().http = &http;
    bool failed = false;
    http.Send(HttpRequest{}, [&](const HttpResponse& r) { failed = !r.ok() && r.error == "offline"; });
    EXPECT_FALSE(failed);
    world.Frame(kFrame);
    EXPECT_TRUE(failed);
}

TEST(NullBackEnds, TheStoreKeepsNothingAndEveryReadGivesTheFallback) {
    NullKeyValueStore store;
    store.SetInt("coins", 250);
    store.SetString("name", "Runner");
    // Save reports success although nothing is kept, so callers take no error path merely for
    // running without storage.
    EXPECT_TRUE(store.Save());
    struct Case {
        const char* key;
        int intFallback;
        const char* textFallback;
    };
    // Two keys were written above and one never was; they must look alike, and 7 coming back for
    // coins shows that the 250 was dropped.
    const Case cases[] = {{"coins", 7, "seven"}, {"name", -1, ""}, {"never-written", 0, "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_EQ(store.TypeOf(c.key), KeyValueStore::EntryType::None);
        EXPECT_EQ(store.GetInt(c.key, c.intFallback), c.intFallback);
        EXPECT_EQ(store.GetString(c.key, c.textFallback), c.textFallback);
    }
    EXPECT_TRUE(store.Keys().empty());
}
