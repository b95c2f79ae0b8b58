// Requests per second of lanedash-server on loopback with 32 clients at once, each on its own
// keep-alive connection: the time endpoint (no storage), a score post (one SQLite upsert) and
// the top-30 fetch (one indexed read). Counts are bounded: a fixed number of requests per client.
#ifdef LANEDASH_HAVE_SERVER
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Paths.h"
#include "server/LaneDashServer.h"

namespace {

constexpr int kClients = 32;
// Iterations are per thread, so one run sends 32 * 400 = 12800 requests.
constexpr int kRequestsPerClient = 400;

// One server for every run of these benchmarks, with 300 players in one country already.
server::LaneDashServer& SharedServer() {
    // Initialisation of a local static runs once even when all client threads arrive together; the
    // others wait until the server is started and seeded.
    static std::unique_ptr<server::LaneDashServer> s = [] {
        server::ServerOptions o;
        o.port = 0;
        o.dataDir = engine::Paths::MakeTempDir("lanedash-server-bench");
        o.configDir = std::string(LANEDASH_SOURCE_DIR) + "/server/config";
        o.wordsFile = std::string(LANEDASH_SOURCE_DIR) + "/server/words.txt";
        o.logRequests = false;
        // Each client holds its connection open, so the 40 threads outnumber the 32 connections by
        // eight.
        o.threads = kClients + 8;
        auto p = std::make_unique<server::LaneDashServer>(o);
        p->Start();
        // Seeds go straight into storage, not over HTTP. The scores run from 1000 to 3093 in steps
        // of 7, so no two players tie.
        for (int i = 0; i < 300; ++i)
            p->storage().SaveScore({"seed-" + std::to_string(i), "Runner", "Null", "US", 1000 + i * 7, 0, 0, 0, ""});
        return p;
    }();
    return *s;
}

httplib::Client MakeClient() {
    // The first call also starts the server, so clients must be made before the timed loop.
    httplib::Client c("127.0.0.1", SharedServer().port());
    c.set_keep_alive(true);
    // Small requests go out at once instead of waiting to be merged with later data.
    c.set_tcp_nodelay(true);
    return c;
}

void Finish(benchmark::State& state, int failures) {
    // Each thread reports its own 400 iterations; the library sums them and divides by the elapsed
    // time, so 12800 requests in 2 s show as 6400.
    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failures"] = benchmark::Counter(failures, benchmark::Counter::kDefaults);
}

void BM_ServerTime(benchmark::State& state) {
    httplib::Client c = MakeClient();
    int failures = 0;
    for (auto _ : state) {
        auto res = c.Get("/time.php");
        // A failed connection gives an empty result, which must be tested before the status is
        // read.
        if (!res || res->status != 200) ++failures;
    }
    Finish(state, failures);
}
// Wall time is used because a client spends much of each request waiting, which CPU time would
// miss.
BENCHMARK(BM_ServerTime)->Threads(kClients)->Iterations(kRequestsPerClient)->UseRealTime();

void BM_ServerPostScore(benchmark::State& state) {
    // Shared by all threads and never reset, so every client of every run posts under its own id.
    static std::atomic<int> nextPlayer{0};
    httplib::Client c = MakeClient();
    const std::string id = "bench-" + std::to_string(nextPlayer++);
    int failures = 0, score = 0;
    for (auto _ : state) {
        httplib::Params form{{"table", "useQuillmoor"}, {"idUser", id}, {"name", "Bench"}, {"avatar", "Null"},
                             {"score", std::to_string(score += 3)}, {"country", "FR"}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}};
        auto res = c.Post("/gamedownload/marlow/PostScore.php", form);
        // Success is judged by the reply text, not by the status.
        if (!res || res->body != "Done") ++failures;
    }
    Finish(state, failures);
}
BENCHMARK(BM_ServerPostScore)->Threads(kClients)->Iterations(kRequestsPerClient)->UseRealTime();

void BM_ServerTopScores(benchmark::State& state) {
    httplib::Client c = MakeClient();
    // Asks for the country of the seeded players; the posting benchmark writes under FR, so its
    // rows do not add to this one.
    const httplib::Params form{{"table", "useQuillmoor"}, {"limit", "30"}, {"country", "US"}};
    int failures = 0;
    for (auto _ : state) {
        auto res = c.Post("/gamedownload/marlow/GetCountry.php", form);
        if (!res || res->status != 200) ++failures;
    }
    Finish(state, failures);
}
BENCHMARK(BM_ServerTopScores)->Threads(kClients)->Iterations(kRequestsPerClient)->UseRealTime();

} // namespace
#endif
