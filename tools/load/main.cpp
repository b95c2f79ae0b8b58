// lanedash-load: N simulated players against one or more running lanedash-servers on this
// machine. Each player, on a thread of its own with a keep-alive connection to every server,
// posts scores (sometimes sending a post again to the other server, as a game does when a
// reply is lost), reads its place from another server than the one it posted to, and reads
// the top list and its neighbours now and then. At the end every player's place is read once
// more and checked: its best score and its count of posts must be exactly what it sent (no
// lost or doubled score), and no two players of a country may share a place. --board-rows
// first fills the run's countries with that many other players, so that places are counted
// on a board of realistic size.
//
// Reports requests per second, p50 and p99 latency by request and the errors. Bounded: at most
// 1000 players and 600 seconds, servers on the loopback address only. tools/load.sh starts a
// private PostgreSQL cluster and two servers on it, then runs this.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* kHelp =
    "usage: lanedash-load --server http://127.0.0.1:PORT [--server ...] [--players 200] [--seconds 60]\n"
    "                     [--think-ms 20] [--seed 1] [--board-rows 0] [--max-rank-p99-ms MS]\n"
    "\n"
    "Simulated players posting scores and reading places and top lists against running servers\n"
    "on this machine; prints requests/s, p50/p99 latency and errors, then checks that no score\n"
    "was lost or counted twice. Exits 0 when there was no error and every check held (and the\n"
    "rank p99 stayed under --max-rank-p99-ms when given), 1 otherwise, 2 on bad options.\n";

constexpr const char* kPost = "/gamedownload/marlow/PostScore.php";
constexpr const char* kRank = "/gamedownload/marlow/GetRank.php";
constexpr const char* kTop = "/gamedownload/marlow/GetCountry.php";
constexpr const char* kAround = "/gamedownload/marlow/GetAround.php";
constexpr int kCountries = 8;

enum Kind { kPostKind, kRetryKind, kRankKind, kTopKind, kAroundKind, kKinds };
const char* kKindNames[kKinds] = {"score post", "retried post", "rank", "top 30", "around"};

struct Server {
    std::string host;
    int port = 0;
};

struct Options {
    std::vector<Server> servers;
    int players = 200;
    int seconds = 60;
    int thinkMs = 20;
    unsigned seed = 1;
    int boardRows = 0;
    double maxRankP99 = -1;
};

// What one player did and saw; merged after the run.
struct PlayerLog {
    std::vector<double> ms[kKinds];
    long errors[kKinds] = {};
    long stale = 0;  // a place read after a post that did not show it
    std::string firstError;
    std::int64_t best = -1;
    std::int64_t posts = 0;
};

