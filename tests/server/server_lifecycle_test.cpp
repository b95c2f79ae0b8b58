/*
 * Drives a running server from outside and checks how it reloads its configuration documents,
 * builds links, stops and reads its command line. Most tests go through ServerFixture, whose
 * private folder lets them edit or remove a document while the server runs. Log capture belongs to
 * the whole process, so a test turns it on just before the step it watches, takes the text and
 * turns it off again. The last two tests start the built executable as a child process and judge
 * it by its output and exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "server_fixture.h"

using servertest::ServerFixture;
namespace fs = std::filesystem;

namespace {

// Saves `text` as the document and moves its file time on, as an editor's later save does
// (a quick rewrite can land in the same clock tick as the one before).
void Save(const std::string& path, const std::string& text) {
    // The old time has to be read before the write replaces it, and asking a missing file for its
    // time would throw.
    const bool existed = fs::exists(path);
    const auto before = existed ? fs::last_write_time(path) : fs::file_time_type::clock::now();
    // The unnamed stream closes at the end of this statement, so no late flush can overwrite the
    // time set next.
    std::ofstream(path, std::ios::trunc) << text;
    // Counts from the old time, not the present one: a file stamped T becomes T+2 and then T+4,
    // however quickly the saves follow each other.
    fs::last_write_time(path, before + std::chrono::seconds(2));
}

// Parses without exceptions, so replies such as "<status 503>" come back as -1 instead of ending
// the test.
double AdToAdDelay(ServerFixture& f) {
    const auto doc = nlohmann::json::parse(f.Get("/gamedownload/config/BaseData.json"), nullptr, false);
    return doc.is_object() ? doc["AdsDelay"]["AdToAdDelay"].get<double>() : -1;
}

} // namespace

TEST(ServerConfigReload, AnEditIsServedAtTheNextRequestAndABrokenOneKeepsTheLastGoodCopy) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    const std::string path = f.dir + "/config/BaseData.json";
    EXPECT_EQ(AdToAdDelay(f), 30);

    // The last argument lets the parser skip comments in the shipped document; dump() then writes
    // it back without them.
    auto doc = nlohmann::json::parse(std::ifstream(path), nullptr, true, true);
    doc["AdsDelay"]["AdToAdDelay"] = 12;
    Save(path, doc.dump(2));
    EXPECT_EQ(AdToAdDelay(f), 12);

    engine::Log::SetCapture(true);
    // The stray word stands on the fourth line of this text, which is the line number the log must
    // name. The 5 above it must not be served.
    Save(path, "{\n  \"AdsDelay\": {\n    \"AdToAdDelay\": 5,\n  oops\n}\n");
    EXPECT_EQ(AdToAdDelay(f), 12);
    EXPECT_EQ(AdToAdDelay(f), 12);  // the same broken copy is not read again
    fs::remove(path);
    EXPECT_EQ(AdToAdDelay(f), 12);
    // Taken after all three requests, so a repeated report from any of them would be in the text.
    const std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_NE(log.find("BaseData.json:4: not valid JSON"), std::string::npos) << log;
    // Searches again from one past the first hit; a second hit means the same broken copy was
    // reported twice.
    EXPECT_EQ(log.find("not valid JSON", log.find("not valid JSON") + 1), std::string::npos) << "reported once:\n" << log;

    // `doc` still holds the good document from before the broken save, so only the delay changes.
    // The file is gone by now, so Save stamps it from the present time, which can be earlier than
    // the broken copy's stamp.
    doc["AdsDelay"]["AdToAdDelay"] = 7;
    Save(path, "// comments are allowed in the folder\n" + doc.dump(2));
    EXPECT_EQ(AdToAdDelay(f), 7);
    // The other document was never touched.
    EXPECT_TRUE(nlohmann::json::parse(f.Get("/gamedownload/config/CommonData.json"), nullptr, false).is_object());
}

TEST(ServerConfigReload, ADocumentNeverReadIsUnavailableUntilItArrives) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
    };
    // The array is valid JSON, yet it must be refused like the HTML because the document has to be
    // an object.
    const Case cases[] = {{"missing", nullptr}, {"not JSON", "<html>oops</html>"}, {"not an object", "[1, 2]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerFixture f;
        const std::string path = f.dir + "/config/BaseData.json";
        // Removed before Start(), so the server has no earlier good copy to fall back on.
        fs::remove(path);
        if (c.text) std::ofstream(path) << c.text;
        ASSERT_TRUE(f.Start());
        EXPECT_EQ(f.Get("/gamedownload/config/BaseData.json"), "<status 503>");
        Save(path, "{\"AdsDelay\": {\"AdToAdDelay\": 3}}");
        EXPECT_EQ(AdToAdDelay(f), 3);
    }
}

TEST(ServerConfigReload, ThePublicAddressOptionGoesIntoTheLinks) {
    ServerFixture f;
    f.options.publicUrl = "https://games.example:8443";
    ASSERT_TRUE(f.Start());
    const auto common = nlohmann::json::parse(f.Get("/gamedownload/config/CommonData.json"));
    EXPECT_EQ(common["ExitPage"]["Portrait_Link"], "https://games.example:8443/gamedownload/exitpage/portrait.html");
    // Without it, the host the game asked, when it is a plain host name.
    ServerFixture g;
    ASSERT_TRUE(g.Start());
    // The explicit Host header replaces the one the client would send, and its port must survive
    // into the link.
    auto res = g.client->Get("/gamedownload/config/CommonData.json", {{"Host", "lan-box.local:8080"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(nlohmann::json::parse(res->body)["ExitPage"]["Portrait_Link"], "http://lan-box.local:8080/gamedownload/exitpage/portrait.html");
    // A quote and a slash cannot be part of a plain host name, so the link falls back to the
    // server's own loopback address and port.
    res = g.client->Get("/gamedownload/config/CommonData.json", {{"Host", "evil.example/\"><x"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(nlohmann::json::parse(res->body)["ExitPage"]["Portrait_Link"], g.Base() + "/gamedownload/exitpage/portrait.html");
}

TEST(ServerStop, StopClosesThePortAndASecondStopDoesNothing) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    EXPECT_NE(f.Get("/time.php"), "<no reply>");
    f.server->Stop();
    EXPECT_FALSE(f.server->IsRunning());
    httplib::Client after("127.0.0.1", f.server->port());
    after.set_connection_timeout(2);
    EXPECT_FALSE(after.Get("/time.php"));
    // The fixture's destructor still destroys the server after this, so stopping has to be
    // repeatable.
    f.server->Stop();
}

// No request comes between start and stop, so Stop() may arrive while the server is still
// settling; a failure here would show as a hang.
TEST(ServerStop, StoppingRightAfterStartingReturns) {
    ServerFixture f;
    for (int i = 0; i < 20; ++i) {
        // Port 0 takes a free port each round, while the data folder is the same one reopened. `f`
        // must outlive `s`, because the clock in its options reads the fixture.
        server::LaneDashServer s(f.options);
        ASSERT_TRUE(s.Start());
        s.Stop();
    }
}

TEST(ServerStop, APortInUseIsReportedAndNotServed) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    ServerFixture g;
    // Only the port is shared; `g` has its own folders, so nothing else can make its start fail.
    g.options.port = f.server->port();
    engine::Log::SetCapture(true);
    EXPECT_FALSE(g.Start());
    const std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_NE(log.find("cannot listen on"), std::string::npos) << log;
}

// The executable as the README starts it: it prints where it listens, serves, and ends with
// status 0 on SIGTERM and on SIGINT.
TEST(ServerStop, TheExecutableStopsCleanlyOnSigtermAndSigint) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const std::string data = engine::Paths::MakeTempDir("lanedash-server-exe");
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(LANEDASH_SERVER_EXE, LANEDASH_SERVER_EXE, "--port", "0", "--data", data.c_str(), "--share",
                  servertest::kShareDir.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and buffered output
            // copied from the test process.
            _exit(127);
        }
        // While the parent holds a write end, read() would never see the end of the pipe if the
        // child died before printing a full line.
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const std::string mark = "listening on http://127.0.0.1:";
        const size_t at = line.find(mark);
        if (at == std::string::npos) {
            // FAIL() leaves the test at once, so the child is killed and reaped first.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            FAIL() << "no listening line: " << line;
        }
        // stoi stops at the first character that is not a digit, so text after the port does no
        // harm.
        const int port = std::stoi(line.substr(at + mark.size()));
        httplib::Client client("127.0.0.1", port);
        auto res = client.Get("/time.php");
        ASSERT_TRUE(res);
        EXPECT_EQ(std::count(res->body.begin(), res->body.end(), '#'), 1) << res->body;
        ASSERT_EQ(kill(pid, sig), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Tells a normal exit from death by the signal itself, which would mean that the
        // executable did not handle it.
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::exists(data + "/lanedash-server.sqlite"));
        fs::remove_all(data);
    }
}

TEST(ServerCommandLine, HelpAndBadOptions) {
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    // Port 70000 is past 65535, 80a has a letter after its digits, and month 13 does not exist.
    // Each bad line must also end the program, since a server that kept running would leave the
    // read loop below waiting.
    const Case cases[] = {
        {"--help", 0, "usage: lanedash-server"},
        {"", 2, "--data DIR or --database URL is required"},
        {"--database mysql://h/db", 2, "--database takes a postgresql:// address"},
        {"--database /tmp/x", 2, "--database takes a postgresql:// address"},
        {"--data /tmp/x --port 70000", 2, "--port takes a number"},
        {"--data /tmp/x --port 80a", 2, "--port takes a number"},
        {"--data /tmp/x --now 2026-13-01T00:00:00", 2, "--now takes"},
        {"--data /tmp/x --public-url ftp://x", 2, "--public-url takes"},
        {"--data /tmp/x --frobnicate 1", 2, "unknown option --frobnicate"},
        {"--data", 2, "--data needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The shell splits the arguments, and 2>&1 joins both streams so a message is found on
        // either.
        const std::string command = std::string(LANEDASH_SERVER_EXE) + " " + c.args + " 2>&1";
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string text;
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) text.append(buffer, n);
        const int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}
