/*
 * Runs the curl-based HTTP client against a small server in the same process, or against addresses
 * that must fail. A request is sent from the test's thread, and its reply comes back through a
 * callback or an awaited routine while the world is being framed, so each test sends and then
 * frames until a flag or count is set. Tests that need the server are built only when httplib is
 * available.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/CurlHttpClient.h"

#ifdef LANEDASH_HAVE_HTTPLIB
#include <httplib.h>
#endif

using namespace engine;

namespace {

// Frames the world until `done` or ~10 s of wall time pass (the server runs on another thread).
template <typename F> void FrameUntil(World& w, F done) {
    // 2000 rounds of 5 ms make the ten seconds, while the world's own clock runs ahead to about 33
    // s. Running out of rounds is not reported here, so callers assert their flag afterwards.
    for (int i = 0; i < 2000 && !done(); ++i) {
        w.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

#ifdef LANEDASH_HAVE_HTTPLIB
struct LocalServer {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    LocalServer() {
        server.Get("/time.php", [](const httplib::Request&, httplib::Response& res) { res.set_content("23-12-2026#04:05:06", "text/plain"); });
        server.Post("/word.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("table=" + req.get_param_value("table"), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(100000, 'x'), "text/plain"); });
        // Binding before the thread starts means the port is known by the time Url() is used. The
        // handlers are already registered by then, and the wait below keeps the constructor from
        // returning before the server runs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // stop() makes listen_after_bind return; without it join() would wait forever, and
        // destroying an unjoined thread would end the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// An empty component, needed only as an owner on which to start a coroutine.
struct Host : Component {};

TEST(CurlHttpClient, RepliesArriveOnTheMainThreadDuringAFrame) {
    LocalServer srv;
    World world;
    CurlHttpClient http;
    // Registering the client with the world is what lets Frame() deliver replies; the test itself
    // never polls the client.
    world.services().http = &http;
    std::thread::id mainId = std::this_thread::get_id(), replyId;
    HttpResponse got;
    bool done = false;
    HttpRequest req;
    req.url = srv.Url("/time.php");
    http.Send(req, [&](const HttpResponse& r) {
        replyId = std::this_thread::get_id();
        got = r;
        done = true;
    });
    FrameUntil(world, [&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_EQ(replyId, mainId);
    EXPECT_TRUE(got.ok());
    EXPECT_EQ(got.body, "23-12-2026#04:05:06");
}

TEST(CurlHttpClient, RoutinesAwaitFormPostsAndErrorStatusesKeepTheirBody) {
    LocalServer srv;
    World world;
    CurlHttpClient http;
    world.services().http = &http;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    HttpResponse post, missing, big;
    bool finished = false;
    HttpRequest bigRequest;
    bigRequest.url = srv.Url("/big");
    // The server sends 100000 bytes, so this limit must turn the reply into a failure with an
    // error text.
    bigRequest.maxBytes = 1000;
    // Built outside the routine: g++ 12 cannot keep an initializer list alive across co_await.
    std::vector<std::pair<std::string, std::string>> form{{"table", "daily words&more"}};
    // The routine uses the lambda's captures after it suspends, so the lambda is kept in a named
    // local that outlives the framing loop. A temporary would be gone by the first resume.
    auto body = [&]() -> Routine {
        post = co_await http.PostForm(srv.Url("/word.php"), form);
        missing = co_await http.Get(srv.Url("/missing"));
        big = co_await http.Fetch(bigRequest);
        finished = true;
    };
    host->StartCoroutine(body());
    FrameUntil(world, [&] { return finished; });
    ASSERT_TRUE(finished);
    // The space and the ampersand survive only if the client encodes the form value; a bare &
    // would cut it to "daily words".
    EXPECT_EQ(post.body, "table=daily words&more");
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.body, "not here");
    EXPECT_FALSE(big.ok());
    EXPECT_FALSE(big.error.empty());
}
#endif

TEST(CurlHttpClient, RefusesOtherSchemesAndReportsUnreachableHosts) {
    World world;
    CurlHttpClient http;
    world.services().http = &http;
    HttpResponse file, refused;
    // Counting completions lets the two replies arrive in either order.
    int done = 0;
    HttpRequest a;
    a.url = "file:///etc/passwd";
    http.Send(a, [&](const HttpResponse& r) { file = r, ++done; });
    HttpRequest b;
    b.url = "http://127.0.0.1:1/";  // nothing listens on port 1
    // Kept well below FrameUntil's ten seconds, so a slow failure is still reported before the
    // loop gives up.
    b.connectTimeoutSeconds = 2;
    http.Send(b, [&](const HttpResponse& r) { refused = r, ++done; });
    FrameUntil(world, [&] { return done == 2; });
    ASSERT_EQ(done, 2);
    EXPECT_FALSE(file.ok());
    EXPECT_TRUE(file.body.empty());
    // Status 0 means that no HTTP reply came at all, unlike the 404 above, which has a status and
    // a body.
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
}

} // namespace
