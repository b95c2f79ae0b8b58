// The start-up and the game server's requests against a real loopback server that misbehaves
// as told: late, hung, a reset connection, an error status with a page, a body that is not
// the expected JSON, "null". Replies arrive at their own pace (frames of no length while
// waiting for them); time-outs are driven by stepping frame time.
#include <gtest/gtest.h>

#ifdef LANEDASH_HAVE_HTTPLIB
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "services/GameServerClient.h"
#include "services/InternetHandler.h"
#include "services/TrackInstallsHandler.h"
#include "platform/core/DeviceId.h"
#include "services/AlertDialogPopup.h"
#include "services/services_world.h"

using servicestest::ServicesWorld;

namespace {

// What one path of the fault server does.
struct Fault {
    enum Kind { Ok, Status, Hang, Reset } kind = Ok;
    std::string body;
    int status = 200;
};

class FaultServer {
public:
    FaultServer() {
        server_.set_tcp_nodelay(true);
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Fault f;
            {
                std::unique_lock lock(mutex_);
                ++hits_[req.path];
                for (const auto& [k, v] : req.params) forms_[req.path][k] = v;
                auto it = faults_.find(req.path);
                f = it == faults_.end() ? Fault{Fault::Status, "not here", 404} : it->second;
                if (f.kind == Fault::Hang) {
                    // Held until the test lets go (at the latest when the server stops).
                    released_.wait(lock, [this] { return release_; });
                    f = Fault{Fault::Ok, "late", 200};
                }
            }
            if (f.kind == Fault::Reset) {
                // Headers, then the connection drops mid-body.
                res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            }
            res.status = f.status;
            res.set_content(f.body, "text/plain");
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        Set("/time.php", {Fault::Ok, "5-1-2026#7:3:9"});
    }
    ~FaultServer() { Stop(); }

