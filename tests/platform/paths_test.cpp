// Where the game looks for its content: the override, beside the executable, then where the
// install rule puts it; nothing from the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// An installed tree in a temporary folder: <root>/bin is the executable's folder.
struct Tree {
    // The root must stay the first member, since the paths below are built from it in declaration
    // order.
    fs::path root = Paths::MakeTempDir("lanedash-paths");
    fs::path bin = root / "bin";
    fs::path beside = bin / "content";
    fs::path installed = root / "share" / "lanedash" / "content";
    fs::path overrideDir = root / "mine";
    // Only bin is created; the other folders stay absent until a case asks for them.
    Tree() { fs::create_directories(bin); }
    ~Tree() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A folder with the segments, or only the language table, or neither (a stray "content").
    enum class Holds { Segments, LanguageTable, Nothing };
    static void Make(const fs::path& dir, Holds holds) {
        fs::create_directories(dir);
        if (holds == Holds::Segments) fs::create_directories(dir / "segments");
        // The temporary stream closes at the end of this statement, so the table is on disk before
        // the lookup runs.
        if (holds == Holds::LanguageTable) std::ofstream(dir / "MultiLanguageData.tsv") << "Key\tEnglish\n";
    }
};

} // namespace

TEST(ContentLookup, OverrideThenBesideTheGameThenTheInstalledShareFolder) {
    using Holds = Tree::Holds;
    enum class Where { Override, Beside, Installed };
    struct Case {
        const char* name;
        bool overrideSet, overrideExists;
        // nullopt means the folder does not exist, while Holds::Nothing means it exists without
        // any content in it.
        std::optional<Holds> beside, installed;
        Where expected;
        bool complains;
    };
    const Case cases[] = {
        {"the override wins over both", true, true, Holds::Segments, Holds::Segments, Where::Override, false},
        {"a missing override is reported and skipped", true, false, Holds::Segments, Holds::Segments, Where::Beside, true},
        {"beside the game before the installed copy", false, false, Holds::LanguageTable, Holds::Segments, Where::Beside, false},
        {"only the installed copy", false, false, std::nullopt, Holds::Segments, Where::Installed, false},
        {"a stray content folder beside the game is passed over", false, false, Holds::Nothing, Holds::LanguageTable,
         Where::Installed, false},
        {"nothing anywhere: reported, and the folder beside the game", false, false, std::nullopt, std::nullopt, Where::Beside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        if (c.overrideExists) fs::create_directories(t.overrideDir);
        if (c.beside) Tree::Make(t.beside, *c.beside);
        if (c.installed) Tree::Make(t.installed, *c.installed);
        // Capture must be on before the lookup and emptied before it is turned off, so that the
        // text belongs to this case alone.
        Log::SetCapture(true);
        std::string found = Paths::FindContentDir(c.overrideSet ? t.overrideDir.string() : "", t.bin.string());
        std::string logged = Log::TakeCaptured();
        Log::SetCapture(false);
        const fs::path& want = c.expected == Where::Override ? t.overrideDir : c.expected == Where::Beside ? t.beside : t.installed;
        // Paths are compared by normalised spelling, because the expected folder need not exist,
        // as in the last case. A result written as bin/../share would still match share.
        EXPECT_EQ(fs::path(found).lexically_normal(), want.lexically_normal());
        EXPECT_EQ(!logged.empty(), c.complains) << logged;
    }
}

TEST(ContentLookup, TheBuildTreeFindsTheShippedContentBesideItsPrograms) {
    std::string dir = Paths::FindContentDir("", Paths::ExecutableDir());
    EXPECT_TRUE(fs::is_directory(fs::path(dir) / "segments")) << dir;
    // Comparing the parent folder rules out a copy found in the installed share folder.
    EXPECT_EQ(fs::path(dir).parent_path(), fs::path(Paths::ExecutableDir()));
}
