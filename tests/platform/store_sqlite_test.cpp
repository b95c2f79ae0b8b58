/*
 * Drives the SQLite-backed key-value store through real files in a temporary folder, mostly by
 * writing, closing and opening the same path again. Writes are visible at once in the store that
 * made them but reach the next opening only after `Save`, so the order of write, save and close
 * decides what each test expects. `Open` creates what is missing and sets an unreadable file aside
 * under a numbered name, while `OpenExisting` does neither. Inner scopes, `reset` and temporaries
 * end a store's life before its file is opened again or altered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::SqliteKeyValueStore;

namespace {

// `SetUp` only chooses the path; no store file exists until a test opens a store or writes bytes
// there.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::Paths::MakeTempDir("lanedash-store");
        path = dir + "/prefs.sqlite";
    }
    void TearDown() override {
        // The error code is ignored, so a clean-up problem neither throws nor fails the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void WriteGarbage(const std::string& bytes) {
        // Truncating replaces whatever was at the path, including a working store written earlier
        // in the same test.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string dir;
    std::string path;
};

} // namespace

TEST_F(StoreFile, KeepsTypedEntriesUnderExactKeysAcrossReopen) {
    {
        // The inner scope destroys this store before the second `Open`, so the values checked
        // later come from the file and not from memory.
        auto s = SqliteKeyValueStore::Open(path);
        ASSERT_TRUE(s);
        s->SetInt("SaveTotalUseGame", 7);
        s->SetString("SaveCoin", "1200");
        // Differs from the key above only in case and must stay a separate entry. The later lookup
        // of "SAVECOIN" finds nothing for the same reason.
        s->SetString("savecoin", "other");
        s->SetString("Empty", "");
        // Quotes and SQL text in a key or value have to be stored as plain data; if they were
        // pasted into a statement, this entry would break it.
        s->SetString("'; DROP TABLE prefs; --", "it's \"quoted\"");
        ASSERT_TRUE(s->Save());
    }
    auto s = SqliteKeyValueStore::Open(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("SaveTotalUseGame"), 7);
    EXPECT_EQ(s->GetString("SaveCoin"), "1200");
    EXPECT_EQ(s->GetString("savecoin"), "other");
    EXPECT_FALSE(s->HasKey("SAVECOIN"));
    EXPECT_TRUE(s->HasKey("Empty"));
    // An empty string is a stored value, so the fallback applies only to absent or differently
    // typed entries.
    EXPECT_EQ(s->GetString("Empty", "fallback"), "");
    EXPECT_EQ(s->GetString("'; DROP TABLE prefs; --"), "it's \"quoted\"");
    // Keys come back in byte order: the apostrophe sorts before capitals, and capitals before
    // lower case, which puts "savecoin" last.
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"'; DROP TABLE prefs; --", "Empty", "SaveCoin", "SaveTotalUseGame", "savecoin"}));
}

// Values are not converted between types: the text "5" read as an integer gives the default -1,
// not 5.
TEST_F(StoreFile, ReadingAnEntryAsTheOtherTypeGivesTheDefault) {
    auto s = SqliteKeyValueStore::Open(path);
    s->SetInt("n", 5);
    s->SetString("t", "5");
    EXPECT_EQ(s->GetString("n", "none"), "none");
    EXPECT_EQ(s->GetInt("t", -1), -1);
    EXPECT_EQ(s->TypeOf("n"), KeyValueStore::EntryType::Int);
    EXPECT_EQ(s->TypeOf("t"), KeyValueStore::EntryType::Text);
    EXPECT_EQ(s->TypeOf("absent"), KeyValueStore::EntryType::None);

    // Writing a key again with the other type replaces both its value and its type, so the old 5
    // is no longer readable.
    s->SetString("n", "now text");
    EXPECT_EQ(s->GetInt("n", -1), -1);
    EXPECT_EQ(s->GetString("n"), "now text");
}

TEST_F(StoreFile, WritesWithoutSaveAreLostAndSavedOnesKept) {
    {
        auto s = SqliteKeyValueStore::Open(path);
        s->SetString("kept", "yes");
        ASSERT_TRUE(s->Save());
        s->SetString("lost", "yes");
        // The deletion is as unsaved as the write before it, so after reopening "kept" is back and
        // "lost" is gone.
        s->DeleteKey("kept");
        EXPECT_TRUE(s->HasKey("lost"));  // the store itself sees its unsaved writes
        EXPECT_TRUE(s->HasUnsavedWrites());
    }
    auto s = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(s->GetString("kept"), "yes");
    EXPECT_FALSE(s->HasKey("lost"));
}

TEST_F(StoreFile, DeleteAllNeedsASaveToo) {
    {
        auto s = SqliteKeyValueStore::Open(path);
        s->SetInt("a", 1);
        s->SetInt("b", 2);
        s->Save();
        s->DeleteAll();
        // The store sees its own deletion at once, yet the next opening still finds both entries
        // because no save followed.
        EXPECT_TRUE(s->Keys().empty());
    }
    {
        auto s = SqliteKeyValueStore::Open(path);
        EXPECT_EQ(s->Keys().size(), 2u);
        s->DeleteAll();
        s->Save();
    }
    EXPECT_TRUE(SqliteKeyValueStore::Open(path)->Keys().empty());
}

TEST_F(StoreFile, AFileThatIsNotADatabaseIsKeptAsideAndReplaced) {
    const std::string garbage = "this is not a database, just bytes \x01\x02\x03";
    WriteGarbage(garbage);
    // Capture surrounds `Open` alone, so the log text examined below comes from the replacement of
    // the damaged file.
    engine::Log::SetCapture(true);
    auto s = SqliteKeyValueStore::Open(path);
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);

    ASSERT_TRUE(s);
    EXPECT_NE(log.find("corrupt-1"), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(path + ".corrupt-1"));
    std::ifstream kept(path + ".corrupt-1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);

    s->SetString("SaveCoin", "5");
    EXPECT_TRUE(s->Save());
    // Closes the store first, so the value read next has to come from the new file.
    s.reset();
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetString("SaveCoin"), "5");

    // A second damaged file does not overwrite the first one kept.
    WriteGarbage("more garbage");
    ASSERT_TRUE(SqliteKeyValueStore::Open(path));
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    EXPECT_TRUE(fs::exists(path + ".corrupt-2"));
}

// The 400 values of 200 bytes make at least 80,000 bytes of data, so keeping a third of the file
// surely cuts away entries. The test asks only that the store opens and accepts new writes, not
// how many old entries return.
TEST_F(StoreFile, ATruncatedStoreOpensAndStaysUsable) {
    {
        auto s = SqliteKeyValueStore::Open(path);
        for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'x'));
        s->Save();
    }
    // Closing folded the write-ahead log into the main file; now cut that file short.
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    ASSERT_FALSE(ec);
    fs::resize_file(path, size / 3, ec);
    // Removing the side files keeps a leftover log from supplying the pages just cut off. They may
    // already be absent, which the error code absorbs.
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);

    auto s = SqliteKeyValueStore::Open(path);
    ASSERT_TRUE(s);
    s->SetString("after", "ok");
    EXPECT_TRUE(s->Save());
    EXPECT_EQ(s->GetString("after"), "ok");
}

// A missing file and a garbage file must both give no store and leave the folder as it was:
// nothing created, nothing moved aside.
TEST_F(StoreFile, OpenExistingNeverCreatesOrRepairs) {
    EXPECT_FALSE(SqliteKeyValueStore::OpenExisting(path));
    EXPECT_FALSE(fs::exists(path));

    WriteGarbage("garbage");
    EXPECT_FALSE(SqliteKeyValueStore::OpenExisting(path));
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));

    fs::remove(path);
    // The temporary store closes at the end of this statement. Even with no entries written, it
    // must leave a file that `OpenExisting` accepts.
    SqliteKeyValueStore::Open(path)->Save();
    EXPECT_TRUE(SqliteKeyValueStore::OpenExisting(path));
}

// Neither "a" nor "b" exists beforehand, so opening has to create the whole chain of folders.
TEST_F(StoreFile, CreatesMissingParentFolders) {
    std::string nested = dir + "/a/b/prefs.sqlite";
    auto s = SqliteKeyValueStore::Open(nested);
    ASSERT_TRUE(s);
    s->SetInt("x", 1);
    EXPECT_TRUE(s->Save());
    EXPECT_TRUE(fs::exists(nested));
}
