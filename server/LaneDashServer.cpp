/*
 * Serves the game's HTTP requests from a storage, a configuration folder, daily records and
 * pictures held in memory. The constructors set up the storage and configuration; Start() loads
 * the rest, registers the handlers through Routes(), binds the port and only then launches the
 * accept thread. Handlers run at the same time on pool threads and read the members without a
 * lock, so what Start() fills must be complete before that thread begins. A score route checks the
 * table name, then its fields, and calls the storage last. Stop() ends the accept loop and joins
 * its thread.
 */
#include "server/LaneDashServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>

#include "platform/core/Log.h"
#include "server/ConfigFolder.h"
#include "server/DailyRecords.h"
#include "server/ExitPage.h"
#include "server/FormRules.h"
#include "server/OpenStorage.h"

namespace server {

namespace {

constexpr const char* kTag = "Server";
constexpr const char* kHttpTag = "Http";
constexpr const char* kText = "text/plain; charset=utf-8";
// The value the four score routes (PostScore, GetCountry, GetRank, GetAround) require in the
// "table" field.
constexpr const char* kScoreTable = "useQuillmoor";

// When the request now being served on this thread began (set before routing).
thread_local std::chrono::steady_clock::time_point tRequestStart;
// Set before routing and cleared after logging, so a request that never reached routing is logged
// without a time instead of with the one left by an earlier request on this thread.
thread_local bool tRequestTimed = false;

// The fields of a form POST, url-encoded or multipart. A field sent twice makes the whole
// form ambiguous: `repeated` names it and the route rejects the request.
struct Form {
    std::map<std::string, std::string> fields;
    std::string repeated;