    void Stop() {
        Release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    void Set(const std::string& path, Fault f) {
        std::lock_guard lock(mutex_);
        faults_[path] = std::move(f);
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    std::map<std::string, std::string> Form(const std::string& path) {
        std::lock_guard lock(mutex_);
        return forms_[path];
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::map<std::string, std::string>> forms_;
};

// The real web client with its own transport time-outs pushed far out, so the only time-outs
// left are the game's, counted in the frame time the test steps. With curl's ten wall-clock
// seconds in place, a hung request raced a loaded machine: curl could give up before the
// test had stepped the game's ten seconds.
class FrameTimedCurl : public engine::HttpClient {
public:
    void Send(const engine::HttpRequest& request, std::function<void(const engine::HttpResponse&)> onDone) override {
        engine::HttpRequest patient = request;
        patient.connectTimeoutSeconds = patient.totalTimeoutSeconds = kTransportTimeOut;
        curl_.Send(patient, std::move(onDone));
    }
    void Poll() override { curl_.Poll(); }
    size_t InFlight() const override { return curl_.InFlight(); }

private:
    static constexpr float kTransportTimeOut = 120;
    engine::CurlHttpClient curl_;
};

// A services world on the real web client, pointed at the fault server.
struct OnlineWorld {
    explicit OnlineWorld(FaultServer& server) : server(server), w(true, ServicesWorld::Seams::Desktop, server.base()) {
        w.world().services().http = &curl;
    }
    ~OnlineWorld() {
        // A hung request holds a web worker until the server lets go; let go before the client
        // waits for its workers.
        server.Release();
        MainThread::Drain();
        w.world().services().http = &w.state.http;
    }
    // Frames of no length until `done` holds (replies come at the server's pace); false after
    // ten seconds of waiting.
    template <typename Pred> bool PumpUntil(Pred done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            w.world().Frame(0);
            std::this_thread::yield();
        }
        return true;
    }
    // Frames of no length until only the hung request is still waiting for its reply: every
    // other one has been answered and handed to the game, so stepping frame time afterwards
    // times out the hung one alone.
    bool PumpUntilOnlyTheHungOneIsLeft(FaultServer& s, const std::string& hungPath) {
        return PumpUntil([&] { return s.Hits(hungPath) > 0 && curl.InFlight() == 1; });
    }
    FaultServer& server;
    ServicesWorld w;
    FrameTimedCurl curl;
};

const char* kGoodBase = R"({"version": {"armv7": "0.1.0"}, "AdsDelay": {"AdToAdDelay": 12}})";

} // namespace

TEST(StartupAgainstAFaultyServer, EveryFaultOfTheConfigurationStillReachesTheMenu) {
    struct Case {
        const char* name;
        Fault base;
        const char* source;  // where the game's document came from
        float adToAdDelay;   // the pacing in use afterwards
    };
    for (const Case& c : {Case{"served", {Fault::Ok, kGoodBase}, "server", 12},
                          Case{"not JSON", {Fault::Ok, "{\"version\": "}, "none", 0},
                          Case{"null", {Fault::Ok, "null"}, "none", 0},
                          Case{"an error page", {Fault::Status, "<html>Internal error</html>", 500}, "none", 0},
                          Case{"reset mid-reply", {Fault::Reset}, "packaged", 30},
                          Case{"hung", {Fault::Hang}, "packaged", 30}}) {
        SCOPED_TRACE(c.name);
        FaultServer server;
        server.Set("/gamedownload/config/CommonData.json", {Fault::Ok, R"({"MoreGames": "com.lanedash.other"})"});
        server.Set("/gamedownload/config/BaseData.json", c.base);
        OnlineWorld o(server);
        if (c.base.kind == Fault::Hang) {
            ASSERT_TRUE(o.PumpUntilOnlyTheHungOneIsLeft(server, "/gamedownload/config/BaseData.json"));
            o.w.Seconds(9.5f);
            EXPECT_FALSE(o.w.hub->IsStartupDone()) << "gave up before its ten seconds";
            o.w.Seconds(1);
        }
        // The server clock is asked beside the documents and may answer after the menu is
        // reached: wait for every reply, not just the start-up's (the hung one never comes).
        const size_t abandoned = c.base.kind == Fault::Hang ? 1 : 0;
        ASSERT_TRUE(o.PumpUntil([&] { return o.w.hub->IsStartupDone() && o.curl.InFlight() == abandoned; }));
        EXPECT_TRUE(o.w.hub->isInternetAvailable);
        EXPECT_STREQ(ServerDataHandler::ConfigSourceName(), c.source);
        ASSERT_NE(ServerDataHandler::Base(), nullptr);
        EXPECT_FLOAT_EQ(ServerDataHandler::Base()->AdsDelay.AdToAdDelay, c.adToAdDelay);
        // The other document came through whatever happened to this one.
        ASSERT_NE(ServerDataHandler::Common(), nullptr);
        EXPECT_EQ(ServerDataHandler::Common()->MoreGames, "com.lanedash.other");
        EXPECT_TRUE(o.w.hub->isServerClock);
        EXPECT_EQ(o.w.hub->currentDateTime, (engine::DateTime{2026, 1, 5, 7, 3, 9}));
        server.Stop();
    }
}

TEST(StartupAgainstAFaultyServer, AServerKilledAfterTheProbeStillReachesTheMenuOnThePackagedCopies) {
    FaultServer server;
    server.Set("/gamedownload/config/BaseData.json", {Fault::Ok, R"({"version": {"armv7": "7.0"}})"});
    OnlineWorld o(server);
    ASSERT_TRUE(o.PumpUntil([&] { return o.w.hub->isInternetAvailable; }));
    server.Stop();
    ASSERT_TRUE(o.PumpUntil([&] { return o.w.hub->IsStartupDone(); }));
    EXPECT_STREQ(ServerDataHandler::ConfigSourceName(), "packaged");
    // The packaged release is this one: no update question.
    EXPECT_FALSE(o.w.overlay()->dialog->IsOpen());
}

TEST(StartupAgainstAFaultyServer, AChangedReleaseAsksToUpdateAndTheAnswerGoesOn) {
    FaultServer server;
    server.Set("/gamedownload/config/BaseData.json", {Fault::Ok, R"({"version": {"armv7": "0.2.0"}})"});
    OnlineWorld o(server);
    ASSERT_TRUE(o.PumpUntil([&] { return o.w.overlay()->dialog->IsOpen(); }));
    EXPECT_FALSE(o.w.hub->IsStartupDone());
    o.w.overlay()->dialog->noButton->Press();
    // The answer goes through the main-thread queue, which runs on frame time.
    o.w.Frames(3);
    ASSERT_TRUE(o.PumpUntil([&] { return o.w.hub->IsStartupDone(); }));
}

TEST(StartupAgainstAFaultyServer, AHungServerClockGivesUpInTenSecondsAndTheDeviceClockStandsIn) {
    FaultServer server;
    server.Set("/probe", {Fault::Ok, "hello"});
    server.Set("/time.php", {Fault::Hang});
    OnlineWorld o(server);
    InternetHandler::Instance->probeUrl = server.base() + "/probe";
    ASSERT_TRUE(o.PumpUntilOnlyTheHungOneIsLeft(server, "/time.php"));
    o.w.Seconds(9.5f);
    EXPECT_FALSE(o.w.hub->IsStartupDone() && o.w.hub->isServerClock);
    o.w.Seconds(1);
    EXPECT_FALSE(o.w.hub->isServerClock);
    EXPECT_EQ(o.w.hub->currentDateTime.Date(), (engine::DateTime{2026, 12, 17, 0, 0, 0}));
    server.Stop();
}

TEST(StartupAgainstAFaultyServer, TheInstallIsCountedOnceAcrossLaunches) {
    FaultServer server;
    const std::string path = "/gamedownload/installcount.php";
    server.Set(path, {Fault::Ok, "1"});
    OnlineWorld o(server);
    ASSERT_TRUE(o.PumpUntil([&] { return o.w.state.store->GetString("CountIncreasedOnInstall", "") == "Increased"; }));
    // The next launch finds the key and asks nothing.
    auto* installs = o.w.hub->GetComponent<TrackInstallsHandler>();
    installs->StartCounting();
    for (int i = 0; i < 20; ++i) o.w.world().Frame(0);
    EXPECT_EQ(server.Hits(path), 1);
    EXPECT_EQ(server.Form(path)["gamesid"], "com.lanedash.game");
}

TEST(GameServerRequests, RepliesAreCheckedAndAHungOneTimesOut) {
    struct Case {
        const char* name;
        Fault reply;
        bool accepted;
    };
    const std::string path = "/gamedownload/marlow/GetChallenge.php";
    for (const Case& c : {Case{"a word", {Fault::Ok, "7;2026;DASH;coins;50,100\n"}, true},
                          Case{"null", {Fault::Ok, "null"}, false},
                          Case{"four fields", {Fault::Ok, "7;DASH;coins;50,100"}, false},
                          Case{"an error page", {Fault::Status, "<b>oops</b>", 500}, false},
                          Case{"reset", {Fault::Reset}, false},
                          Case{"hung", {Fault::Hang}, false}}) {
        SCOPED_TRACE(c.name);
        FaultServer server;
        server.Set(path, c.reply);
        OnlineWorld o(server);
        ASSERT_TRUE(o.PumpUntil([&] { return o.w.hub->IsStartupDone(); }));
        bool answered = false;
        std::optional<WordRecord> word;
        GameServerClient::Instance->FetchWord([&](std::optional<WordRecord> r) {
            answered = true;
            word = std::move(r);
        });
        if (c.reply.kind == Fault::Hang) {
            ASSERT_TRUE(o.PumpUntilOnlyTheHungOneIsLeft(server, path));
            o.w.Seconds(9.5f);
            EXPECT_FALSE(answered);
            o.w.Seconds(1);
        }
        ASSERT_TRUE(o.PumpUntil([&] { return answered; }));
        EXPECT_EQ(word.has_value(), c.accepted);
        EXPECT_EQ(server.Form(path)["table"], "ChallengeiRun");
        if (word) EXPECT_EQ(word->word, "DASH");
        server.Stop();
    }
}

TEST(GameServerRequests, TheRivalServiceKnowsThePlayerByTheInstallationsOwnId) {
    FaultServer server;
    server.Set("/gamedownload/marlow/PostScore.php", {Fault::Ok, "Done\n"});
    server.Set("/gamedownload/marlow/GetCountry.php", {Fault::Ok, "Ann;Null;900\nBob;https://a.test/b.png;500\nbroken line\nCid;Null;800\n"});
    OnlineWorld o(server);
    ASSERT_TRUE(o.PumpUntil([&] { return o.w.hub->IsStartupDone(); }));
    int posts = 0;
    bool done = false;
    for (int i = 0; i < 2; ++i)
        GameServerClient::Instance->PostScore("Runner", "Null", 640, 1, 0, 0, [&](bool ok) {
            ++posts;
            done = ok;
        });
    ASSERT_TRUE(o.PumpUntil([&] { return posts == 2; }));
    EXPECT_TRUE(done);
    auto form = server.Form("/gamedownload/marlow/PostScore.php");
    EXPECT_EQ(form["idUser"], GameServerClient::RivalId());
    EXPECT_NE(form["idUser"], engine::DeviceId::Get(o.w.state.dir));
    EXPECT_EQ(form["idUser"].size(), 32u);
    EXPECT_EQ(form["score"], "640");
    EXPECT_EQ(form["country"], "Null");

    std::vector<RivalEntry> rivals;
    bool got = false;
    GameServerClient::Instance->FetchRivals(600, [&](std::vector<RivalEntry> r) {
        rivals = std::move(r);
        got = true;
    });
    ASSERT_TRUE(o.PumpUntil([&] { return got; }));
    // Bob is below the player's best; reading stops at the broken line.
    ASSERT_EQ(rivals.size(), 1u);
    EXPECT_EQ(rivals[0].name, "Ann");
}
#endif
