#pragma once
// The platform services a headless test world needs beyond the world's own null back ends (no
// network, no sound, no picture): a real SQLite store in a fresh temporary folder and a fixed
// clock. Declare it before the World it serves, so it outlives the world's objects, which may
// save as they go; the folder is removed after the store has closed.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace testsupport {

struct HeadlessServices {
    HeadlessServices(const std::string& folderPrefix, engine::DateTime start)
        : dir(engine::Paths::MakeTempDir(folderPrefix)), store(engine::SqliteKeyValueStore::Open(dir + "/prefs.sqlite")), clock(start) {}
    ~HeadlessServices() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    void Install(engine::World& world, const std::string& contentDir) {
        auto& s = world.services();
        s.store = store.get();
        s.clock = &clock;
        s.dataDir = dir;
        s.contentDir = contentDir;
    }

    std::string dir;
    std::unique_ptr<engine::SqliteKeyValueStore> store;
    engine::FixedClock clock;
};

} // namespace testsupport
