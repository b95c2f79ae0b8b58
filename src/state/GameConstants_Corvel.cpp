/*
 * Works out the snapshot's path afresh on each call, so it follows a later change of folder or
 * world.
 */
#include "state/GameConstants_Corvel.h"

#include "platform/core/World.h"

void GameConstants_Corvel::SetDataFolder(std::string dir) { dataFolder_ = std::move(dir); }

std::string GameConstants_Corvel::DataFolder() {
    if (!dataFolder_.empty()) return dataFolder_;
    engine::World* w = engine::World::Current();
    return w ? w->services().dataDir : std::string();
}

std::string GameConstants_Corvel::LocalGameDataPath() {
    std::string dir = DataFolder();
    // Without this check an unknown folder would yield "/GameData.dat", at the root of the file
    // system.
    if (dir.empty()) return {};
    return dir + "/" + kGameDataFileName;
}
