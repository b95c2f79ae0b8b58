/*
 * Runs the service start-up frame by frame and checks how it gets from the connectivity probe to
 * the game. Without a connection the device clock is used and the scenes go straight on; with one,
 * the server's time, the BaseData document and the install count are asked for, and an update
 * question can hold everything up. Replies are scripted by address and looked up at the moment a
 * request is sent, so a test must script them before the frame that asks. The last test swaps the
 * scripted client for a real one talking to a local server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/KeyValueStore.h"
#include "platform/net/CurlHttpClient.h"
#include "services/AlertDialogPopup.h"
#include "services/InternetHandler.h"
#include "services/services_world.h"

#ifdef LANEDASH_HAVE_HTTPLIB
#include <httplib.h>
#endif

using servicestest::ScriptedHttpClient;
using servicestest::ServicesWorld;

namespace {

// The scenes the start-up passes through, recording which were built.
void RegisterScenes(ServicesWorld& w, std::vector<std::string>* built) {
    // LoadingScene is replaced by a recorder that builds nothing, so the start-up ends there. The
    // scene functions keep the pointer, so the vector must exist whenever a scene is built.
    engine::World& world = w.world();
    world.RegisterScene("LoadingScene", [built](engine::World&) { built->push_back("LoadingScene"); });
    // Wrap the menu-advert scene to see it pass.
    world.RegisterScene("BaseScene", [built](engine::World& sw) {
        // The name is noted before the real builder runs, so the recorded order holds whatever
        // that builder sets off. Without the call to the builder the start-up would stop in this
        // scene.
        built->push_back("BaseScene");
        BuildBaseScene(sw);
    });
}

// Must equal the time at which the test world's default clock stands, because the tests use it as
// the expected fall-back to the device clock.
const engine::DateTime kDeviceNow{2026, 12, 17, 20, 0, 0};

} // namespace

TEST(Startup, OfflineItGoesOnWithTheDeviceClockThroughTheMenuAdvertSceneToTheGame) {
    ServicesWorld w;
    std::vector<std::string> built;
    RegisterScenes(w, &built);
    w.Frames(10);
    EXPECT_FALSE(w.hub->isInternetAvailable);
    EXPECT_TRUE(w.hub->IsStartupDone());
    EXPECT_EQ(built, (std::vector<std::string>{"BaseScene", "LoadingScene"}));
    EXPECT_EQ(w.world().activeScene(), "LoadingScene");
    // The services outlive the scene changes.
    EXPECT_EQ(PluginManager::Instance, w.hub);
    EXPECT_NE(w.world().Find("ServiceOverlay"), nullptr);
    EXPECT_EQ(w.hub->CurrentDateTime(), kDeviceNow);
    // Offline, the local snapshot is loaded (and written when there was none).
    EXPECT_TRUE(std::filesystem::exists(w.state.GameDataPath()));
}

TEST(Startup, TheConnectivityProbeTimesOutAfterTenSecondsOfFrameTime) {
    ServicesWorld w(true);  // the probe's address has no scripted reply: it never answers
    // 9.9 s is 594 frames and the later 0.3 s adds 18, so the two groups of checks stand at 9.9 s
    // and 10.2 s, on either side of the ten-second limit.
    w.Seconds(9.9f);
    ASSERT_NE(InternetHandler::Instance, nullptr);
    EXPECT_FALSE(InternetHandler::Instance->failed);
    EXPECT_FALSE(w.hub->IsStartupDone());
    w.Seconds(0.3f);
    EXPECT_TRUE(InternetHandler::Instance->failed);
    EXPECT_FALSE(w.hub->isInternetAvailable);
    EXPECT_TRUE(w.hub->IsStartupDone());
    // The probe is the sole request: with no connection established, neither the configuration
    // documents nor the server time are asked for.
    EXPECT_EQ(w.http.asked, (std::vector<std::string>{ServiceSettings::Shared().connectivityProbeUrl}));
}

TEST(Startup, AnErrorStatusFromTheProbeMeansOffline) {
    ServicesWorld w(true);
    engine::HttpResponse portal;
    portal.status = 503;
    // Scripted by hand and run with Frames, because StartOnline would overwrite this entry with a
    // 200 reply.
    w.http.replies[ServiceSettings::Shared().connectivityProbeUrl] = portal;
    w.Frames(5);
    EXPECT_FALSE(w.hub->isInternetAvailable);
    // An answer did arrive, so the handler does not count the probe as failed; it is the 503
    // status that makes the hub offline.
    EXPECT_FALSE(InternetHandler::Instance->failed);
}

TEST(Startup, ServerTimeRepliesAndTheirFallBack) {
    struct Case {
        const char* name;
        engine::HttpResponse reply;
        engine::DateTime expected;
    };
    const std::string url = "http://time.test/time.php";
    // The server writes day-month-year#hour:minute:second without leading zeros, so
    // "5-1-2026#7:3:9" is 5 January 2026, 07:03:09. A reply that cannot be read, or that names a
    // day such as 31 February, gives the device's time instead.
    for (const Case& c : {Case{"well formed", ScriptedHttpClient::Ok("5-1-2026#7:3:9"), {2026, 1, 5, 7, 3, 9}},
                          Case{"malformed", ScriptedHttpClient::Ok("<html>busy</html>"), kDeviceNow},
                          Case{"impossible date", ScriptedHttpClient::Ok("31-2-2026#7:3:9"), kDeviceNow},
                          Case{"transport error", ScriptedHttpClient::TransportError(), kDeviceNow}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld w(true);
        // Set anew for each case, after the world is built and before the start-up, because the
        // world's destructor clears this shared address.
        GameConstants_Corvel::DATE_TIME_URL = url;
        w.http.replies[url] = c.reply;
        w.StartOnline();
        ASSERT_TRUE(w.hub->isInternetAvailable);
        EXPECT_EQ(w.hub->currentDateTime, c.expected);
        // The hub's clock runs on from the moment it was taken.
        w.Seconds(3);
        // currentDateTime is the moment as it was taken, while CurrentDateTime() adds the time
        // passed since. At most 185 frames have run, a little over 3 s, and the fraction does not
        // show.
        EXPECT_EQ(w.hub->CurrentDateTime(), c.expected.AddSeconds(3));
    }
}

TEST(Startup, ASlowServerTimeIsNotMovedOnByTheWaitForIt) {
    ServicesWorld w(true);
    const std::string url = "http://time.test/time.php";
    GameConstants_Corvel::DATE_TIME_URL = url;
    w.http.replies[url] = ScriptedHttpClient::Ok("17-12-2026#9:5:0");
    // The reply is held back for 300 polls. StartOnline's 5 frames and the 330 below leave about
    // half a second after it arrives.
    w.http.lateBy[url] = 300;  // five seconds of frames
    w.StartOnline();
    w.Seconds(5.5f);
    engine::DateTime server{2026, 12, 17, 9, 5, 0};
    ASSERT_EQ(w.hub->currentDateTime, server);
    // The clock must start when the reply arrives. Counted from the request it would already be
    // about five seconds ahead and miss this one-second limit.
    EXPECT_LE(w.hub->CurrentDateTime(), server.AddSeconds(1));
}

TEST(Startup, TheUpdateQuestionComesOnlyForAnotherReleasedVersion) {
    struct Case {
        const char* released;
        bool asks;
    };
    // The released version is compared as text with the running 0.1.0, so a suffix or even a
    // trailing space makes it another version. An empty entry asks nothing.
    for (const Case& c : {Case{"0.1.0", false}, Case{"0.2.0", true}, Case{"0.1.0-RC", true}, Case{"0.1.0 ", true}, Case{"", false}}) {
        SCOPED_TRACE(c.released);
        ServicesWorld w(true);
        std::vector<std::string> built;
        RegisterScenes(w, &built);
        w.ServeBaseData(std::string(R"({"version": {"armv7": ")") + c.released + R"("}})");
        w.StartOnline();
        AlertDialogPopup* dialog = w.overlay()->dialog;
        EXPECT_EQ(dialog->IsOpen(), c.asks);
        // An open question holds the start-up back, so being done is exactly the opposite of
        // asking.
        EXPECT_EQ(w.hub->IsStartupDone(), !c.asks);
        if (!c.asks) continue;
        EXPECT_EQ(w.bridge()->nativeDialogType, NativeDialogType::UPDATEPOPUP);
        // No store can be opened on this platform: "Update" goes on like "Cancel".
        dialog->yesButton->Press();
        w.Frames(3);
        EXPECT_TRUE(w.hub->IsStartupDone());
        EXPECT_EQ(w.bridge()->nativeDialogType, NativeDialogType::NONE);
    }
}

TEST(Startup, ReturningFromTheStoreDuringTheUpdateQuestionContinues) {
    ServicesWorld w(true);
    // With an opener that reports success the store counts as opened, so pressing "Update" leaves
    // the start-up waiting rather than going on at once as in the test above.
    engine::Application::SetUrlOpener([](const std::string&) { return true; });
    w.ServeBaseData(R"({"version": {"armv7": "9.9"}})");
    w.StartOnline();
    w.overlay()->dialog->yesButton->Press();
    w.Frames(2);
    EXPECT_FALSE(w.hub->IsStartupDone());
    // Pause and resume stand for the player leaving for the store and coming back; it is after
    // this pair that the start-up finishes.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    w.Frames(2);
    EXPECT_TRUE(w.hub->IsStartupDone());
    // The opener is shared by the whole process and the world's destructor does not reset it, so
    // it must be removed here or later tests would find a store that opens.
    engine::Application::SetUrlOpener({});
}

TEST(Startup, TheInstallIsCountedOnceWhenTheServerTakesIt) {
    struct Case {
        const char* name;
        engine::HttpResponse reply;
        bool counted;
    };
    for (const Case& c : {Case{"taken", ScriptedHttpClient::Ok("ok"), true}, Case{"refused", ScriptedHttpClient::TransportError(), false}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld w(true);
        // Has to follow the world's construction, which resets the shared settings, and come
        // before the start-up that sends the count.
        ServiceSettings::Shared().trackServer = "http://count.test/";
        const std::string url = "http://count.test/gamedownload/installcount.php?gamesid=com.lanedash.game";
        w.http.replies[url] = c.reply;
        w.StartOnline();
        w.Frames(3);
        // One request in both cases: a refused count is not tried again during the same run.
        EXPECT_EQ(std::count(w.http.asked.begin(), w.http.asked.end(), url), 1);
        // The mark is stored when the server took the count; after a refusal it stays absent, so
        // the store never claims a count that was not made.
        EXPECT_EQ(w.state.store->GetString("CountIncreasedOnInstall", ""), c.counted ? "Increased" : "");
    }
}

#ifdef LANEDASH_HAVE_HTTPLIB
TEST(Startup, AgainstARealServerTheProbeAndTheServerClockAnswer) {
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.Get("/time.php", [](const httplib::Request&, httplib::Response& res) { res.set_content("17-12-2026#9:5:0\n", "text/plain"); });
    // Binding to a free port before the thread starts avoids clashes and makes the port number
    // known for the addresses below.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    {
        // The inner scope ends the world and its client before the server is stopped.
        ServicesWorld w;
        engine::CurlHttpClient curl;
        w.world().services().http = &curl;
        // This world was built offline, so the probe's address is set on the handler directly,
        // before the first frame sends it.
        InternetHandler::Instance->probeUrl = base + "/";
        GameConstants_Corvel::DATE_TIME_URL = base + "/time.php";
        // Frames of no length: the replies come at their own pace, and no time-out runs meanwhile.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The loop below ends on this time or at the deadline, so a missing reply becomes a failed
        // check instead of a hang.
        engine::DateTime expected{2026, 12, 17, 9, 5, 0};
        while (std::chrono::steady_clock::now() < deadline && w.hub->currentDateTime != expected) w.world().Frame(0);
        EXPECT_TRUE(w.hub->isInternetAvailable);
        EXPECT_EQ(w.hub->currentDateTime, expected);
        // Queued calls run while the client still exists. The client is declared after the world
        // and so destroyed before it, which is why the next line gives the world its own client
        // back.
        MainThread::Drain();
        w.world().services().http = &w.state.http;
    }
    // Stopping the server lets the listening call return, without which the join would wait
    // forever. The checks above are EXPECTs because an early return would destroy a running thread
    // and end the program.
    server.stop();
    thread.join();
}
#endif
