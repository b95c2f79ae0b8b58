// lanedash: the game in a window, the headless runner, and the support commands.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/desktop/DesktopAdvertSeams.h"
#include "app/Headless.h"
#include "app/StateCommands.h"
#include "app/desktop/DesktopLinks.h"
#include "app/WindowRunner.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "run/AutoPlayer.h"
#include "state/Modules.h"
#if LANEDASH_TOOL_SCENES
#include "scenes/ToolScenes.h"
#endif

namespace {

// Goes to stdout for --help and to stderr before exit code 2 for a bad option, so help can be
// piped on its own. The text is kept by hand: an option added to the loop in RunWindowGame needs
// its line here too.
void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: lanedash [options]                 play in a window\n"
        "       lanedash --headless [options]      run without a window (see --headless --help)\n"
        "       lanedash state [--data-dir DIR] [--now T]\n"
        "       lanedash prefs list|get KEY|set KEY VALUE [--int] [--raw] [--data-dir DIR]\n"
        "options:\n"
        "  --data-dir DIR              save folder (default $XDG_DATA_HOME/lanedash)\n"
        "  --now YYYY-MM-DDTHH:MM:SS   start the clock at this local time\n"
        "  --seed N                    seed the game's random draws\n"
        "  --screenshot S:PATH[,...]   write PNG screenshots S seconds after launch\n"
        "  --quit-after S              quit S seconds after launch (with no display, this or\n"
        "                              --screenshot is needed; the game exits otherwise)\n"
        "  --window WxH                open the window at W x H points (default: fit the screen)\n"
        "  --fullscreen                start in fullscreen (F11 toggles)\n"
        "  --frame-stats               print the frame statistics as JSON when the game ends\n"
        "  --show-stats                start with the statistics overlay shown (F3 toggles)\n"
        "  --no-focus-pause            keep running when the window loses focus\n"
        "  --offline                   never use the network\n"
        "  --server URL                use the game's own server at URL for every online service\n"
        "  --ads complete|close|fail|none  every advert network answers that way at once\n"
        "  --autoplay                  attract mode: the built-in player plays\n"
        "  --bot-skill S               the built-in player's skill, 0 to 1 (default 1: never errs)\n"
        "  --revive CHOICE             the built-in player's answer to a revive offer: keys, ad or\n"
        "                              decline (default decline)\n"
        "  --skip-guide                mark the first-run guide as done\n",
        to);
#if LANEDASH_TOOL_SCENES
    // Tied to the same build switch that registers the tool scenes, so the help does not offer
    // scenes that RunWindowGame would then refuse.
    std::fputs(
        "developer scenes:\n"
        "  --anim-viewer               every character clip, one after another (arrow keys)\n"
        "  --scene NAME                start in another scene (Demo, UiSample, RunnerSandbox)\n",
        to);
#endif
}

// Reads a decimal number that fits 32 bits and leaves `out` untouched when it returns false.
// strtoul stops at the first character it cannot use, so "42x" leaves `end` on the x and is
// refused.
bool ParseUInt(const char* s, uint32_t& out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(s, &end, 10);
    // `*s` catches the empty string, where nothing is read and `end` already sits on the
    // terminator. With a 64-bit unsigned long, 4294967296 parses but is refused here instead of
    // being cut to 0 by the cast below.
    if (!*s || *end || v > 0xffffffffUL) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Why a screenshot cannot be written to `path`, or "": found before the run, so an unattended
// run does not play for nothing and then report success.
std::string ScreenshotProblem(const std::string& path) {
    namespace fs = std::filesystem;
    // The error_code overloads do not throw on a failed lookup, so a path that does not exist yet
    // simply moves on to the folder check.
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    // An existing file needs write permission on itself, not on its folder, so this branch answers
    // without looking at the parent.
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) return "is not a file";
        if (::access(path.c_str(), W_OK) != 0) return std::string("cannot be written: ") + std::strerror(errno);
        return {};
    }
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "shot.png" has an empty parent path, which means the current folder;
    // "out/shot.png" gives "out".
    if (parent.empty()) parent = ".";
    fs::file_status folder = fs::status(parent, ec);
    if (!fs::exists(folder)) return "is in a folder that does not exist";
    if (!fs::is_directory(folder)) return "lies below a file";
    // Creating a file takes both write and search permission on the folder, hence the two flags.
    if (::access(parent.c_str(), W_OK | X_OK) != 0) return std::string("is in a folder that cannot be written: ") + std::strerror(errno);
    return {};
}

// Accepts a number of 0 or more with nothing after it: "1.5" passes, "1.5s" and "-1" do not, and
// NaN fails because `out >= 0` is false for it. Unlike ParseUInt it writes `out` even when it
// returns false, so a caller must stop on failure.
bool ParseSeconds(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return *s && !*end && out >= 0;
}

