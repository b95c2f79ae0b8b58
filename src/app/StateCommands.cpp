/*
 * Two support commands look at or change a saved game from outside a normal run. The state command
 * copies the launch files to a temporary folder, builds a world over that copy, runs one frame and
 * prints the resulting static registry as JSON; the prefs command works straight on the store in
 * the data folder. Both reach save code that goes through a process-wide store and cipher key, so
 * a guard clears those when the command is done with them. Results go to `out`, while notes and
 * errors go to `err`, which keeps the output parseable.
 */
#include "app/StateCommands.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/desktop/DesktopNativeLayer.h"
#include "platform/core/KeyValueStore.h"
#include "state/SaveLoadData.h"
#include <optional>
#include <vector>

#include "localisation/LanguageHandler.h"
#include "platform/core/Clock.h"
#include "platform/core/DeviceId.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/NullHttpClient.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "state/GameDataHandler.h"
#include "state/LoadDataGame.h"
#include "state/Modules.h"
#include "state/SaveKeys.h"
#include "state/SaveLoadData.h"

namespace {

using Json = nlohmann::ordered_json;

std::string StorePath(const std::string& dataDir) { return (std::filesystem::path(dataDir) / kPrefsFileName).string(); }

// Accepts a whole decimal integer and nothing around it. "+12" gives 12, because from_chars takes
// no leading plus and it is stripped first. "12x" fails since parsing stops before the end, " 5"
// fails since from_chars skips no spaces, and a number too large for int fails through `ec`. An
// empty text, or "+" alone, also gives nullopt.
std::optional<int> ParseInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Reads static state, so it only makes sense after the loaders have run and while the store they
// used is still open. The keys print in the order they are assigned here, because the JSON type is
// the ordered one. Without a store the notifications are an empty array, and without a snapshot
// record `gameData` is null, so both keys are present either way.
Json RegistryJson() {
    Json j = Json::object();
    j["totalUseGame"] = Modules::totalUseGame;
    j["newMissions"] = Modules::newMissions;
    j["newChallenge"] = Modules::newChallenge;
    j["totalScore"] = Modules::totalScore;
    j["totalCoin"] = Modules::totalCoin;
    j["totalKey"] = Modules::totalKey;
    j["totalSkis"] = Modules::totalSkis;
    j["totalHeadStart"] = Modules::totalHeadStart;
    j["totalScoreBooster"] = Modules::totalScoreBooster;
    j["codeHeroUse"] = Modules::codeHeroUse;
    j["codeSkisUse"] = Modules::codeSkisUse;
    j["levelUpgradeRocket"] = Modules::levelUpgradeRocket;
    j["levelUpgradePower"] = Modules::levelUpgradePower;
    j["levelUpgradeMagnet"] = Modules::levelUpgradeMagnet;
    j["levelUpgradeXPoint"] = Modules::levelUpgradeXPoint;
    j["levelUpgradeCable"] = Modules::levelUpgradeCable;
    j["levelUpgradeSkis"] = Modules::levelUpgradeSkis;
    j["listHeroUnlock"] = Modules::listHeroUnlock;
    j["listSkisUnlock"] = Modules::listSkisUnlock;
    j["indexLanguage"] = Modules::indexLanguage;
    j["currentLanguageIndex"] = LanguageHandler::currentLanguageIndex();
    j["volumeBackground"] = Modules::volumeBackground;
    j["volumeAction"] = Modules::volumeAction;
    j["reducedEffect"] = Modules::reducedEffect;
    j["valueSensitivity"] = Modules::valueSensitivity;
    j["countryEnemy"] = Modules::countryEnemy;
    j["curvedWorld"] = Modules::curvedWorld;
    j["indexTypeTerrain"] = Modules::indexTypeTerrain;
    j["indexRunTerrain"] = Modules::indexRunTerrain;
    j["pointRunTerrain"] = Modules::pointRunTerrain;
    j["pointHeroTerrain"] = Modules::pointHeroTerrain;
    j["listCodeTerrain"] = Modules::listCodeTerrain;
    j["gameGuide"] = Modules::gameGuide;
    j["dataMissionsUse"] = Modules::dataMissionsUse;
    j["dataChallengeUse"] = Modules::dataChallengeUse;
    j["dataMissionsOld"] = Modules::dataMissionsOld;
    j["dataChallengeOld"] = Modules::dataChallengeOld;
    j["bonusFirst"] = Modules::bonusFirst;
    j["bonusWin"] = Modules::bonusWin;
    j["totalWin"] = Modules::totalWin;
    j["fbName"] = Modules::fbName;
    // What the desktop would have shown as comeback notifications.
    engine::KeyValueStore* store = SaveLoadData::Store();
    j["notifications"] = store ? Json::parse(DesktopNativeLayer::ScheduleJson(*store)) : Json::array();
    const GameData* record = GameDataHandler::Current();
    j["gameData"] = record ? Json::parse(record->ToJson()) : Json(nullptr);
    return j;
}

void StateUsage(std::ostream& err) { err << "usage: lanedash state [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SS]\n"; }

void PrefsUsage(std::ostream& err) { err << "usage: lanedash prefs list|get KEY|set KEY VALUE [--int] [--raw] [--data-dir DIR]\n"; }

// The files of the data folder a launch reads. The state command copies them aside and lets a
// launch restore from the copy, so the player's folder is never written to.
constexpr const char* kLaunchFiles[] = {kPrefsFileName, "prefs.sqlite-wal", "GameData.dat", engine::DeviceId::kFileName};
// 512 shifted left by 20 bits is 536,870,912 bytes, or 512 MiB, applied to each file separately.
constexpr size_t kStoreCopyLimit = size_t(512) << 20;

// Copies the launch files of `from` into `to`; a file that is present but cannot be read as a
// regular file is left out (a launch would keep it aside) and named in `notes`.
bool CopyLaunchFiles(const std::string& from, const std::string& to, std::vector<std::string>& notes) {
    // The write-ahead log travels with the database because SQLite can keep committed changes
    // there that are not yet in the main file; a copy without it could show an older state. A
    // missing file is skipped silently, since a folder need not hold all of them.
    for (const char* name : kLaunchFiles) {
        std::string bytes;
        std::string source = (std::filesystem::path(from) / name).string();
        engine::Files::ReadStatus status = engine::Files::Read(source, kStoreCopyLimit, bytes, "State");
        if (status == engine::Files::ReadStatus::Missing) continue;
        if (status != engine::Files::ReadStatus::Ok) {
            // Not a failure of the command: the file stays out of the copy, so the simulated
            // launch sees it as missing.
            notes.push_back(source + " " + engine::Files::Describe(status, kStoreCopyLimit) + "; a launch would keep it aside");
            continue;
        }
        std::ofstream out((std::filesystem::path(to) / name).string(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return true;
}

// Keeps the process-wide save state as it was around a command run in-process.
struct SaveStateGuard {
    // The store registered during a command belongs to a local variable of that command, so the
    // global pointer must not outlive it. No earlier store is remembered: after the guard runs the
    // pointer is null, and later code in the same process has to set its own.
    ~SaveStateGuard() {
        SaveLoadData::SetStore(nullptr);
        SaveLoadData::ResetCipherKey();
    }
};

} // namespace

int RunStateCommand(int argc, char** argv) { return RunStateCommand(argc, argv, std::cout, std::cerr); }
int RunPrefsCommand(int argc, char** argv) { return RunPrefsCommand(argc, argv, std::cout, std::cerr); }

// Parsing starts at 1 because argv[0] is the command word. An option given last without its value,
// such as a bare `--now`, fails the `i + 1 < argc` test and falls through to the usage message
// with code 2.
int RunStateCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::string dataDir;
    std::optional<engine::DateTime> now;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (a == "--now" && i + 1 < argc) {
            now = engine::DateTime::ParseIso(argv[++i]);
            if (!now) {
                err << "state: --now wants YYYY-MM-DDTHH:MM:SS, got \"" << argv[i] << "\"\n";
                return 2;
            }
        } else {
            StateUsage(err);
            return 2;
        }
    }
    // The default is filled in before the check, so a default folder that is missing or unusable
    // is reported like one that was named. An empty problem text means the folder can be used.
    if (dataDir.empty()) dataDir = engine::Paths::DefaultDataDir();
    if (std::string problem = engine::Paths::DataDirProblem(dataDir, false); !problem.empty()) {
        err << "state: --data-dir '" << dataDir << "' " << problem << "\n";
        return 1;
    }
    // From here on the player's folder is only read, by the copy step; the store and the world's
    // `dataDir` both point at the temporary folder. An empty path means that folder could not be
    // made.
    std::string copy = engine::Paths::MakeTempDir("lanedash-state");
    std::vector<std::string> notes;
    if (copy.empty() || !CopyLaunchFiles(dataDir, copy, notes)) {
        err << "state: cannot copy the data folder '" << dataDir << "' aside to read it\n";
        if (!copy.empty()) std::filesystem::remove_all(copy);
        return 1;
    }
    for (const std::string& n : notes) err << "state: note: " << n << "\n";

    // Declared outside the block because they are needed after the store has been closed and the
    // copy deleted.
    int code = 0;
    Json result;
    {
        // Must stay the first local in the block. Locals are destroyed in reverse order, so the
        // world goes first, then the clocks and the store, and the global save state is cleared
        // last.
        SaveStateGuard guard;
        std::string why;
        std::unique_ptr<engine::SqliteKeyValueStore> store = engine::SqliteKeyValueStore::Open(StorePath(copy), &why);
        engine::SystemClock systemClock;
        // Lives next to the world rather than inside the `if`, because the services keep a plain
        // pointer to whichever clock is chosen.
        std::optional<engine::FixedClock> fixedClock;
        if (now) fixedClock.emplace(*now);
        engine::NullHttpClient http;
        if (!store) {
            err << "state: the settings store in '" << dataDir << "' cannot be read: " << why << "\n";
            code = 1;
        } else {
            // Declared in the inner block so it is gone before the store, clocks and HTTP client
            // its services point to.
            engine::World world;
            auto& services = world.services();
            services.store = store.get();
            // The cast gives both branches a common type; pointers to two different clock classes
            // would not combine in one conditional expression.
            services.clock = fixedClock ? static_cast<engine::Clock*>(&*fixedClock) : &systemClock;
            services.http = &http;
            // Components that save through the services' folder therefore write into the copy.
            services.dataDir = copy;
            services.contentDir = engine::Paths::DefaultContentDir();

            // The start scene's loaders in a launch's order, with the launch itself not counted.
            LoadDataGame::Restore();
            engine::GameObject* start = world.CreateObject("LoadDataGame");
            start->AddComponent<GameDataHandler>();
            start->AddComponent<LanguageHandler>();
            world.Frame(1.0f / 60.0f);
            // Taken right after the single frame and before the block ends, since RegistryJson
            // still asks for the live store and the current record.
            result = RegistryJson();
        }
    }
    std::error_code ec;
    // Runs after the block so the database is closed before its files are deleted. The error_code
    // form does not throw on a file system error, so a failed clean-up does not change the
    // outcome.
    std::filesystem::remove_all(copy, ec);
    // Checked only after the clean-up, so an unreadable store leaves no copy behind on purpose,
    // and `out` receives nothing.
    if (code) return code;
    out << result.dump(2) << "\n";
    return 0;
}

// Options may stand anywhere among the words; whatever is not a known option is kept as a word,
// which lets `set KEY -5` pass a negative value. A trailing `--data-dir` without a folder also
// becomes a word.
int RunPrefsCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::string dataDir;
    bool asInt = false, raw = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) dataDir = argv[++i];
        else if (a == "--int") asInt = true;
        else if (a == "--raw") raw = true;
        else words.push_back(a);
    }
    if (words.empty()) {
        PrefsUsage(err);
        return 2;
    }
    const std::string& verb = words[0];
    // The number of words each verb needs, itself included, with 0 for an unknown verb. `get`
    // alone has one word where two are wanted and ends in the usage text. This check is what makes
    // words[1] and words[2] valid further down.
    size_t wanted = verb == "list" ? 1 : verb == "get" ? 2 : verb == "set" ? 3 : 0;
    if (wanted == 0 || words.size() != wanted || ((asInt || raw) && verb != "set")) {
        PrefsUsage(err);
        return 2;
    }

    if (dataDir.empty()) dataDir = engine::Paths::DefaultDataDir();
    if (std::string problem = engine::Paths::DataDirProblem(dataDir, false); !problem.empty()) {
        err << "prefs: --data-dir '" << dataDir << "' " << problem << "\n";
        return 1;
    }
    std::string path = StorePath(dataDir);
    std::error_code ec;
    // Tested before opening so that a wrong folder gives its own message, apart from a file that
    // exists but is not a usable store.
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << "prefs: no settings store at " << path << "\n";
        return 1;
    }
    std::unique_ptr<engine::SqliteKeyValueStore> store = engine::SqliteKeyValueStore::OpenExisting(path);
    if (!store) {
        err << "prefs: " << path << " is not a readable settings store\n";
        return 1;
    }
    using Type = engine::KeyValueStore::EntryType;

    if (verb == "list") {
        // One line per entry: key, type and value separated by tabs. Anything that is not an
        // integer is listed as text.
        for (const std::string& key : store->Keys()) {
            Type t = store->TypeOf(key);
            out << key << '\t' << (t == Type::Int ? "int" : "text") << '\t'
                << (t == Type::Int ? std::to_string(store->GetInt(key)) : store->GetString(key)) << '\n';
        }
        return 0;
    }

    const std::string& key = words[1];
    if (verb == "get") {
        Type t = store->TypeOf(key);
        // A missing key is told apart from an empty text by its type: an empty text prints a blank
        // line with code 0, a missing one returns 1.
        if (t == Type::None) {
            err << "prefs: no entry named \"" << key << "\"\n";
            return 1;
        }
        out << (t == Type::Int ? std::to_string(store->GetInt(key)) : store->GetString(key)) << '\n';
        return 0;
    }

    // Only `set` gets this far, because the other verbs have returned.
    const std::string& value = words[2];
    // Three cases follow: a checked key is saved through the game's own routine, a checked key
    // with `--raw` is written bare, and an ordinary key is written bare with or without it.
    std::optional<SaveKeys::ValueForm> form = SaveKeys::FormOf(key);
    if (form && !raw) {
        // A checked value: written with its twin, bound to this folder's device, exactly as the
        // game's own save writes it, or the next launch would restore its default.
        if (asInt) {
            err << "prefs: \"" << key << "\" is saved as a checked text; --int only goes with --raw\n";
            return 2;
        }
        std::string why;
        // What gets saved is the canonical text returned here, not the value as typed. A value
        // that does not fit the key's form is refused before anything is written.
        std::optional<std::string> text = SaveKeys::Canonical(*form, value, why);
        if (!text) {
            err << "prefs: \"" << key << "\" " << why << "; \"" << value << "\" is not one\n";
            return 2;
        }
        std::optional<std::string> deviceId = engine::DeviceId::Read(dataDir);
        if (!deviceId) {
            err << "prefs: no readable device identifier in '" << dataDir << "' to bind \"" << key
                << "\" to; start the game once on this folder (or use --raw)\n";
            return 1;
        }
        // SaveData takes no store or key argument, so both have to be installed before it is
        // called. The guard clears them at the end of this branch; the final Save still works
        // because it uses the local `store`.
        SaveStateGuard guard;
        SaveLoadData::SetStore(store.get());
        if (!SaveLoadData::SetCipherKeyFromDevice(*deviceId)) {
            err << "prefs: the device identifier in '" << dataDir << "' cannot bind a value; a launch would replace it\n";
            return 1;
        }
        SaveLoadData::SaveData(key, *text, true);
    } else {
        // An existing integer stays an integer: with 5 stored, `set KEY +7` writes the integer 7
        // and `set KEY abc` is refused with code 2. A new key without `--int` becomes text even
        // when it looks like a number, and `--int` turns a text entry into an integer.
        Type existing = store->TypeOf(key);
        bool writeInt = asInt || existing == Type::Int;
        if (writeInt) {
            std::optional<int> v = ParseInt(value);
            if (!v) {
                err << "prefs: \"" << key << "\" holds an integer and \"" << value << "\" is not one\n";
                return 2;
            }
            store->SetInt(key, *v);
        } else {
            store->SetString(key, value);
        }
    }
    // Shared by the checked and the bare writes; success is reported only if the store accepts the
    // change here.
    if (!store->Save()) {
        err << "prefs: the store refused the write (is the game running?)\n";
        return 1;
    }
    return 0;
}
