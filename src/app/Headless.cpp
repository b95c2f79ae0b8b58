/*
 * Parses the command line and an optional input script, then plays the game frame by frame at a
 * fixed step and reports the outcome as an exit code and, on request, one JSON object. Bad options
 * and script lines are refused before a game is built, so what runs later can rely on checked
 * actions, keys and numbers. In the loop the due script lines become queued keys, taps or button
 * presses, and the world's frame then acts on them. The outcome is gathered while the world still
 * stands. Much of the game's state sits in the static Modules registry, which is why it is reset
 * before each run.
 */
#include "app/Headless.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/desktop/DesktopAdvertSeams.h"
#include "services/PluginManager.h"
#include "platform/core/Files.h"
#include "effects/GameUi.h"
#include "effects/PlainPage.h"
#include "platform/core/GameObject.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "run/AutoPlayer.h"
#include "platform/ui/Button.h"
#include "run/MainGamePages.h"
#include "run/MessageSaveMe.h"
#include "run/PageMainGame.h"
#include "run/RunStats.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainController.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "state/Modules.h"

namespace {

// Simulated seconds per frame, independent of how long a frame takes to compute, so 60 simulated
// seconds are about 3600 frames on any machine.
constexpr float kFrame = 1.0f / 60.0f;

// One parsed script line. ReadScript fills these in after checking them, and the code that plays
// them does not check again.
struct ScriptEvent {
    double time;  // seconds from the start, or from the end of the last "wait" before it
    std::string action;
    std::string arg;  // the button of "press", the key of "key", the page of "wait"
    // The line number in the script file, kept because sorting moves events away from file order
    // and the message about an unfinished wait must still name the right line.
    int line = 0;
};

// The actions ReadScript accepts. Each needs a branch in ScriptPlayer::Apply, apart from "wait"
// and "end", which the loop in RunHeadless handles itself. A name added only here would pass the
// check and then do nothing, or be logged as coming too early.
const char* kActions[] = {"play",  "left", "right", "up",  "down", "doubletap",   "tap",       "pause",  "resume",
                          "back",  "press", "key",   "wait", "end",  "revive-keys", "revive-ad", "decline"};

struct NamedKey {
    const char* name;
    engine::Key key;
};
// The keys a script may press by name, as a desktop player would.
constexpr NamedKey kKeys[] = {{"Left", engine::Key::Left},   {"Right", engine::Key::Right},   {"Up", engine::Key::Up},
                              {"Down", engine::Key::Down},   {"Space", engine::Key::Space},   {"Enter", engine::Key::Enter},
                              {"Escape", engine::Key::Escape}, {"Backspace", engine::Key::Backspace}, {"H", engine::Key::H},
                              {"B", engine::Key::B},         {"P", engine::Key::P}};

// Compares without regard to case, so "escape" and "Escape" find the same key. The result is null
// for an unknown name; ReadScript turns that into an error, which lets Apply use the pointer
// unchecked.
const NamedKey* FindKey(const std::string& name) {
    for (const NamedKey& k : kKeys)
        if (strcasecmp(k.name, name.c_str()) == 0) return &k;
    return nullptr;
}

// Accepts a number only when it is the whole string: "2.5" passes, while "2.5s" leaves the "s"
// unread and fails, as does an empty string. The range test also turns away negative numbers,
// infinity and NaN, since a comparison with NaN is false. out is written even on failure, so
// callers must test the result first.
bool ParseNumber(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return *s && !*end && out >= 0 && out < 1e9;
}

// Reads the input script; false with a message naming the line when it is malformed.
bool ReadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    std::string text;
    engine::Files::ReadStatus status = engine::Files::Read(path, engine::Files::kContentLimit, text, "Headless");
    if (status != engine::Files::ReadStatus::Ok) {
        error = "--input '" + path + "' " + engine::Files::Describe(status, engine::Files::kContentLimit);
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // The comment is cut off before the line is split into words, so "3 tap # jump" reads as
        // "3 tap". A line left empty by this is skipped below but has already been counted, which
        // keeps the numbers in messages true to the file.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string t, action, arg, extra;
        if (!(words >> t)) continue;
        double seconds = 0;
        // The || order matters: the action is read only once the time has parsed, and a time with
        // no action after it fails with the same message.
        if (!ParseNumber(t.c_str(), seconds) || !(words >> action)) {
            error = path + ":" + std::to_string(n) + ": expected 'SECONDS ACTION'";
            return false;
        }
        if (std::find_if(std::begin(kActions), std::end(kActions), [&](const char* a) { return action == a; }) == std::end(kActions)) {
            error = path + ":" + std::to_string(n) + ": unknown action '" + action + "'";
            return false;
        }
        bool wantsArg = action == "press" || action == "key" || action == "wait";
        if (wantsArg && !(words >> arg)) {
            error = path + ":" + std::to_string(n) + ": '" + action + "' wants " +
                    (action == "key" ? "a key name" : action == "wait" ? "'menu'" : "a button name");
            return false;
        }
        // A leftover word is an error rather than ignored, so "2 left right" is refused instead of
        // quietly playing only the first action.
        if (words >> extra) {
            error = path + ":" + std::to_string(n) + ": unexpected '" + extra + "' after '" + action + "'";
            return false;
        }
        // Whether a button exists is only known when the script reaches it; a key name is known now.
        if (action == "key" && !FindKey(arg)) {
            error = path + ":" + std::to_string(n) + ": unknown key '" + arg + "'";
            return false;
        }
        if (action == "wait" && arg != "menu") {
            error = path + ":" + std::to_string(n) + ": 'wait' knows only 'menu', not '" + arg + "'";
            return false;
        }
        out.push_back({seconds, action, arg, n});
    }
    // Each "wait" closes the lines before it: they play in time order, the wait last, and the
    // lines after it count their seconds from the moment it ends.
    auto block = out.begin();
    // Example: the lines "5 left", "2 tap", "0 wait menu", "1 play" play as tap at 2, left at 5,
    // then the wait, then play one second after the menu appears. The wait itself is left out of
    // the sort, because its own time of 0 would otherwise move it to the front. Nothing is
    // inserted or removed here, so the iterators stay valid.
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it->action != "wait") continue;
        std::stable_sort(block, it, [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
        block = it + 1;
    }
    // The lines after the last wait, or the whole script when it has none. The sort is stable, so
    // lines with equal times keep their order in the file.
    std::stable_sort(block, out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return true;
}

// False while there is no PageMainGame yet, so a wait can be placed before the main scene has
// loaded.
bool MenuShown() {
    PageMainGame* page = PageMainGame::Current();
    return page && page->IsMenuShown();
}

// The enum's numeric value is the index into the names, so a change to StatusGame's order or size
// needs the same change here and in the bound of 8. A value outside the table gives "?" instead of
// reading past it.
const char* StatusName(StatusGame s) {
    static const char* names[] = {"menu", "start", "play", "pause", "flyScene", "over", "bonusEffect", "stop"};
    int i = static_cast<int>(s);
    return i >= 0 && i < 8 ? names[i] : "?";
}

// Turns script actions into the input a player would give, at the start of a frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(engine::World& w) : w_(w) {}

    // Whether a "press" named a button that was not there to press.
    bool failed = false;

    // The key and tap actions, and "press", come before the test for the page, so they work in
    // whichever scene is up. The remaining actions press buttons of the main scene and are logged
    // and dropped when it is missing. Of all the actions only "press" can mark the run failed; the
    // others just warn when their button cannot be pressed.
    void Apply(const ScriptEvent& e) {
        const std::string& action = e.action;
        engine::Input& in = w_.input();
        PageMainGame* page = PageMainGame::Current();
        if (action == "key") {
            // Not null here, because ReadScript refuses a script with an unknown key name.
            engine::Key k = FindKey(e.arg)->key;
            in.QueueKey(k, true);
            keyUps_.push_back(k);
        } else if (action == "press") {
            Press(e.arg);
        } else if (action == "left" || action == "right" || action == "up" || action == "down") {
            engine::Key k = action == "left" ? engine::Key::Left : action == "right" ? engine::Key::Right : action == "up" ? engine::Key::Up : engine::Key::Down;
            in.QueueKey(k, true);
            keyUps_.push_back(k);
        } else if (action == "tap") {
            Tap(0);
        } else if (action == "doubletap") {
            // Two taps six frames apart, which is 0.1 s of simulated time. The first goes down on
            // the next frame and comes up on the one after, well before the second begins.
            Tap(0);
            Tap(6);
        } else if (action == "back") {
            in.QueueKey(engine::Key::Escape, true);
            keyUps_.push_back(engine::Key::Escape);
        } else if (!page) {
            LOGW("Headless") << "'" << action << "' before the main scene is up; ignored";
        } else if (action == "play") {
            if (!GameUi::Press(page->buttonPlay)) LOGW("Headless") << "'play' outside the menu; ignored";
        } else if (action == "pause") {
            if (!GameUi::Press(page->buttonPause)) LOGW("Headless") << "'pause' outside a run; ignored";
        } else if (action == "revive-keys" || action == "revive-ad" || action == "decline") {
            // With no offer the button stays null and the test below stops at !offer, so neither
            // the offer nor the button is touched.
            MessageSaveMe* offer = MessageSaveMe::Current();
            engine::GameObject* button = !offer ? nullptr : action == "revive-keys" ? offer->butSaveMe
                                                        : action == "revive-ad"     ? offer->butWatchVideo
                                                                                    : offer->butNoThanks;
            if (!offer || !offer->gameObject()->activeInHierarchy() || !GameUi::Press(button))
                LOGW("Headless") << "'" << action << "' without the revive offer (or its button) shown; ignored";
        } else if (action == "resume") {
            // The pause box may be unset, or may lack a PlainPage, and both cases end in a null p
            // and the warning.
            PlainPage* p = Modules::mMissionsPauseBox ? Modules::mMissionsPauseBox->GetComponent<PlainPage>() : nullptr;
            if (!p || !GameUi::Press(p->primaryButton)) LOGW("Headless") << "'resume' without the pause page; ignored";
        }
    }

    // Releases and delayed taps due this frame.
    void BeginFrame() {
        // Must run once per frame, before that frame's actions are applied, because the hold times
        // of keys and taps are counted in calls to it.
        engine::Input& in = w_.input();
        // A key passes through two lists so that it is held for two whole frames. Pressed in frame
        // 10, it sits in keyUps_, moves to releaseNow_ at the start of frame 11 and is released at
        // the start of frame 12. The release has to come before the swap, or the key would be let
        // go a frame early.
        for (engine::Key k : releaseNow_) in.QueueKey(k, false);
        releaseNow_.swap(keyUps_);
        keyUps_.clear();
        for (auto& t : taps_) {
            // The delay is compared and then lowered, so it equals 0 on just one call and goes
            // negative after that. Later calls therefore take the other branch, which lifts the
            // finger one frame after it went down.
            if (t.delay-- == 0) {
                engine::vec2 c = in.ScreenSize() * 0.5f;
                in.QueuePointer({0, engine::PointerPhase::Began, c});
                t.release = true;
            } else if (t.release) {
                in.QueuePointer({0, engine::PointerPhase::Ended, in.ScreenSize() * 0.5f});
                t.release = false;
                t.done = true;
            }
        }
        // Finished taps are removed after the loop, since erasing inside it would invalidate the
        // iteration.
        std::erase_if(taps_, [](const PendingTap& t) { return t.done; });
    }

private:
    // Presses the shown, interactable button named `name` (the topmost when several are); with
    // none, logs an error naming it and marks the run failed.
    void Press(const std::string& name) {
        // The last match in traversal order wins, which is how the topmost button is chosen.
        engine::Button* found = nullptr;
        // Set when a button of that name exists but cannot be pressed. It only picks the wording
        // of the error, so a script's writer can tell bad timing from a wrong name.
        bool hidden = false;
        std::vector<engine::Button*> buttons;
        for (engine::GameObject* root : w_.RootObjects()) {
            buttons.clear();
            root->GetComponentsInChildren<engine::Button>(buttons, true);
            for (engine::Button* b : buttons) {
                if (b->gameObject()->name() != name) continue;
                // Later objects draw over earlier ones.
                if (b->gameObject()->activeInHierarchy() && b->IsInteractable() && b->enabled()) found = b;
                else hidden = true;
            }
        }
        // The button is pressed directly, not through a pointer at its position, so the press
        // takes effect at once instead of waiting for the frame's input.
        if (found) {
            found->Press();
            return;
        }
        LOGE("Headless") << "press '" << name << "': " << (hidden ? "the button is hidden or cannot be pressed now" : "no button of that name");
        failed = true;
    }

    // A tap waiting to be played: delay counts frames until the finger goes down, release says it
    // is down and must come up, and done marks the entry for removal.
    struct PendingTap {
        int delay;
        bool release = false;
        bool done = false;
    };
    // Only stores the tap; BeginFrame sends the pointer events. Even a delay of 0 therefore starts
    // on the frame after the script line is applied.
    void Tap(int delayFrames) { taps_.push_back({delayFrames}); }

    engine::World& w_;
    // Keys pressed in the current frame, and keys to release at the start of the next one.
    std::vector<engine::Key> keyUps_, releaseNow_;
    std::vector<PendingTap> taps_;
};