    // Both sources go into the same map, so a name sent once url-encoded and once as a multipart
    // part also counts as repeated.
    explicit Form(const httplib::Request& req) {
        for (const auto& [name, value] : req.params) Add(name, value);
        for (const auto& [name, file] : req.files) Add(name, file.content);
    }
    void Add(const std::string& name, const std::string& value) {
        // emplace keeps the first value on a duplicate, and only the first repeated name is
        // remembered for the reply.
        if (!fields.emplace(name, value).second && repeated.empty()) repeated = name;
    }
    // The pointer leads into `fields` and is valid only while this Form lives.
    const std::string* Get(const std::string& name) const {
        const auto it = fields.find(name);
        return it == fields.end() ? nullptr : &it->second;
    }
};

// A path as it may go into the log: printable ASCII only, at most 200 characters, so a crafted
// path cannot forge or break log lines.
std::string LoggablePath(const std::string& path) {
    std::string out = path.substr(0, 200);
    // Bytes of 0x80 and up are negative where char is signed and above 0x7E where it is not, so
    // one of the two tests catches them on either platform.
    for (char& c : out)
        if (c < 0x20 || c > 0x7E) c = '?';
    if (path.size() > 200) out += "...";
    return out;
}

void Reply(httplib::Response& res, int status, const std::string& body, const char* type = kText) {
    res.status = status;
    res.set_content(body, type);
}

void Reject(httplib::Response& res, const std::string& field) { Reply(res, 400, "Rejected: " + field); }

// Checks the form's "table" against `expected`; false (answered) when it is missing, wrong or
// a field came twice.
bool CheckTable(const Form& form, const char* expected, httplib::Response& res) {
    // This comes before the fields are read, since Get() would quietly return the first of two
    // conflicting values.
    if (!form.repeated.empty()) {
        Reject(res, form.repeated);
        return false;
    }
    const std::string* table = form.Get("table");
    if (!table || *table != expected) {
        Reject(res, "table");
        return false;
    }
    return true;
}

// Every string value of `doc` with {{server}} replaced by `base`.
void PutServerAddress(nlohmann::json& doc, const std::string& base) {
    // The search goes on behind the inserted text, so a `base` that itself held the mark could not
    // make the loop endless.
    static const std::string kMark = "{{server}}";
    if (doc.is_string()) {
        std::string& s = doc.get_ref<std::string&>();
        for (size_t at = s.find(kMark); at != std::string::npos; at = s.find(kMark, at + base.size()))
            s.replace(at, kMark.size(), base);
    } else if (doc.is_structured()) {
        // Iterating an object yields its values, so keys keep their text; numbers, booleans and
        // null pass through unchanged.
        for (auto& item : doc) PutServerAddress(item, base);
    }
}

bool ReadFile(const std::string& path, size_t maxBytes, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes;
    // One byte more than allowed is asked for, which shows an oversized file without a separate
    // size query: with a limit of 4194304, getting 4194305 bytes means too large. `out` is written
    // only on success, and an empty file succeeds with an empty string.
    bytes.resize(maxBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<size_t>(in.gcount());
    if (got > maxBytes) return false;
    bytes.resize(got);
    *out = std::move(bytes);
    return true;
}

} // namespace

// `options` is copied, not moved, into the second constructor: the order in which the arguments
// are evaluated is unspecified, and OpenStorage still reads from it. The connection count is a
// quarter of the threads but at least 4, so 64 threads give 16 and 8 threads give 4.
LaneDashServer::LaneDashServer(ServerOptions options)
    : LaneDashServer(options, OpenStorage(options.database, options.dataDir, std::max(4, options.threads / 4))) {}

LaneDashServer::LaneDashServer(ServerOptions options, std::unique_ptr<Storage> storage)
    : options_(std::move(options)), storage_(std::move(storage)) {
    // From here on only options_ may be used, as the parameter has been moved from. Filling in the
    // clock now lets the routes call it without a test.
    if (!options_.clock) options_.clock = SystemClock();
    config_ = std::make_unique<ConfigFolder>(options_.configDir);
}

// The accept thread uses http_ and the other members, so it has to be joined before they are
// destroyed; destroying a joinable std::thread would also end the process.
LaneDashServer::~LaneDashServer() { Stop(); }

// The accept loop can end without Stop(); its thread then sets listenEnded_, and this turns false
// although started_ still holds.
bool LaneDashServer::IsRunning() const { return started_ && !listenEnded_; }

bool LaneDashServer::Start() {
    if (started_) return true;
    // Checked before anything is loaded or bound, so a server without its data never accepts a
    // connection.
    if (!storage_ || !storage_->IsOpen()) {
        LOGE(kTag) << "no storage; not starting";
        return false;
    }
    daily_ = std::make_unique<DailyRecords>(DailyRecords::LoadWords(options_.wordsFile));
    for (const char* name : kPictures) {
        std::string bytes;
        if (ReadFile(options_.picturesDir + "/" + name, 4 * 1024 * 1024, &bytes)) pictures_[name] = std::move(bytes);
        else LOGW(kTag) << "picture " << name << " missing from " << options_.picturesDir << "; it answers 404";
    }

    http_ = std::make_unique<httplib::Server>();
    httplib::Server& svr = *http_;
    const int threads = std::max(2, options_.threads);
    // Called by httplib when listening begins, after Start() may have returned, hence the capture
    // by value. httplib takes ownership of the pool.
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    svr.set_tcp_nodelay(true);
    // SO_REUSEADDR only: httplib's default SO_REUSEPORT would let a second server bind the same
    // port and take every other connection, each with its own scores.
    // The socket is remembered to widen its queue of waiting connections after the bind.
    svr.set_socket_options([this](int sock) {
        int yes = 1;
        // Lets a restarted server bind its port while connections of the previous run are still in
        // TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    svr.set_payload_max_length(kMaxPayload);
    svr.set_read_timeout(5);
    svr.set_write_timeout(5);
    svr.set_keep_alive_max_count(1000);
    // An open connection holds a pool thread even while idle; after 5 seconds without a new
    // request the thread is free for another player.
    svr.set_keep_alive_timeout(5);
    svr.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tRequestStart = std::chrono::steady_clock::now();
        tRequestTimed = true;
        // Unhandled tells httplib to go on with normal routing; this handler only takes the time.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (options_.logRequests) {
        // The path only: queries and bodies can carry ids, and nothing personal is logged.
        svr.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            engine::LogLine line(engine::LogLevel::Info, kHttpTag);
            line << req.method << " " << LoggablePath(req.path) << " " << res.status;
            if (tRequestTimed) {
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tRequestStart).count();
                char text[32];
                std::snprintf(text, sizeof text, " %.2f ms", ms);
                line << text;
            }
            tRequestTimed = false;
        });
    }
    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Routes that refuse a request have already written their own text, such as "Rejected:
        // score", and it must survive. Only replies without a body, such as the 404 for an unknown
        // path, get a text here.
        if (!res.body.empty()) return;
        const char* text = res.status == 404 ? "Not found" : res.status == 413 ? "Payload too large" : "Bad request";
        res.set_content(text, kText);
    });
    svr.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        LOGE(kTag) << "request " << req.path << " failed inside the server";
        Reply(res, 500, "Server error");
    });
    Routes();

    // The two ways to bind report differently: the first returns the port or a negative number,
    // which is brought to 0, the second only success or failure.
    if (options_.port == 0) {
        port_ = svr.bind_to_any_port(options_.bind);
        if (port_ <= 0) port_ = 0;
    } else if (svr.bind_to_port(options_.bind, options_.port)) {
        port_ = options_.port;
    }
    if (port_ == 0) {
        LOGE(kTag) << "cannot listen on " << options_.bind << ":" << options_.port;
        http_.reset();
        return false;
    }
    // httplib listens with a queue of 5: a burst of players connecting at once overflows it and
    // their first requests are dropped. Listening again on the bound socket widens the queue.
    if (listenSocket_ >= 0 && ::listen(listenSocket_, SOMAXCONN) != 0)
        LOGW(kTag) << "the connection queue stays at its default length";
    started_ = true;
    // Must be reset before the thread starts; done afterwards, it could wipe out the true set by a
    // loop that ended at once.
    listenEnded_ = false;
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        listenEnded_ = true;
    });
    LOGI(kTag) << "listening on http://" << options_.bind << ":" << port_;
    return true;
}