bool ParseServer(const std::string& url, Server* out) {
    static const std::regex kUrl(R"(http://(127\.0\.0\.1|localhost):([0-9]{1,5})/?)");
    std::smatch m;
    if (!std::regex_match(url, m, kUrl)) return false;
    out->host = "127.0.0.1";
    out->port = std::atoi(m[2].str().c_str());
    return out->port > 0 && out->port < 65536;
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

class Player {
public:
    Player(const Options& o, int index, const std::string& run, PlayerLog* log)
        : o_(o), index_(index), log_(log), rng_(o.seed * 7919u + static_cast<unsigned>(index)) {
        id_ = "load-" + run + "-" + std::to_string(index);
        country_ = CountryOf(run, index);
        for (const Server& s : o.servers) {
            auto c = std::make_unique<httplib::Client>(s.host, s.port);
            c->set_keep_alive(true);
            c->set_tcp_nodelay(true);
            c->set_connection_timeout(5);
            c->set_read_timeout(10);
            clients_.push_back(std::move(c));
        }
    }

    static std::string CountryOf(const std::string& run, int index) { return "L" + run + "-" + std::to_string(index % kCountries); }

    void Play(Clock::time_point end) {
        for (int turn = 0; Clock::now() < end; ++turn) {
            const size_t postTo = static_cast<size_t>(index_ + turn) % clients_.size();
            const size_t readFrom = (postTo + 1) % clients_.size();
            const std::int64_t score = std::uniform_int_distribution<std::int64_t>(0, 1'000'000)(rng_);
            const std::string postId = "p" + std::to_string(turn);
            const httplib::Params post = {{"table", "useQuillmoor"}, {"idUser", id_},         {"name", "Runner " + std::to_string(index_)},
                                          {"avatar", "Null"},        {"country", country_},   {"score", std::to_string(score)},
                                          {"win", "1"},              {"lose", "0"},           {"fail", "0"},
                                          {"postId", postId}};
            if (Call(kPostKind, postTo, kPost, post) != "Done") continue;
            log_->best = std::max(log_->best, score);
            ++log_->posts;
            if (turn % 5 == 0 && Call(kRetryKind, readFrom, kPost, post) != "Done") continue;
            const std::string rank = Call(kRankKind, readFrom, kRank, {{"table", "useQuillmoor"}, {"idUser", id_}});
            if (!rank.empty() && !ShowsOwnPosts(rank)) ++log_->stale;
            if (turn % 4 == 0) Call(kTopKind, postTo, kTop, {{"table", "useQuillmoor"}, {"limit", "30"}, {"country", country_}});
            if (turn % 4 == 2) Call(kAroundKind, readFrom, kAround, {{"table", "useQuillmoor"}, {"idUser", id_}, {"radius", "3"}});
            if (o_.thinkMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o_.thinkMs));
        }
    }

    // The final check: "rank;country;best;posts;..." must hold exactly what this player sent.
    bool Check(std::int64_t* rank, std::string* problem) {
        const std::string reply = Call(kRankKind, 0, kRank, {{"table", "useQuillmoor"}, {"idUser", id_}});
        if (log_->posts == 0) return reply == "null" || (*problem = id_ + ": a score nobody posted: " + reply, false);
        if (!ShowsOwnPosts(reply)) {
            *problem = id_ + ": sent best " + std::to_string(log_->best) + " in " + std::to_string(log_->posts) +
                       " posts, stored " + reply;
            return false;
        }
        *rank = std::atoll(reply.c_str());
        return true;
    }

private:
    bool ShowsOwnPosts(const std::string& reply) const {
        const std::string expected = ";" + country_ + ";" + std::to_string(log_->best) + ";" + std::to_string(log_->posts) + ";0;0";
        return reply.size() > expected.size() && reply.compare(reply.size() - expected.size(), expected.size(), expected) == 0 &&
               reply.find(';') == reply.size() - expected.size();
    }

    // The body of a 200 reply; "" (counted as an error) for anything else.
    std::string Call(Kind kind, size_t server, const char* path, const httplib::Params& form) {
        const auto start = Clock::now();
        auto res = clients_[server]->Post(path, form);
        log_->ms[kind].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (res && res->status == 200) return res->body;
        ++log_->errors[kind];
        if (log_->firstError.empty())
            log_->firstError = std::string(path) + ": " + (res ? "status " + std::to_string(res->status) : httplib::to_string(res.error()));
        return "";
    }

    const Options& o_;
    int index_;
    PlayerLog* log_;
    std::mt19937 rng_;
    std::string id_, country_;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

// Posts `boardRows` players spread over the run's countries, 32 at a time, before the run.
bool FillBoards(const Options& o, const std::string& run) {
    std::printf("lanedash-load: filling the boards with %d players\n", o.boardRows);
    std::fflush(stdout);
    const auto start = Clock::now();
    std::atomic<int> next{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t) {
        threads.emplace_back([&, t] {
            const Server& s = o.servers[static_cast<size_t>(t) % o.servers.size()];
            httplib::Client c(s.host, s.port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            std::mt19937 rng(o.seed + static_cast<unsigned>(t));
            for (int j = next++; j < o.boardRows; j = next++) {
                const std::string score = std::to_string(std::uniform_int_distribution<int>(0, 1'000'000)(rng));
                auto res = c.Post(kPost, httplib::Params{{"table", "useQuillmoor"}, {"idUser", "board-" + run + "-" + std::to_string(j)},
                                                         {"name", "Rival"}, {"avatar", "Null"},
                                                         {"country", Player::CountryOf(run, j)}, {"score", score}});
                if (!res || res->status != 200) ++failed;
            }
        });
    }
    for (auto& t : threads) t.join();
    std::printf("lanedash-load: boards filled in %.1f s, %d posts failed\n",
                std::chrono::duration<double>(Clock::now() - start).count(), failed.load());
    return failed == 0;
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "lanedash-load: %s\n\n%s", problem.c_str(), kHelp);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        const std::string value = argv[++i];
        const long n = std::strtol(value.c_str(), nullptr, 10);
        if (arg == "--server") {
            Server s;
            if (!ParseServer(value, &s)) return Usage("--server takes http://127.0.0.1:PORT (this machine only)");
            o.servers.push_back(s);
        } else if (arg == "--players") {
            if (n < 1 || n > 1000) return Usage("--players takes 1 to 1000");
            o.players = static_cast<int>(n);
        } else if (arg == "--seconds") {
            if (n < 1 || n > 600) return Usage("--seconds takes 1 to 600");
            o.seconds = static_cast<int>(n);
        } else if (arg == "--think-ms") {
            if (n < 0 || n > 10000) return Usage("--think-ms takes 0 to 10000");
            o.thinkMs = static_cast<int>(n);
        } else if (arg == "--board-rows") {
            if (n < 0 || n > 1'000'000) return Usage("--board-rows takes 0 to 1000000");
            o.boardRows = static_cast<int>(n);
        } else if (arg == "--seed") {
            o.seed = static_cast<unsigned>(n);
        } else if (arg == "--max-rank-p99-ms") {
            o.maxRankP99 = std::strtod(value.c_str(), nullptr);
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (o.servers.empty()) return Usage("at least one --server is needed");

    // Players of this run have ids and countries of their own, so an earlier run's rows in the
    // same database change none of the checks.
    const std::string run = std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 100000000);
    std::vector<PlayerLog> logs(static_cast<size_t>(o.players));
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < o.players; ++i) players.push_back(std::make_unique<Player>(o, i, run, &logs[static_cast<size_t>(i)]));

    if (o.boardRows > 0 && !FillBoards(o, run)) return 1;
    std::printf("lanedash-load: %d players, %d s, %zu servers, run %s\n", o.players, o.seconds, o.servers.size(), run.c_str());
    std::fflush(stdout);
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(o.seconds);
    {
        std::vector<std::thread> threads;
        for (auto& p : players) threads.emplace_back([&p, end] { p->Play(end); });
        for (auto& t : threads) t.join();
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all[kKinds];
    long errors[kKinds] = {}, stale = 0, total = 0, totalErrors = 0;
    std::string firstError;
    for (PlayerLog& l : logs) {
        for (int k = 0; k < kKinds; ++k) {
            all[k].insert(all[k].end(), l.ms[k].begin(), l.ms[k].end());
            errors[k] += l.errors[k];
        }
        stale += l.stale;
        if (firstError.empty()) firstError = l.firstError;
    }
    std::printf("%-13s %10s %10s %9s %9s %7s\n", "request", "count", "per s", "p50 ms", "p99 ms", "errors");
    double rankP99 = 0;
    for (int k = 0; k < kKinds; ++k) {
        const double p50 = Percentile(all[k], 0.50), p99 = Percentile(all[k], 0.99);
        if (k == kRankKind) rankP99 = p99;
        total += static_cast<long>(all[k].size());
        totalErrors += errors[k];
        std::printf("%-13s %10zu %10.0f %9.2f %9.2f %7ld\n", kKindNames[k], all[k].size(), all[k].size() / elapsed, p50, p99,
                    errors[k]);
    }
    std::printf("%-13s %10ld %10.0f %29ld\n", "all", total, total / elapsed, totalErrors);
    if (!firstError.empty()) std::printf("first error: %s\n", firstError.c_str());
    if (stale) std::printf("places read after a post that did not show it yet: %ld\n", stale);

    // Every player exactly as sent, and each country's places without a repeat.
    long wrong = 0;
    std::map<std::string, std::vector<std::int64_t>> places;
    for (int i = 0; i < o.players; ++i) {
        std::int64_t rank = 0;
        std::string problem;
        if (!players[static_cast<size_t>(i)]->Check(&rank, &problem)) {
            if (wrong++ < 5) std::printf("check: %s\n", problem.c_str());
        } else if (rank > 0) {
            places[Player::CountryOf(run, i)].push_back(rank);
        }
    }
    for (auto& [country, ranks] : places) {
        std::sort(ranks.begin(), ranks.end());
        if (std::adjacent_find(ranks.begin(), ranks.end()) != ranks.end() || ranks.front() < 1) {
            std::printf("check: two players of %s share a place (a lost or doubled row)\n", country.c_str());
            ++wrong;
        }
    }
    std::printf("check: %d players, %ld wrong; %s\n", o.players, wrong, wrong ? "FAILED" : "every score as sent");
    bool ok = totalErrors == 0 && stale == 0 && wrong == 0;
    if (o.maxRankP99 > 0 && rankP99 >= o.maxRankP99) {
        std::printf("rank p99 %.2f ms is not under %.2f ms\n", rankP99, o.maxRankP99);
        ok = false;
    }
    return ok ? 0 : 1;
}
