// lanedash-server: the game's own backend. See --help, and the README's "Backend" section.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "server/LaneDashServer.h"

namespace {

constexpr const char* kTag = "Server";

const char* kHelp =
    "usage: lanedash-server (--data DIR | --database URL) [--port 8080] [--bind 127.0.0.1] [--config DIR]\n"
    "                       [--share DIR] [--public-url URL] [--threads N] [--now YYYY-MM-DDTHH:MM:SS]\n"
    "\n"
    "The game's backend: server time, the two configuration documents, the install counter,\n"
    "the daily word, the item mission, the rival scores, the pictures and the exit page.\n"
    "\n"
    "  --data DIR        folder of the scores and install counts (lanedash-server.sqlite)\n"
    "  --database URL    keep them in PostgreSQL or CockroachDB instead, shared by every server\n"
    "                    given the same URL: postgresql://USER[:PASSWORD]@HOST:PORT/DATABASE\n"
    "  --port N          port to listen on (default 8080; 0 picks a free one)\n"
    "  --bind ADDR       address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
    "  --config DIR      folder of CommonData.json and BaseData.json (default SHARE/config);\n"
    "                    edits are served at once\n"
    "  --share DIR       the shipped files: config/, words.txt, pictures/ (default server-share/\n"
    "                    beside the executable, else ../share/lanedash-server)\n"
    "  --public-url URL  the address the game reaches this server at, put into the links of\n"
    "                    the configuration (default: the host the game asked)\n"
    "  --threads N       request threads, one per open connection (default 64)\n"
    "  --now T           start the server's clock at local time T (for trying the daily word)\n"
    "  --help            this text\n"
    "\n"
    "Stops cleanly on SIGINT or SIGTERM.\n";

std::string DefaultShareDir() {
    const std::string exe = engine::Paths::ExecutableDir();
    for (const std::string& candidate : {exe + "/server-share", exe + "/../share/lanedash-server"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate + "/config", ec)) return candidate;
    }
    return exe + "/server-share";
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "lanedash-server: %s\n\n%s", problem.c_str(), kHelp);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    server::ServerOptions options;
    std::string shareDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--data") options.dataDir = value;
        else if (arg == "--database") options.database = value;
        else if (arg == "--config") options.configDir = value;
        else if (arg == "--share") shareDir = value;
        else if (arg == "--bind") options.bind = value;
        else if (arg == "--public-url") options.publicUrl = value;
        else if (arg == "--port" || arg == "--threads") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            const long max = arg == "--port" ? 65535 : 1024;
            if (value.empty() || *end != '\0' || n < (arg == "--port" ? 0 : 1) || n > max)
                return Usage(arg + " takes a number up to " + std::to_string(max));
            (arg == "--port" ? options.port : options.threads) = static_cast<int>(n);
        } else if (arg == "--now") {
            const auto start = server::ParseCivilTime(value);
            if (!start) return Usage("--now takes YYYY-MM-DDTHH:MM:SS");
            options.clock = server::ClockStartingAt(*start);
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (options.dataDir.empty() && options.database.empty()) return Usage("--data DIR or --database URL is required");
    if (!options.database.empty() && !options.database.starts_with("postgresql://") &&
        !options.database.starts_with("postgres://"))
        return Usage("--database takes a postgresql:// address");
    if (!options.publicUrl.empty()) {
        while (!options.publicUrl.empty() && options.publicUrl.back() == '/') options.publicUrl.pop_back();
        if (!options.publicUrl.starts_with("http://") && !options.publicUrl.starts_with("https://"))
            return Usage("--public-url takes an http:// or https:// address");
    }
    if (shareDir.empty()) shareDir = DefaultShareDir();
    if (options.configDir.empty()) options.configDir = shareDir + "/config";
    options.wordsFile = shareDir + "/words.txt";
    options.picturesDir = shareDir + "/pictures";

    // The signals are taken by this thread alone: the request threads inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    server::LaneDashServer app(options);
    if (!app.Start()) return 1;
    std::printf("lanedash-server: listening on http://%s:%d\n", options.bind.c_str(), app.port());
    std::fflush(stdout);

    int signalNumber = 0;
    while (app.IsRunning()) {
        const timespec wait{1, 0};
        const int got = sigtimedwait(&stopSignals, nullptr, &wait);
        if (got > 0) {
            signalNumber = got;
            break;
        }
    }
    if (signalNumber) LOGI(kTag) << "signal " << signalNumber << ": stopping";
    app.Stop();
    if (!signalNumber) LOGE(kTag) << "the listener ended by itself";
    return signalNumber ? 0 : 1;
}
