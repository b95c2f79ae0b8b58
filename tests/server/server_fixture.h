#pragma once
// A real lanedash-server on a free loopback port, in a fresh temporary folder: its own copy of
// the shipped configuration documents (so a test can edit them), the shipped word list and
// pictures, a SQLite file of its own, and a clock the test sets by hand.
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Paths.h"
#include "server/LaneDashServer.h"

namespace servertest {

inline const std::string kSourceServerDir = std::string(LANEDASH_SOURCE_DIR) + "/server";
inline const std::string kShareDir = LANEDASH_SERVER_SHARE;

struct ServerFixture {
    explicit ServerFixture(const std::string& wordsFile = kSourceServerDir + "/words.txt")
        : dir(engine::Paths::MakeTempDir("lanedash-server-test")) {
        std::filesystem::copy(kSourceServerDir + "/config", dir + "/config");
        options.port = 0;
        options.dataDir = dir + "/data";
        options.configDir = dir + "/config";
        options.wordsFile = wordsFile;
        options.picturesDir = kShareDir + "/pictures";
        options.clock = [this] {
            std::lock_guard lock(clockMutex);
            return now;
        };
    }
    ~ServerFixture() {
        client.reset();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts the server with `options` as the test left them.
    bool Start() {
        server = std::make_unique<server::LaneDashServer>(options);
        if (!server->Start()) return false;
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_connection_timeout(5);
        client->set_read_timeout(5);
        return true;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server->port()); }

    void SetNow(const server::CivilTime& t) {
        std::lock_guard lock(clockMutex);
        now = t;
    }

    // The body of a GET, or "<status N>" / "<no reply>" for anything but 200.
    std::string Get(const std::string& path) {
        auto res = client->Get(path.c_str());
        if (!res) return "<no reply>";
        if (res->status != 200) return "<status " + std::to_string(res->status) + ">";
        return res->body;
    }
    httplib::Result Post(const std::string& path, const httplib::Params& form) { return client->Post(path.c_str(), form); }
    std::string PostBody(const std::string& path, const httplib::Params& form) {
        auto res = Post(path, form);
        if (!res) return "<no reply>";
        if (res->status != 200) return "<status " + std::to_string(res->status) + ">";
        return res->body;
    }

    std::string dir;
    server::ServerOptions options;
    std::mutex clockMutex;
    server::CivilTime now{2026, 1, 5, 7, 3, 9};
    std::unique_ptr<server::LaneDashServer> server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace servertest
