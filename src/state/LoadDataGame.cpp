/*
 * Carries out the launch sequence: count the launch, stamp the timers if it is the first, store
 * the new count, then restore the registry. StartUp and Restore read the count through the same
 * tolerant function, so a damaged entry is handled alike in both. Popup offers are merged last,
 * and only when the configuration has something to give.
 */
#include "state/LoadDataGame.h"

#include <algorithm>

#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/Modules.h"
#include "state/OfferPopUp.h"
#include "state/SaveLoadData.h"

void LoadDataGame::Awake() {
    world().time().timeScale = 1;
    StartUp();
    Modules::listResources = resources;
    LoadPopUpsData();
}

int LoadDataGame::ReadLaunchCount(const engine::KeyValueStore* store, bool& firstLaunch) {
    firstLaunch = true;
    if (!store || !store->HasKey(kLaunchCountKey)) return 0;
    if (store->TypeOf(kLaunchCountKey) != engine::KeyValueStore::EntryType::Int) {
        LOGW("Launch") << kLaunchCountKey << " is not a number; counting from 0 without a first-launch reset";
        firstLaunch = false;
        return 0;
    }
    int stored = store->GetInt(kLaunchCountKey, 0);
    // Taken from the raw value before clamping: -5 is read as 0 but still does not count as a
    // first launch.
    firstLaunch = stored == 0;
    if (stored < 0 || stored > kMaxLaunchCount) {
        // A hand-edited or damaged count: out of range it must neither overflow nor make the next
        // launch a first one again (which would restart the free-item timers).
        int clamped = std::clamp(stored, 0, kMaxLaunchCount);
        LOGW("Launch") << kLaunchCountKey << " holds " << stored << "; read as " << clamped;
        return clamped;
    }
    return stored;
}

void LoadDataGame::StartUp() {
    engine::KeyValueStore* store = SaveLoadData::Store();
    bool firstLaunch = true;
    int launches = ReadLaunchCount(store, firstLaunch);
    Modules::totalUseGame = launches;
    if (firstLaunch) {
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    // At the cap the count stays put: 1000 + 1 is stored as 1000, which the next read accepts
    // without a warning.
    Modules::totalUseGame = std::min(launches + 1, kMaxLaunchCount);
    if (store) {
        store->SetInt(kLaunchCountKey, Modules::totalUseGame);
        store->Save();
    }
    Modules::LoadDataSave();
}

void LoadDataGame::Restore() {
    bool firstLaunch = true;
    Modules::totalUseGame = ReadLaunchCount(SaveLoadData::Store(), firstLaunch);
    Modules::LoadDataSave();
}

void LoadDataGame::LoadPopUpsData() {
    if (!popupsConfig) return;
    if (std::optional<PopupsConfig> config = popupsConfig()) LoadPopUpsData(*config);
}

void LoadDataGame::LoadPopUpsData(const PopupsConfig& config) {
    // The list is static and outlives the scene, so an id already in it is skipped when this runs
    // again.
    auto add = [](OfferPopUp offer) {
        int id = static_cast<int>(offer);
        if (std::find(Modules::mListPopupsData.begin(), Modules::mListPopupsData.end(), id) == Modules::mListPopupsData.end())
            Modules::mListPopupsData.push_back(id);
    };
    if (config.get1000CoinsFree) add(OfferPopUp::Get1000CoinsFree);
    if (config.get1DiamondFree) add(OfferPopUp::Get1DiamondFree);
    Modules::EventDay = config.eventDays;
}
