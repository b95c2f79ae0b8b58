#include "state/LoadDataGame.h"

#include <algorithm>

#include "platform/core/KeyValueStore.h"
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

void LoadDataGame::StartUp() {
    engine::KeyValueStore* store = SaveLoadData::Store();
    Modules::totalUseGame = store ? store->GetInt("SaveTotalUseGame", 0) : 0;
    if (Modules::totalUseGame == 0) {
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxLaunchCount);
    if (store) {
        store->SetInt("SaveTotalUseGame", Modules::totalUseGame);
        store->Save();
    }
    Modules::LoadDataSave();
}

void LoadDataGame::LoadPopUpsData() {
    if (!popupsConfig) return;
    if (std::optional<PopupsConfig> config = popupsConfig()) LoadPopUpsData(*config);
}

void LoadDataGame::LoadPopUpsData(const PopupsConfig& config) {
    auto add = [](OfferPopUp offer) {
        int id = static_cast<int>(offer);
        if (std::find(Modules::mListPopupsData.begin(), Modules::mListPopupsData.end(), id) == Modules::mListPopupsData.end())
            Modules::mListPopupsData.push_back(id);
    };
    if (config.get1000CoinsFree) add(OfferPopUp::Get1000CoinsFree);
    if (config.get1DiamondFree) add(OfferPopUp::Get1DiamondFree);
    Modules::EventDay = config.eventDays;
}
