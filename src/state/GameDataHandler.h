#pragma once
// Owns the one snapshot record: loads it from "GameData.dat" in the data folder when created
// (or makes a fresh one), repairs arrays of the wrong length, and writes it back atomically.
// The record is written when the app is paused and at quit, and also whenever progress that
// matters was made (the end of a run, a claim), so a crash never costs mission or challenge
// progress: callers use SaveNow() at those moments.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "state/GameData.h"

class GameDataHandler : public engine::Component {
public:
    // The live handler, set when it is created; nullptr before and after.
    inline static GameDataHandler* Instance = nullptr;

    // The record; null until loaded.
    std::unique_ptr<::GameData> GameData;

    void Awake() override;
    void OnDestroy() override;

    // Loads the local record, or creates and stores a fresh one. When a record is already
    // held it is kept (and written) rather than replaced by the older copy on disk.
    void NoInternetLoadGameData();
    // The local record's JSON form; "" when the file is missing or unreadable. A file that is
    // not a readable record is moved aside to "<file>.corrupt-<n>" (logged).
    static std::string getLocalGameData(const std::string& filepath);
    void InitGameData();
    // Writes the record atomically; false (logged) when it could not be written or when
    // there is no record.
    bool SetLocalData(const std::string& filePath, const ::GameData* gameData);
    // Repairs array lengths and values, then writes the file.
    void CheckInItSave();
    // Repairs a record in place; true when anything changed.
    static bool Repair(::GameData& data);

    // Writes the live record to the local file now: call at the end of each run, after each
    // claim and on quit (the handler itself saves when the app is paused). False without a
    // handler or a record, or when the file could not be written (logged).
    static bool SaveNow();
    // The app went to the background (focus lost, minimised): writes the record and flushes
    // the settings store, since the system may end a paused app without warning.
    static void OnApplicationPause();
    // The live record, or nullptr.
    static ::GameData* Current();

private:
    int pauseListener_ = 0;
};
