#pragma once
// lanedash-server: the game's own backend on cpp-httplib. It answers, on the paths the game
// asks by default (README, "Backend"):
//   GET  /time.php                                  the server clock, "5-1-2026#7:3:9"
//   GET  /gamedownload/config/CommonData.json       the two configuration documents, from the
//   GET  /gamedownload/config/BaseData.json         editable folder (ConfigFolder)
//   GET  /gamedownload/installcount.php?gamesid=ID  counts one install of game ID
//   POST /gamedownload/marlow/GetChallenge.php      table=ChallengeiRun: the daily word
//   POST /gamedownload/marlow/GetMissions.php       table=MissionsiRun: the item mission
//   POST /gamedownload/marlow/PostScore.php         table=useQuillmoor: stores a rival score
//   POST /gamedownload/marlow/GetCountry.php        table=useQuillmoor: the top 30 of a country
//   POST /gamedownload/marlow/GetRank.php           table=useQuillmoor: a player's place
//   POST /gamedownload/marlow/GetAround.php         table=useQuillmoor: the lines around a player
//   GET  /gamedownload/pictures/NAME                the shipped pictures (kPictures only)
//   GET  /gamedownload/exitpage/portrait.html       the exit web page (ExitPage)
//   GET  /gamedownload/exitpage/landscape.html
//
// Every form field and query value is checked (FormRules) before use; a request that breaks a
// rule gets 400 "Rejected: FIELD" and changes nothing. Bodies are capped at kMaxPayload bytes
// (413 beyond). Requests are served on a pool of threads; keep-alive connections are kept.
//
// Start() binds and serves from a thread of its own; Stop() (from any thread but a request's)
// closes the socket, lets running requests finish and joins. Both are idempotent.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "server/ServerClock.h"
#include "server/Storage.h"

namespace httplib {
class Server;
}

namespace server {

class ConfigFolder;
class DailyRecords;

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 8080;           // 0: any free port (read it back with port())
    std::string dataDir;       // where SqliteStorage keeps its file
    // A postgresql:// address: keep the data there instead (PostgresStorage), shared with any
    // other server given the same address. Empty: SQLite in dataDir.
    std::string database;
    std::string configDir;     // the configuration documents
    std::string wordsFile;     // the daily words
    std::string picturesDir;   // the shipped pictures
    // The address the game reaches this server at, put for {{server}} in the configuration
    // ("http://host:port", no trailing slash). Empty: the request's Host header when it is a
    // plain host[:port], else the bound address.
    std::string publicUrl;
    int threads = 64;          // request threads: one per open keep-alive connection
    bool logRequests = true;   // one line per request: method, path, status, milliseconds
    ServerClock clock;         // empty: the machine's local clock
};

class LaneDashServer {
public:
    static constexpr size_t kMaxPayload = 16 * 1024;
    static constexpr const char* kPictures[] = {"promo_portrait.png", "promo_landscape.png", "exit_game1.png",
                                                "exit_game2.png", "exit_game3.png"};
    static constexpr int kTopLimit = 30;
    static constexpr int kAroundLimit = 10;

    // Keeps its data in options.database, else in SqliteStorage under options.dataDir.
    explicit LaneDashServer(ServerOptions options);
    // Keeps its data in `storage` (another database).
    LaneDashServer(ServerOptions options, std::unique_ptr<Storage> storage);
    ~LaneDashServer();
    LaneDashServer(const LaneDashServer&) = delete;
    LaneDashServer& operator=(const LaneDashServer&) = delete;

    // Loads the word list and pictures, binds and starts serving. False (logged) when the
    // storage did not open or the address cannot be bound.
    bool Start();
    void Stop();
    // The bound port (after Start), also when options.port was 0.
    int port() const { return port_; }
    bool IsRunning() const;
    Storage& storage() { return *storage_; }

private:
    void Routes();
    std::string PublicBase(const std::string& hostHeader) const;

    ServerOptions options_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<ConfigFolder> config_;
    std::unique_ptr<DailyRecords> daily_;
    std::map<std::string, std::string> pictures_;  // name -> PNG bytes, read at Start
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    bool started_ = false;
    int port_ = 0;
    int listenSocket_ = -1;
};

} // namespace server
