// Cost of the save store at the game's save points: a bare one-entry commit of the SQLite store,
// a check-flagged save (value, enciphered twin, commit), a stock save with its change event,
// and the whole restore at start-up with every registry key present.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Paths.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "state/GameConstants_Corvel.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace {

struct TempStore {
    TempStore() : dir(engine::Paths::MakeTempDir("lanedash-bench")), store(engine::SqliteKeyValueStore::Open(dir + "/prefs.sqlite")) {
        SaveLoadData::SetStore(store.get());
        GameConstants_Corvel::SetDataFolder(dir);
    }
    ~TempStore() {
        SaveLoadData::SetStore(nullptr);
        GameConstants_Corvel::SetDataFolder("");
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<engine::SqliteKeyValueStore> store;
};

void BM_BareStoreCommit(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) {
        t.store->SetString("SaveCoin", std::to_string(++i));
        t.store->Save();
    }
}
BENCHMARK(BM_BareStoreCommit);

void BM_CheckedSave(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) SaveLoadData::SaveData("SaveCoin", std::to_string(++i), true);
}
BENCHMARK(BM_CheckedSave);

void BM_SaveCoinWithListener(benchmark::State& state) {
    TempStore t;
    int refreshed = 0;
    int id = Modules::updateTextData.Add([&] { ++refreshed; });
    for (auto _ : state) {
        ++Modules::totalCoin;
        Modules::SaveCoin();
    }
    Modules::updateTextData.Remove(id);
    benchmark::DoNotOptimize(refreshed);
}
BENCHMARK(BM_SaveCoinWithListener);

void BM_LoadDataSave(benchmark::State& state) {
    TempStore t;
    // A played-in store: the restore binds the key to the device first, then every field saves.
    Modules::LoadDataSave();
    Modules::totalCoin = 123456;
    Modules::SaveCoin();
    Modules::SaveKey();
    Modules::SaveSkis();
    Modules::SaveHeadStart();
    Modules::SaveScoreBooster();
    Modules::SaveScore();
    Modules::SaveBodyHero();
    Modules::SaveSkisHero();
    Modules::SaveLevelRocket();
    Modules::SaveLevelPower();
    Modules::SaveLevelMagnet();
    Modules::SaveLevelXPoint();
    Modules::SaveLevelCable();
    Modules::SaveLevelSkis();
    Modules::listHeroUnlock = {"001", "002", "004", "005", "007"};
    Modules::SaveListHeroUnlock();
    Modules::SaveListSkisUnlock();
    Modules::SaveSettingValue();
    Modules::SaveGameGuide();
    Modules::listCodeTerrain = "B01;B02;B03;D01;D02;H01;I01";
    Modules::SaveCodeRunTerrain();
    Modules::SaveIndexTypeTerrain();
    Modules::SaveIndexRunTerrain();
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    Modules::dataMissionsUse = "12;3;10;0;200;1";
    Modules::SaveDataMissions();
    Modules::SaveDataChallenge();
    Modules::SaveDataMissionsOld();
    Modules::SaveDataChallengeOld();
    Modules::SaveBonusWinFirst();
    for (auto _ : state) Modules::LoadDataSave();
    benchmark::DoNotOptimize(Modules::totalCoin);
}
BENCHMARK(BM_LoadDataSave);

} // namespace