// Parses the options, makes the checks that need no window, runs the game and turns the outcome
// into an exit code: 0 for success, 1 for a missing screenshot or unsaved progress, 2 for a bad
// option, scene or screenshot path, 3 when CheckDisplayFor refuses. Any other nonzero code comes
// straight from RunWindowed.
int RunWindowGame(int argc, char** argv) {
    GameAppOptions app;
    WindowOptions win;
    std::string scene = "StartScene";
    bool autoplay = false, skipGuide = false;
    double botSkill = 1;
    AutoPlayer::ReviveChoice reviveChoice = AutoPlayer::ReviveChoice::Decline;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` past it. The `&&` in the branches below runs it
        // only once the name has matched; when nothing follows, the condition is false, no later
        // branch matches and the final else reports the option as incomplete.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (a == "--data-dir" && value(v)) {
            app.dataDir = v;
        } else if (a == "--now" && value(v)) {
            app.now = engine::DateTime::ParseIso(v);
            if (!app.now) {
                std::fprintf(stderr, "lanedash: --now wants YYYY-MM-DDTHH:MM:SS, got '%s'\n", v);
                return 2;
            }
        } else if (a == "--seed" && value(v)) {
            // Parsed into a local first, so app.seed is set only from a valid number.
            uint32_t seed;
            if (!ParseUInt(v, seed)) {
                std::fprintf(stderr, "lanedash: --seed wants a whole number, got '%s'\n", v);
                return 2;
            }
            app.seed = seed;
        } else if (a == "--screenshot" && value(v)) {
            if (!ParseScreenshotList(v, win.screenshots)) {
                std::fprintf(stderr, "lanedash: --screenshot wants SECONDS:PATH[,SECONDS:PATH...], got '%s'\n", v);
                return 2;
            }
        } else if (a == "--quit-after" && value(v)) {
            if (!ParseSeconds(v, win.quitAfter)) {
                std::fprintf(stderr, "lanedash: --quit-after wants seconds, got '%s'\n", v);
                return 2;
            }
        } else if (a == "--window" && value(v)) {
            if (!ParseWindowSize(v, win.width, win.height)) {
                std::fprintf(stderr, "lanedash: --window wants WIDTHxHEIGHT, got '%s'\n", v);
                return 2;
            }
        } else if (a == "--frame-stats") {
            win.frameStats = true;
        } else if (a == "--show-stats") {
            win.statsOverlay = true;
        } else if (a == "--fullscreen") {
            win.fullscreen = true;
        } else if (a == "--no-focus-pause") {
            win.pauseOnFocusLoss = false;
        } else if (a == "--offline") {
            app.offline = true;
        } else if (a == "--server" && value(v)) {
            if (std::strncmp(v, "http://", 7) != 0 && std::strncmp(v, "https://", 8) != 0) {
                std::fprintf(stderr, "lanedash: --server wants an http:// or https:// address, got '%s'\n", v);
                return 2;
            }
            app.server = v;
        } else if (a == "--ads" && value(v)) {
            // `p` exists only to validate the word; the options keep the text itself.
            AdPersonality p;
            if (!ScriptedAdPersonality(v, p)) {
                std::fprintf(stderr, "lanedash: --ads wants complete, close, fail or none, got '%s'\n", v);
                return 2;
            }
            app.adsScript = v;
        } else if (a == "--scene" && value(v)) {
            scene = v;
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--bot-skill" && value(v)) {
            // Borrows the seconds parser for "a number of 0 or more" and adds the upper bound of 1
            // here.
            if (!ParseSeconds(v, botSkill) || botSkill > 1) {
                std::fprintf(stderr, "lanedash: --bot-skill wants a number from 0 to 1, got '%s'\n", v);
                return 2;
            }
        } else if (a == "--revive" && value(v)) {
            if (!AutoPlayer::ParseReviveChoice(v, reviveChoice)) {
                std::fprintf(stderr, "lanedash: --revive wants keys, ad or decline, got '%s'\n", v);
                return 2;
            }
        } else if (a == "--skip-guide") {
            skipGuide = true;
        } else if (a == "--anim-viewer") {
            // Shorthand for --scene AnimViewer. Both options write `scene`, so the later one on
            // the command line wins.
            scene = "AnimViewer";
        } else {
            std::fprintf(stderr, "lanedash: unknown or incomplete option '%s'\n", a.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    // Either option marks a run with nobody at the window; --quit-after 0 counts too, since the
    // test is >= 0. This has to wait until the loop is done because the options may come in any
    // order.
    bool unattended = !win.screenshots.empty() || win.quitAfter >= 0;
    // An unattended window may lose the focus with nobody there to give it back, so the pause is
    // switched off here.
    if (unattended) win.pauseOnFocusLoss = false;
    win.needsDisplay = !unattended;
    if (!CheckDisplayFor(win)) return 3;
    for (const auto& [when, path] : win.screenshots)
        if (std::string problem = ScreenshotProblem(path); !problem.empty()) {
            std::fprintf(stderr, "lanedash: --screenshot '%s' %s\n", path.c_str(), problem.c_str());
            return 2;
        }
    // What each scripted screenshot's file looked like before, to tell afterwards whether it was written.
    std::vector<std::optional<std::filesystem::file_time_type>> before;
    // Entry i of `before` belongs to screenshot i, which the check after the run relies on. An
    // empty entry means the file had no readable time, normally because it does not exist yet.
    for (const auto& shot : win.screenshots) {
        std::error_code ec;
        auto stamp = std::filesystem::last_write_time(shot.second, ec);
        before.push_back(ec ? std::nullopt : std::optional(stamp));
    }

#if LANEDASH_TOOL_SCENES
    app.extraScenes = RegisterToolScenes;
#endif
    GameApp game(app);
    game.RegisterScenes();
    // Scene names are known only after RegisterScenes, so --scene is checked here and not in the
    // option loop.
    if (!game.world().HasScene(scene)) {
#if LANEDASH_TOOL_SCENES
        std::fprintf(stderr, "lanedash: no scene named '%s'\n", scene.c_str());
#else
        std::fprintf(stderr, "lanedash: no scene named '%s' (the developer scenes need a build with -DLANEDASH_TOOL_SCENES=ON)\n",
                     scene.c_str());
#endif
        return 2;
    }
    game.Boot(scene);
    if (skipGuide) {
        // SaveGameGuide takes no argument, so the flag has to be set before the call.
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
    }
    // --bot-skill and --revive are applied here and nowhere else; without --autoplay they are
    // checked but change nothing.
    if (autoplay) {
        // The attract mode: the built-in player plays through input, as a person would.
        engine::GameObject* driver = game.world().CreateObject("AttractMode");
        // The driver must outlive scene changes, or the bot would vanish with the scene it was
        // created in.
        driver->DontDestroyOnLoad();
        auto* bot = driver->AddComponent<AutoPlayer>();
        bot->SetSkill(static_cast<float>(botSkill));
        bot->reviveChoice = reviveChoice;
    }
    // The window's close button saves like the device's own quit; a quit the game asks for (the
    // exit question) ends the loop after the frame.
    win.onQuitRequested = [] { RequestWindowQuit(); };
    win.onFocusLost = [] { engine::Application::NotifyPause(true); };
    win.onFocusGained = [] { engine::Application::NotifyPause(false); };
    // Passed as a function so the status is read at the moment of asking, not once during setup.
    win.inRun = [] { return Modules::statusGame == StatusGame::play; };
    InstallDesktopLinks(game.world());
    int rc = RunWindowed(game.world(), win, [] {
        if (engine::Application::IsQuitRequested()) RequestWindowQuit();
    });
    // The links are removed before Shutdown, while the game whose world they were installed on is
    // still up. Both calls stand before the return on `rc`, so a failed run is closed down as
    // well.
    RemoveDesktopLinks();
    game.Shutdown();
    if (rc != 0) return rc;
    // An unattended run reports what it could not do: a shot due before the quit that never
    // reached its file, or progress that was kept in memory only.
    if (win.quitAfter >= 0)
        for (size_t i = 0; i < win.screenshots.size(); ++i) {
            const auto& [when, path] = win.screenshots[i];
            // With --screenshot 2:a.png,9:b.png and --quit-after 5, a.png is checked and b.png is
            // skipped. A shot due exactly at the quit is still checked.
            if (when > win.quitAfter) continue;
            std::error_code ec;
            auto stamp = std::filesystem::last_write_time(path, ec);
            // Fails when the file has no readable time or still carries the one from before the
            // run. A file that was not there before passes as soon as it exists, since its
            // `before` entry is empty.
            if (ec || (before[i] && stamp == *before[i])) {
                std::fprintf(stderr, "lanedash: --screenshot '%s' was not written\n", path.c_str());
                rc = 1;
            }
        }
    // Read after Shutdown, so a problem met while closing can still be reported. It stands outside
    // the quitAfter test and so covers attended runs too.
    if (!game.saveProblem().empty()) {
        std::fprintf(stderr, "lanedash: progress was not saved: %s\n", game.saveProblem().c_str());
        rc = 1;
    }
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    // The two commands are recognised only as the first argument. Shifting by one puts the
    // command's name in argv[0], where a program's name would be.
    if (argc >= 2 && !std::strcmp(argv[1], "state")) return RunStateCommand(argc - 1, argv + 1);
    if (argc >= 2 && !std::strcmp(argv[1], "prefs")) return RunPrefsCommand(argc - 1, argv + 1);
    // --headless may stand anywhere among the arguments, and RunHeadless receives the whole list,
    // that flag included.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--headless")) return RunHeadless(argc, argv);
    return RunWindowGame(argc, argv);
}
