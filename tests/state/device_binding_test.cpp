// The device identifier the checked values are bound to: an edited file still binds them, and
// an unreadable one is never silently replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/core/Log.h"
#include "state_test_world.h"

namespace fs = std::filesystem;
using statetest::ReadFile;
using statetest::StateTestWorld;
using statetest::WriteFile;

namespace {

// Progress of every kind the check guards: stocks, an upgrade, characters, the resume point,
// the guide.
void MakeProgress() {
    // Works on the shared game values, so a world must have been launched first. A value is set in
    // memory and then handed to its own save, because the relaunch has to read it back from disk.
    Modules::totalCoin = 1234;
    Modules::SaveCoin();
    Modules::totalKey = 7;
    Modules::SaveKey();
    Modules::levelUpgradeMagnet = 3;
    Modules::SaveLevelMagnet();
    Modules::listHeroUnlock = {"001", "004"};
    Modules::SaveListHeroUnlock();
    Modules::codeHeroUse = "004";
    Modules::SaveBodyHero();
    Modules::indexRunTerrain = 3;
    Modules::SaveIndexRunTerrain();
    Modules::pointRunTerrain = 2.25f;
    Modules::SavePointRunTerrain();
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
}

// Must list the same values as MakeProgress. Comparing the float with == is sound because 2.25 has
// an exact binary form.
bool ProgressIsBack() {
    return Modules::totalCoin == 1234 && Modules::totalKey == 7 && Modules::levelUpgradeMagnet == 3 &&
           Modules::listHeroUnlock == std::vector<std::string>{"001", "004"} && Modules::codeHeroUse == "004" &&
           Modules::indexRunTerrain == 3 && Modules::pointRunTerrain == 2.25f && Modules::gameGuide == "NO";
}

} // namespace

TEST(DeviceBinding, AnEditedIdentifierFileStillBindsTheProgress) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> edit;
    };
    // Each edit receives the bare identifier, without its line end, and returns the complete new
    // content of the file.
    const Case cases[] = {
        {"Windows line end", [](const std::string& id) { return id + "\r\n"; }},
        {"trailing space", [](const std::string& id) { return id + " \n"; }},
        {"no line end", [](const std::string& id) { return id; }},
        {"an editor's extra newline", [](const std::string& id) { return id + "\n\n"; }},
        {"byte-order mark", [](const std::string& id) { return "\xEF\xBB\xBF" + id + "\n"; }},
        {"indented", [](const std::string& id) { return "  " + id + "\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateTestWorld w;
        w.Launch();
        MakeProgress();
        const std::string file = w.dir + "/device-id";
        std::string id = ReadFile(file);
        // The game writes the identifier with a line end. It is taken off here so that the cases
        // decide themselves what follows the identifier.
        ASSERT_EQ(id.back(), '\n');
        id.pop_back();
        const std::string edited = c.edit(id);
        WriteFile(file, edited);

        // The relaunch reads the edited file. Had the edit led to a different identifier, the
        // saved values would no longer match it and the progress would be gone.
        w.Relaunch();
        EXPECT_TRUE(ProgressIsBack()) << Modules::totalCoin << " coins";
        // Reading must tolerate the edit without tidying it up: the file keeps its exact bytes,
        // and no copy is put aside.
        EXPECT_EQ(ReadFile(file), edited) << "the identifier file was rewritten";
        EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    }
}

TEST(DeviceBinding, AnUnreadableIdentifierIsKeptAsideAndTheLossLoggedAsAnError) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> replace;
        std::function<bool(const std::string&)> keptAside;
    };
    // Builds a check that the entry put aside is an ordinary file with exactly these bytes. The
    // inner function holds its own copy of them, since it runs after this call has returned.
    auto regularWith = [](std::string bytes) {
        return [bytes](const std::string& kept) { return fs::is_regular_file(kept) && ReadFile(kept) == bytes; };
    };
    // A plain read of the FIFO would wait for a writer, and one of /dev/zero would never end, so
    // these cases pass only if the kind of entry or a size limit stops the read. symlink_status
    // looks at the link itself and not at what it points to.
    const Case cases[] = {
        {"not an identifier", [](const std::string& f) { WriteFile(f, "!!\n"); }, regularWith("!!\n")},
        {"empty", [](const std::string& f) { WriteFile(f, ""); }, regularWith("")},
        {"larger than any identifier", [](const std::string& f) { WriteFile(f, std::string(5000, 'a')); },
         regularWith(std::string(5000, 'a'))},
        {"a folder", [](const std::string& f) { fs::create_directory(f); }, [](const std::string& k) { return fs::is_directory(k); }},
        {"a FIFO", [](const std::string& f) { ::mkfifo(f.c_str(), 0644); },
         [](const std::string& k) { return fs::is_fifo(fs::symlink_status(k)); }},
        {"a link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
         [](const std::string& k) { return fs::is_symlink(fs::symlink_status(k)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateTestWorld w;
        w.Launch();
        MakeProgress();
        const std::string file = w.dir + "/device-id";
        // The path must be free first, because a folder, a FIFO or a link cannot be created over
        // an existing file.
        fs::remove(file);
        c.replace(file);

        // Capture covers the relaunch alone, so the messages checked below come from reading the
        // replaced identifier.
        engine::Log::SetCapture(true);
        w.Relaunch();
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        // The entry must be at error level and name the file, and the next check wants the name
        // under which the old content was kept, so that it can be found again.
        EXPECT_NE(log.find("E [DeviceId] " + file), std::string::npos) << log;
        EXPECT_NE(log.find("device-id.corrupt-1"), std::string::npos) << log;
        EXPECT_TRUE(c.keptAside(file + ".corrupt-1"));
        // A new identifier takes its place and holds from now on.
        ASSERT_TRUE(fs::is_regular_file(file));
        // The new file has to be readable by the same parser, or the next launch would put it
        // aside in turn.
        std::string made = ReadFile(file);
        EXPECT_TRUE(engine::DeviceId::Parse(made));
        // A second relaunch proves that the new identifier lasts: the same bytes are still there,
        // and nothing further was put aside.
        w.Relaunch();
        EXPECT_EQ(ReadFile(file), made);
        EXPECT_FALSE(fs::exists(file + ".corrupt-2"));
    }
}