void LaneDashServer::Stop() {
    if (!started_) return;
    // stop() only acts once the accept loop runs; the loop may not have begun yet.
    while (!listenEnded_ && !http_->is_running()) std::this_thread::yield();
    // Ends listen_after_bind(), which waits for the pool's threads before it returns. Called from
    // a request's own thread, the join below would therefore wait for itself.
    http_->stop();
    if (thread_.joinable()) thread_.join();
    started_ = false;
    LOGI(kTag) << "stopped";
}

std::string LaneDashServer::PublicBase(const std::string& hostHeader) const {
    if (!options_.publicUrl.empty()) return options_.publicUrl;
    static const std::regex kHost(R"(([A-Za-z0-9.-]{1,253}|\[[0-9A-Fa-f:.]{2,45}\])(:[0-9]{1,5})?)");
    if (std::regex_match(hostHeader, kHost)) return "http://" + hostHeader;
    const std::string host = options_.bind == "0.0.0.0" ? "127.0.0.1" : options_.bind;
    return "http://" + host + ":" + std::to_string(port_);
}

void LaneDashServer::Routes() {
    httplib::Server& svr = *http_;

    svr.Get("/time.php", [this](const httplib::Request&, httplib::Response& res) {
        Reply(res, 200, TimeReply(options_.clock()));
    });

    // The pattern admits just these two names, so no other file name from a request reaches the
    // folder.
    svr.Get(R"(/gamedownload/config/(CommonData|BaseData)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1].str() + ".json";
        const auto doc = config_->Document(name);
        if (!doc) {
            Reply(res, 503, "Configuration unavailable");
            return;
        }
        // The replacement works on a copy because the address can differ from request to request
        // with the Host header.
        nlohmann::json copy = *doc;
        PutServerAddress(copy, PublicBase(req.get_header_value("Host")));
        Reply(res, 200, copy.dump(2), "application/json");
    });

    svr.Get("/gamedownload/installcount.php", [this](const httplib::Request& req, httplib::Response& res) {
        // get_param_value returns only the first value, so a repeated gamesid is refused by its
        // count.
        if (req.get_param_value_count("gamesid") != 1 || !FormRules::IsIdentifier(req.get_param_value("gamesid"))) {
            Reject(res, "gamesid");
            return;
        }
        // Tests whether a count came back at all, not whether it is 0.
        if (!storage_->CountInstall(req.get_param_value("gamesid"))) {
            Reply(res, 500, "Not counted");
            return;
        }
        Reply(res, 200, "Done");
    });

    svr.Post("/gamedownload/marlow/GetChallenge.php", [this](const httplib::Request& req, httplib::Response& res) {
        // A false from CheckTable means the 400 is already written, so nothing more may be sent.
        if (CheckTable(Form(req), "ChallengeiRun", res)) Reply(res, 200, daily_->WordRecord(options_.clock()));
    });

    svr.Post("/gamedownload/marlow/GetMissions.php", [this](const httplib::Request& req, httplib::Response& res) {
        if (CheckTable(Form(req), "MissionsiRun", res)) Reply(res, 200, daily_->ItemMissionRecord(options_.clock()));
    });

    svr.Post("/gamedownload/marlow/PostScore.php", [this](const httplib::Request& req, httplib::Response& res) {
        const Form form(req);
        if (!CheckTable(form, kScoreTable, res)) return;
        // Filled field by field and handed to the storage only after the last check, so a refused
        // form leaves no partial score.
        ScorePost post;
        struct TextField {
            const char* name;
            bool (*check)(std::string_view);
            std::string* into;
        };
        // Checked in this order; the reply names the first field that is missing or breaks its
        // rule.
        const TextField texts[] = {
            {"idUser", FormRules::IsUserId, &post.idUser},
            {"name", FormRules::IsDisplayName, &post.name},
            {"avatar", FormRules::IsAvatar, &post.avatar},
            {"country", FormRules::IsCountry, &post.country},
        };
        for (const TextField& f : texts) {
            const std::string* value = form.Get(f.name);
            if (!value || !f.check(*value)) return Reject(res, f.name);
            *f.into = *value;
        }
        // The client's id of this post, the same on a retry; older clients send none.
        if (const std::string* postId = form.Get("postId")) {
            if (!FormRules::IsUserId(*postId)) return Reject(res, "postId");
            post.postId = *postId;
        }
        // The maximum is the largest 13-digit number, so it agrees with the length ParseCount
        // accepts.
        const auto score = form.Get("score") ? FormRules::ParseCount(*form.Get("score"), 9'999'999'999'999) : std::nullopt;
        if (!score) return Reject(res, "score");
        post.score = *score;
        // The game's results since its last "Done"; older clients may leave them out.
        struct CountField {
            const char* name;
            std::int64_t* into;
        };
        for (const CountField& f : {CountField{"win", &post.win}, CountField{"lose", &post.lose}, CountField{"fail", &post.fail}}) {
            const std::string* value = form.Get(f.name);
            // A missing count keeps the value ScorePost starts with, while one that is present but
            // malformed or above 1000000 rejects the whole post.
            if (!value) continue;
            const auto n = FormRules::ParseCount(*value, 1'000'000);
            if (!n) return Reject(res, f.name);
            *f.into = *n;
        }
        if (!storage_->SaveScore(post)) return Reply(res, 500, "Not saved");
        Reply(res, 200, "Done");
    });

    svr.Post("/gamedownload/marlow/GetCountry.php", [this](const httplib::Request& req, httplib::Response& res) {
        const Form form(req);
        if (!CheckTable(form, kScoreTable, res)) return;
        const std::string* country = form.Get("country");
        if (!country || !FormRules::IsCountry(*country)) return Reject(res, "country");
        int limit = kTopLimit;
        if (const std::string* text = form.Get("limit")) {
            // Values up to 1000 are accepted but lowered to kTopLimit: 5 gives 5 rows, 100 gives
            // at most 30, and 0 or 1001 is rejected.
            const auto n = FormRules::ParseCount(*text, 1000);
            if (!n || *n < 1) return Reject(res, "limit");
            limit = static_cast<int>(std::min<std::int64_t>(*n, kTopLimit));
        }
        const auto rows = storage_->TopScores(*country, limit);
        // No value means the storage failed; an empty list is a valid answer and goes out as
        // "null".
        if (!rows) return Reply(res, 500, "Not read");
        if (rows->empty()) return Reply(res, 200, "null");
        std::string body;
        for (const RivalScore& r : *rows) body += r.name + ";" + r.avatar + ";" + std::to_string(r.score) + "\n";
        Reply(res, 200, body);
    });

    // "rank;country;score;win;lose;fail", or "null" for a player with no score.
    svr.Post("/gamedownload/marlow/GetRank.php", [this](const httplib::Request& req, httplib::Response& res) {
        const Form form(req);
        if (!CheckTable(form, kScoreTable, res)) return;
        const std::string* id = form.Get("idUser");
        if (!id || !FormRules::IsUserId(*id)) return Reject(res, "idUser");
        const auto r = storage_->RankOf(*id);
        if (!r) return Reply(res, 500, "Not read");
        // Rank 0 marks a player without a score, so real places start at 1.
        if (r->rank == 0) return Reply(res, 200, "null");
        Reply(res, 200, std::to_string(r->rank) + ";" + r->country + ";" + std::to_string(r->score) + ";" +
                            std::to_string(r->win) + ";" + std::to_string(r->lose) + ";" + std::to_string(r->fail));
    });

    // "rank;name;avatar;score" lines, `radius` (1 to 10, default 3) each side of the player
    // and the player's own, best first; "null" for a player with no score.
    svr.Post("/gamedownload/marlow/GetAround.php", [this](const httplib::Request& req, httplib::Response& res) {
        const Form form(req);
        if (!CheckTable(form, kScoreTable, res)) return;
        const std::string* id = form.Get("idUser");
        if (!id || !FormRules::IsUserId(*id)) return Reject(res, "idUser");
        int radius = 3;
        if (const std::string* text = form.Get("radius")) {
            // Unlike the limit of GetCountry, a radius above kAroundLimit is rejected, not
            // lowered: 10 passes and 11 gets a 400.
            const auto n = FormRules::ParseCount(*text, kAroundLimit);
            if (!n || *n < 1) return Reject(res, "radius");
            radius = static_cast<int>(*n);
        }
        const auto rows = storage_->AroundPlayer(*id, radius);
        if (!rows) return Reply(res, 500, "Not read");
        if (rows->empty()) return Reply(res, 200, "null");
        std::string body;
        for (const RankedScore& r : *rows)
            body += std::to_string(r.rank) + ";" + r.score.name + ";" + r.score.avatar + ";" + std::to_string(r.score.score) + "\n";
        Reply(res, 200, body);
    });

    svr.Get(R"(/gamedownload/pictures/([A-Za-z0-9_.]{1,64}))", [this](const httplib::Request& req, httplib::Response& res) {
        // Looked up among the pictures loaded at Start, so the requested name never touches the
        // disk; a picture that failed to load is simply absent.
        const auto it = pictures_.find(req.matches[1].str());
        if (it == pictures_.end()) return Reply(res, 404, "No such picture");
        res.set_content(it->second, "image/png");
    });

    svr.Get(R"(/gamedownload/exitpage/(portrait|landscape)\.html)", [this](const httplib::Request& req, httplib::Response& res) {
        auto base = config_->Document("BaseData.json");
        // Stays empty when the configuration cannot be had. The page is then still sent with
        // status 200 but without games, where the configuration route answers 503.
        std::optional<nlohmann::json> copy;
        if (base) {
            copy = *base;
            PutServerAddress(*copy, PublicBase(req.get_header_value("Host")));
        }
        Reply(res, 200, ExitPageHtml(copy ? &*copy : nullptr, req.matches[1].str() == "portrait"),
              "text/html; charset=utf-8");
    });
}

} // namespace server