void Usage(std::FILE* to) { std::fputs(HeadlessUsage(), to); }

// "adsShown" by kind and by network, and "rewardsGranted" by reward kind.
std::string AdvertSummary(const PluginManager* hub) {
    // A missing hub counts as an empty tally, so the summary has the same fields either way. The
    // text is a run of JSON members without outer braces; the caller puts it inside its own
    // object.
    PluginManager::AdvertTally t = hub ? hub->tally : PluginManager::AdvertTally{};
    return "\"adsShown\": {\"interstitial\": " + std::to_string(t.interstitials) + ", \"rewarded\": " + std::to_string(t.rewarded) +
           ", \"interstitialByNetwork\": " + RunStats::CountsJson(t.interstitialsByNetwork) + ", \"rewardedByNetwork\": " +
           RunStats::CountsJson(t.rewardedByNetwork) + "}, \"rewardsGranted\": " + RunStats::CountsJson(t.rewardsGranted);
}

} // namespace

// Kept by hand in step with the code: the actions with kActions, the key names with kKeys, and the
// defaults with the variables at the top of RunHeadless.
const char* HeadlessUsage() {
    return "usage: lanedash --headless [options]\n"
           "  --seed N              seed the game's random draws\n"
           "  --now T               start the clock at local time T (YYYY-MM-DDTHH:MM:SS)\n"
           "  --seconds S           simulated seconds to run (default 60)\n"
           "  --input FILE          lines 'SECONDS ACTION': play left right up down doubletap tap\n"
           "                        pause resume back, revive-keys revive-ad decline (the\n"
           "                        revive offer's buttons), 'press NAME' (the shown button of that\n"
           "                        name; none there: an error, and the run exits 3) and\n"
           "                        'key NAME' (Left Right Up Down Space Enter Escape\n"
           "                        Backspace H B P); 'wait menu' holds the lines after it\n"
           "                        until the main menu is shown, and their seconds count\n"
           "                        from then (a run that ends still waiting exits 3);\n"
           "                        'end' stops the run there, before --seconds\n"
           "  --autoplay            the built-in player plays run after run\n"
           "  --bot-skill S         the built-in player's skill, 0 to 1 (default 1: never errs)\n"
           "  --revive CHOICE       the built-in player's answer to a revive offer: keys, ad or\n"
           "                        decline (default decline)\n"
           "  --skip-guide          mark the first-run guide as done\n"
           "  --summary             print one JSON object with the results at the end\n"
           "  --data-dir DIR        save folder (default: a fresh temporary folder)\n"
           "  --server URL          use the game's own server (default: offline)\n"
           "  --ads ANSWER          every advert network answers at once: complete, close, fail\n"
           "                        or none (default none)\n";
}

