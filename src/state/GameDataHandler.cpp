/*
 * Keeps one live snapshot record in memory and mirrors it to disk. Creation claims the Instance
 * slot, then loads or creates the record; a loaded one is repaired and written back. Later saves
 * go through the static SaveNow, which finds the record through Instance, so nothing is saved
 * before the slot is set or after it is cleared. Damaged files are set aside during loading,
 * before a fresh record is written to the same path.
 */
#include "state/GameDataHandler.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "state/AtomicFile.h"
#include "state/GameConstants_Corvel.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace {

// Resets the whole array rather than trimming or padding it: 19 entries where 20 are expected
// become 20 fill values, and the old ones are lost.
bool ResizeIfWrong(std::vector<int>& array, size_t length, int fill, const char* name) {
    if (array.size() == length) return false;
    LOGW("GameData") << name << " has " << array.size() << " entries, expected " << length << "; reset";
    array.assign(length, fill);
    return true;
}

} // namespace

void GameDataHandler::Awake() {
    // The duplicate loads no record and registers no listener, and OnDestroy skips it as well, so
    // it never writes the file.
    if (Instance && Instance != this) {
        LOGW("GameData") << "a second snapshot handler was created; the first one stays in charge";
        return;
    }
    Instance = this;
    // The record lives for the whole process, not for one scene.
    if (gameObject() && !gameObject()->transform()->parent()) gameObject()->DontDestroyOnLoad();
    NoInternetLoadGameData();
    // The listener captures nothing and works through static functions, so it holds no pointer to
    // this component.
    pauseListener_ = engine::Application::AddPauseListener([](bool paused) {
        if (paused) OnApplicationPause();
    });
}

void GameDataHandler::OnDestroy() {
    if (Instance != this) return;
    engine::Application::RemovePauseListener(pauseListener_);
    pauseListener_ = 0;
    // SaveNow reaches the record through Instance, so the pointer is cleared only afterwards.
    SaveNow();
    Instance = nullptr;
}

void GameDataHandler::OnApplicationPause() {
    // A phone may end a paused app without another word: everything must be on the disk now.
    SaveNow();
    // SaveNow covers only the snapshot; the settings need their own flush.
    if (engine::KeyValueStore* store = SaveLoadData::Store()) store->Save();
}

::GameData* GameDataHandler::Current() { return Instance ? Instance->GameData.get() : nullptr; }

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
    if (filepath.empty()) return {};
    std::string text;
    engine::Files::ReadStatus status = AtomicFile::ReadChecked(filepath, engine::Files::kSaveLimit, text);
    // A missing file is normal on a first start, so it is neither logged nor moved aside.
    if (status == engine::Files::ReadStatus::Missing) return {};
    // The status is tested first, so the text is parsed only after a successful read.
    if (status != engine::Files::ReadStatus::Ok || !::GameData::IsJsonObject(text)) {
        // Kept whole for inspection: the next save must not replace the only copy of it.
        std::string kept = AtomicFile::MoveAside(filepath);
        LOGE("GameData") << filepath << (status == engine::Files::ReadStatus::Ok ? std::string(" is not a readable snapshot")
                                                                                 : " " + engine::Files::Describe(status, engine::Files::kSaveLimit))
                         << (kept.empty() ? std::string() : "; kept as " + kept) << "; starting a fresh one";
        return {};
    }
    return text;
}

void GameDataHandler::InitGameData() { GameData = std::make_unique<::GameData>(); }

bool GameDataHandler::SetLocalData(const std::string& filePath, const ::GameData* gameData) {
    if (!gameData) return false;
    if (filePath.empty()) {
        LOGE("GameData") << "no data folder: the snapshot is not saved";
        return false;
    }
    if (AtomicFile::Write(filePath, gameData->ToJson())) return true;
    LOGE("GameData") << "the snapshot was not saved to " << filePath << "; the progress since the last save lives in memory only";
    return false;
}

void GameDataHandler::NoInternetLoadGameData() {
    const std::string path = GameConstants_Corvel::LocalGameDataPath();
    if (GameData) {
        CheckInItSave();
        return;
    }
    std::string json = getLocalGameData(path);
    std::optional<::GameData> loaded = json.empty() ? std::nullopt : ::GameData::FromJson(json);
    // Reached when the file is missing or unusable. A fresh record already has its initial values,
    // so it is stored without a repair pass.
    if (!loaded) {
        InitGameData();
        SetLocalData(path, GameData.get());
        return;
    }
    GameData = std::make_unique<::GameData>(std::move(*loaded));
    CheckInItSave();
}

bool GameDataHandler::Repair(::GameData& d) {
    const size_t missions = static_cast<size_t>(Modules::mTotalMissionsTypes);
    const size_t collectables = static_cast<size_t>(Modules::mTotalCollectables);
    bool changed = false;
    // The |= form calls the helper every time; with || the first repaired array would keep the
    // later ones from being checked.
    changed |= ResizeIfWrong(d.MissionAchievedStatus, missions, 0, "MissionAchievedStatus");
    changed |= ResizeIfWrong(d.MissionsCollectedTimes, missions, 0, "MissionsCollectedTimes");
    changed |= ResizeIfWrong(d.MissionsCollectingData, missions, 0, "MissionsCollectingData");
    changed |= ResizeIfWrong(d.MissionsTargets, missions, 0, "MissionsTargets");
    changed |= ResizeIfWrong(d.MissionsRewards, missions, 0, "MissionsRewards");
    changed |= ResizeIfWrong(d.MissionsType, missions, 0, "MissionsType");
    changed |= ResizeIfWrong(d.MissionsData, missions, 0, "MissionsData");
    changed |= ResizeIfWrong(d.MissionSkipButtonData, missions, 0, "MissionSkipButtonData");
    changed |= ResizeIfWrong(d.MissionSkipButtonShowData, missions, 0, "MissionSkipButtonShowData");
    // The three active missions are kinds, not per-kind counters: "none" is -1.
    changed |= ResizeIfWrong(d.PreviousMissionData, 3, -1, "PreviousMissionData");
    changed |= ResizeIfWrong(d.ChallengesStatus, collectables, 0, "ChallengesStatus");
    changed |= ResizeIfWrong(d.ChallengesCollectingData, collectables, 0, "ChallengesCollectingData");
    changed |= ResizeIfWrong(d.ChallengesTargetData, collectables, 0, "ChallengesTargetData");
    changed |= ResizeIfWrong(d.ChallengesCollectedTimes, collectables, 0, "ChallengesCollectedTimes");
    changed |= ResizeIfWrong(d.ChallengesRewards, collectables, 0, "ChallengesRewards");
    // Week 0 becomes 1, the value a fresh record starts with.
    if (d.mDailyBonusWeek == 0) {
        d.mDailyBonusWeek = 1;
        changed = true;
    }
    return changed;
}

void GameDataHandler::CheckInItSave() {
    if (!GameData) return;
    // The result is ignored: the file is written even when nothing needed repair.
    Repair(*GameData);
    SetLocalData(GameConstants_Corvel::LocalGameDataPath(), GameData.get());
}

bool GameDataHandler::SaveNow() {
    if (!Instance || !Instance->GameData) return false;
    return Instance->SetLocalData(GameConstants_Corvel::LocalGameDataPath(), Instance->GameData.get());
}