// Returns 0 on success, 1 when progress cannot be saved or no temporary folder can be made, 2 for
// bad arguments or a bad script, and 3 when the script failed during the run. It can be called
// repeatedly in one process.
int RunHeadless(int argc, char** argv) {
    GameAppOptions opts;
    opts.headless = true;
    // Only --server turns this off, so a run without that option does not depend on a network.
    opts.offline = true;
    double seconds = 60;
    std::string inputPath;
    bool autoplay = false, skipGuide = false, summary = false;
    double botSkill = 1;
    AutoPlayer::ReviveChoice reviveChoice = AutoPlayer::ReviveChoice::Decline;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it again as an option. Null means the command line ended, and each caller has
        // to test for that before using the value.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") continue;
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        if (a == "--autoplay") autoplay = true;
        else if (a == "--skip-guide") skipGuide = true;
        else if (a == "--summary") summary = true;
        else if (a == "--revive") {
            const char* v = next();
            if (!v || !AutoPlayer::ParseReviveChoice(v, reviveChoice)) {
                std::fprintf(stderr, "lanedash: --revive wants keys, ad or decline\n");
                Usage(stderr);
                return 2;
            }
        } else if (a == "--bot-skill") {
            const char* v = next();
            // ParseNumber already refuses negative values, so only the upper bound is tested here.
            if (!v || !ParseNumber(v, botSkill) || botSkill > 1) {
                std::fprintf(stderr, "lanedash: --bot-skill wants a number from 0 to 1\n");
                Usage(stderr);
                return 2;
            }
        } else if (a == "--seed") {
            const char* v = next();
            char* end = nullptr;
            // strtoul stops at the first character that is not a digit, so "12x" leaves end on the
            // "x" and is refused below. Values over 4294967295 are refused too, because the cast
            // to 32 bits would otherwise quietly give a different seed.
            unsigned long s = v ? std::strtoul(v, &end, 10) : 0;
            if (!v || !*v || *end || s > 0xffffffffUL) {
                std::fprintf(stderr, "lanedash: --seed wants a whole number\n");
                Usage(stderr);
                return 2;
            }
            opts.seed = static_cast<uint32_t>(s);
        } else if (a == "--now") {
            const char* v = next();
            // Assigns and tests in one step: text that cannot be parsed leaves the optional empty,
            // which is reported as an error and not run with the default clock.
            if (!v || !(opts.now = engine::DateTime::ParseIso(v))) {
                std::fprintf(stderr, "lanedash: --now wants YYYY-MM-DDTHH:MM:SS\n");
                Usage(stderr);
                return 2;
            }
        } else if (a == "--seconds") {
            const char* v = next();
            if (!v || !ParseNumber(v, seconds)) {
                std::fprintf(stderr, "lanedash: --seconds wants a number of seconds\n");
                Usage(stderr);
                return 2;
            }
        } else if (a == "--input") {
            const char* v = next();
            if (!v) {
                std::fprintf(stderr, "lanedash: --input wants a file\n");
                Usage(stderr);
                return 2;
            }
            inputPath = v;
        } else if (a == "--server") {
            const char* v = next();
            if (!v || (std::strncmp(v, "http://", 7) != 0 && std::strncmp(v, "https://", 8) != 0)) {
                std::fprintf(stderr, "lanedash: --server wants an http:// or https:// address\n");
                Usage(stderr);
                return 2;
            }
            opts.server = v;
            opts.offline = false;
        } else if (a == "--ads") {
            const char* v = next();
            // Filled only to check the word; the word itself is what is handed to the game.
            AdPersonality p;
            if (!v || !ScriptedAdPersonality(v, p)) {
                std::fprintf(stderr, "lanedash: --ads wants complete, close, fail or none\n");
                Usage(stderr);
                return 2;
            }
            opts.adsScript = v;
        } else if (a == "--data-dir") {
            const char* v = next();
            if (!v || !*v) {
                std::fprintf(stderr, "lanedash: --data-dir wants a folder\n");
                Usage(stderr);
                return 2;
            }
            opts.dataDir = v;
        } else {
            std::fprintf(stderr, "lanedash: unknown or incomplete option '%s'\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    // Must not change once the loop starts, because the loop keeps a pointer to the current wait
    // inside it.
    std::vector<ScriptEvent> script;
    if (!inputPath.empty()) {
        std::string error;
        if (!ReadScript(inputPath, script, error)) {
            std::fprintf(stderr, "lanedash: %s\n", error.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (!opts.dataDir.empty()) {
        // A run whose progress is silently kept in memory would report a success it did not have.
        if (std::string problem = engine::Paths::DataDirProblem(opts.dataDir, true); !problem.empty()) {
            std::fprintf(stderr, "lanedash: --data-dir '%s' %s: progress cannot be saved there\n", opts.dataDir.c_str(), problem.c_str());
            return 1;
        }
    }
    // Stays empty when the caller named a folder. The removal at the end depends on this, so it
    // deletes only a folder this run made.
    std::string tempDir;
    if (opts.dataDir.empty()) {
        tempDir = engine::Paths::MakeTempDir("lanedash-headless");
        if (tempDir.empty()) {
            std::fprintf(stderr, "lanedash: cannot make a temporary data folder\n");
            return 1;
        }
        opts.dataDir = tempDir;
    }

    // These outlive the block below because they are reported after the game has been destroyed.
    int frames = 0;
    std::string result;
    std::string saveProblem;
    bool scriptFailed = false;
    // The registry outlives a game in this process (tests run several): start from the menu,
    // and from a first launch's best score, which a save without one keeps as it finds it (the
    // previous game banked its run into it).
    Modules::totalScore = Modules::firstTotalScore;
    Modules::statusGame = StatusGame::menu;
    Modules::scorePlayer = 0;
    Modules::coinPlayer = 0;
    Modules::speedGame = Modules::minSpeedGame;
    {
        // The block ends the game's life before the temporary folder is removed, so the game's own
        // store is gone by the time its files are deleted.
        GameApp game(opts);
        engine::World& w = game.world();
        // Set before Boot so the scenes are built with a size in place. Scripted taps go to the
        // middle of the screen, here 270, 480.
        w.input().SetScreenSize(engine::vec2(540, 960));
        game.Boot("StartScene");
        if (skipGuide) {
            Modules::gameGuide = "NO";
            Modules::SaveGameGuide();
        }
        engine::GameObject* driver = w.CreateObject("HeadlessDriver");
        // The driver has to survive the scene changes that follow the start scene. Without this,
        // stats would point at a destroyed component when the summary reads it.
        driver->DontDestroyOnLoad();
        RunStats* stats = driver->AddComponent<RunStats>();
        if (autoplay) {
            auto* bot = driver->AddComponent<AutoPlayer>();
            bot->SetSkill(static_cast<float>(botSkill));
            bot->reviveChoice = reviveChoice;
        }

        ScriptPlayer player(w);
        // Index of the next line to play. It only moves forward, so each line plays at most once.
        size_t nextEvent = 0;
        double blockStart = 0;            // when the last "wait" ended: the clock of the lines after it
        const ScriptEvent* waiting = nullptr;  // the "wait" holding the script
        bool ended = false;                    // an "end" line came: the run stops here
        // The tiny slack absorbs rounding in the summed frame times, which could otherwise add a
        // frame at the end or play a line one frame late. The same slack is used for the script
        // lines below.
        while (!ended && w.time().unscaledTime + 1e-9 < seconds) {
            player.BeginFrame();
            // Plays every line that is due, so several can fall in one frame. Times count from the
            // last wait: if it ended at 4.5 s, the line "1 play" is due at 5.5 s. A wait or an end
            // stops the loop at once and leaves the lines after it untouched.
            while (!waiting && !ended && nextEvent < script.size() && blockStart + script[nextEvent].time <= w.time().unscaledTime + 1e-9) {
                const ScriptEvent& e = script[nextEvent++];
                if (e.action == "wait") waiting = &e;
                else if (e.action == "end") ended = true;
                else player.Apply(e);
            }
            // Leaves before the frame is simulated, so it is neither run nor counted in frames.
            if (ended) break;
            w.Frame(kFrame);
            ++frames;
            // Seen at the end of a frame, so the next line comes on the frame after.
            if (waiting && MenuShown()) {
                // Checked only after a frame has run, so a wait takes at least one frame even when
                // the menu is already shown.
                waiting = nullptr;
                blockStart = w.time().unscaledTime;
            }
            // Waiting on a real server: frames pass at the wall clock's pace, so a reply gets the
            // seconds its time-out promises rather than a few milliseconds of simulated time.
            if (w.services().http->InFlight() > 0) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
        }

        // Built before Shutdown, while the pages, track and hub can still be reached. A run still
        // in progress is banked only in Shutdown, so the totals here do not include it yet.
        if (summary) {
            PageMainGame* page = PageMainGame::Current();
            TerrainController* track = TerrainController::Current();
            // Reported when the run ends with no track in place.
            const char* theme = "BeachExhibition";
            if (track) {
                // A negative theme stands for the bonus road, which ThemeName is not asked about.
                int t = track->SceneTheme(track->indexScenesNow);
                theme = t >= 0 ? ThemeName(t) : "BonusRoad";
            }
            PluginManager* hub = PluginManager::Instance;
            bool online = hub && hub->isInternetAvailable;
            // The server's clock as the run took it; null when the device clock stood in.
            std::string serverTime = hub && hub->isServerClock ? "\"" + hub->currentDateTime.ToIso() + "\"" : "null";
            std::string pages;
            // Joins the names as quoted JSON strings: the first adds only its opening quote, later
            // ones a comma as well, so A and B give "A", "B".
            for (const std::string& name : OpenMainGamePages()) pages += (pages.empty() ? "\"" : ", \"") + name + "\"";
            char buf[1536];
            // The object is left open here. Further members are appended to result, and the brace
            // that closes it comes after the advert figures.
            std::snprintf(buf, sizeof buf,
                          "{\"runs\": %d, \"statusGame\": \"%s\", \"scorePlayer\": %.3f, \"bestRunScore\": %.3f, \"coinPlayer\": %d, "
                          "\"totalCoin\": %d, \"totalScore\": %.3f, \"speedGame\": %.4f, \"simSeconds\": %.3f, \"frames\": %d, "
                          "\"theme\": \"%s\", \"gameGuide\": \"%s\", \"laneChanges\": %ld, \"jumps\": %ld, \"rolls\": %ld, "
                          "\"stumbles\": %ld, \"crashes\": %ld, \"segmentsLaid\": %ld, \"online\": %s, \"config\": \"%s\", "
                          "\"serverTime\": %s, \"pagesOpen\": [%s]",
                          page ? page->runsStarted : 0, StatusName(Modules::statusGame), stats->lastRunScore, stats->bestRunScore,
                          stats->lastRunCoins, Modules::totalCoin, Modules::totalScore, Modules::speedGame, w.time().unscaledTime, frames,
                          theme, Modules::gameGuide.c_str(), stats->laneChanges, stats->jumps, stats->rolls, stats->stumbles,
                          stats->crashes, track ? track->segmentsLaid : 0L, online ? "true" : "false", ServerDataHandler::ConfigSourceName(),
                          serverTime.c_str(), pages.c_str());
            // Copied out now because buf is used again for the run times below.
            result = buf;
            result += ", \"crashKinds\": " + RunStats::CountsJson(stats->crashKinds) + ", \"chaserCatches\": " + std::to_string(stats->chaserCatches) +
                      ", \"stumbleCauses\": " + RunStats::CountsJson(stats->stumbleCauses) + ", \"runSeconds\": [";
            std::vector<float> runs = stats->AllRunSeconds();
            for (size_t i = 0; i < runs.size(); ++i) {
                // Only the first entry goes without a comma, so runs of 12.5 and 30 seconds give
                // "12.50, 30.00".
                std::snprintf(buf, sizeof buf, "%s%.2f", i ? ", " : "", runs[i]);
                result += buf;
            }
            result += "], \"pickups\": " + RunStats::CountsJson(stats->pickups) + ", \"powerUps\": " + RunStats::CountsJson(stats->powerUps) +
                      ", \"hoverboardsUsed\": " + std::to_string(stats->hoverboardsUsed) +
                      ", \"revives\": " + std::to_string(stats->revives) + ", " + AdvertSummary(PluginManager::Instance) + "}\n";
        }
        // Copied because player is destroyed with the block, while the exit code is chosen after
        // it.
        scriptFailed = player.failed;
        // Still set only if the time ran out before the menu appeared. The lines after the wait
        // were then never played, so the run counts as failed even if nothing else went wrong.
        if (waiting) {
            LOGE("Headless") << "input line " << waiting->line << ": the run ended at " << w.time().unscaledTime
                             << " s still waiting for the " << waiting->arg;
            scriptFailed = true;
        }
        // Called while the world still stands, since banking a run in progress needs it. The
        // problem text is then copied, because the game returns a reference to its own member.
        game.Shutdown();
        saveProblem = game.saveProblem();
    }
    if (!tempDir.empty()) {
        // The error code form does not throw, and its result is ignored: a folder that cannot be
        // removed does not change the outcome of the run.
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
    // Printed before the exit code is decided, so a run that returns 1 or 3 still gives its
    // results. Errors go to stderr, which leaves stdout holding only the JSON.
    if (summary) std::fputs(result.c_str(), stdout);
    // Tested before the script's failure, so a run with both problems returns 1.
    if (!saveProblem.empty()) {
        std::fprintf(stderr, "lanedash: progress was not saved: %s\n", saveProblem.c_str());
        return 1;
    }
    if (scriptFailed) {
        std::fprintf(stderr, "lanedash: the input script pressed a button that was not there or waited to the end (see the log)\n");
        return 3;
    }
    return 0;
}
