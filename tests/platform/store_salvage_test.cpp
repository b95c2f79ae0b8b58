// A damaged settings store gives back every entry that lay on a page that survived.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::SqliteKeyValueStore;

namespace {

constexpr int kEntries = 300;

std::string Key(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Entry%03d", i);
    return buf;
}
// Long enough that the entries spread over a dozen or so pages.
std::string Text(int i) { return "value-" + std::to_string(i) + "-" + std::string(150, static_cast<char>('a' + i % 26)); }
int Number(int i) { return i % 2 ? -i * 1000003 : i * 7; }
bool IsInt(int i) { return i % 3 == 0; }

void Fill(KeyValueStore& s) {
    for (int i = 0; i < kEntries; ++i) {
        if (IsInt(i)) s.SetInt(Key(i), Number(i));
        else s.SetString(Key(i), Text(i));
    }
    s.SetString("Big", std::string(10000, 'B'));  // spills over several overflow pages
    ASSERT_TRUE(s.Save());
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }

uint32_t PageSize(const std::string& file) {
    uint32_t s = (uint8_t(file[16]) << 8) | uint8_t(file[17]);
    return s == 1 ? 65536 : s;
}

// Which of the entries came back, and whether each came back unchanged.
struct Recovered {
    std::vector<int> present;
    int wrong = 0;
    bool big = false;
};

Recovered Check(KeyValueStore& s) {
    Recovered r;
    for (int i = 0; i < kEntries; ++i) {
        if (!s.HasKey(Key(i))) continue;
        r.present.push_back(i);
        bool ok = IsInt(i) ? s.TypeOf(Key(i)) == KeyValueStore::EntryType::Int && s.GetInt(Key(i)) == Number(i)
                           : s.TypeOf(Key(i)) == KeyValueStore::EntryType::Text && s.GetString(Key(i)) == Text(i);
        if (!ok) ++r.wrong;
    }
    r.big = s.GetString("Big") == std::string(10000, 'B');
    return r;
}

// True when the missing entries form one run (the rows of one page are consecutive).
bool MissingFormOneRun(const std::vector<int>& present) {
    int runs = 0;
    int expected = 0;
    for (int i : present) {
        if (i != expected) ++runs;
        expected = i + 1;
    }
    if (expected != kEntries) ++runs;
    return runs <= 1;
}

class StoreSalvage : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::Paths::MakeTempDir("lanedash-salvage");
        path = dir + "/prefs.sqlite";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir, path;
};

} // namespace

TEST_F(StoreSalvage, EachKindOfDamageCostsOnlyTheEntriesOnLostPages) {
    struct Case {
        const char* name;
        std::function<void(std::string& file)> damage;
        int atLeast;              // entries that must come back
        bool allButOneRun;        // what is lost lay on one page
        bool big;                 // the entry on overflow pages comes back
    };
    const Case cases[] = {
        {"damaged header", [](std::string& f) { std::memset(f.data(), 0x5a, 100); }, kEntries, false, true},
        {"header and page size damaged", [](std::string& f) { std::memset(f.data(), 0, 32); }, kEntries, false, true},
        {"a damaged leaf page in the middle",
         [](std::string& f) {
             // The middle one of the table's leaf pages (flag 0x0D), overwritten whole.
             uint32_t size = PageSize(f);
             std::vector<size_t> leaves;
             for (size_t at = size; at + size <= f.size(); at += size)
                 if (uint8_t(f[at]) == 0x0D) leaves.push_back(at);
             ASSERT_GE(leaves.size(), 5u);
             std::memset(f.data() + leaves[leaves.size() / 2], 0xA5, size);
         },
         kEntries - 40, true, true},
        {"cut to half its length", [](std::string& f) { f.resize(f.size() / 2); }, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto s = SqliteKeyValueStore::Open(path);
            ASSERT_TRUE(s);
            Fill(*s);
        }
        // Closing folded the write-ahead log into the file: the damage hits everything.
        ASSERT_FALSE(fs::exists(path + "-wal"));
        std::string file = Bytes(path);
        const std::string original = file;
        c.damage(file);
        Put(path, file);

        engine::Log::SetCapture(true);
        auto s = SqliteKeyValueStore::Open(path);
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        ASSERT_TRUE(s);
        EXPECT_NE(log.find("E [Store] " + path + " is damaged"), std::string::npos) << log;
        EXPECT_EQ(Bytes(path + ".corrupt-1"), file) << "the damaged file is kept whole";

        Recovered r = Check(*s);
        EXPECT_EQ(r.wrong, 0);
        EXPECT_GE(static_cast<int>(r.present.size()), c.atLeast);
        EXPECT_NE(log.find(std::to_string(r.present.size() + (r.big ? 1 : 0)) + " entries recovered"), std::string::npos) << log;
        if (c.big) {
            EXPECT_TRUE(r.big);
        }
        if (c.allButOneRun) {
            EXPECT_LT(static_cast<int>(r.present.size()), kEntries);
            EXPECT_TRUE(MissingFormOneRun(r.present));
            EXPECT_EQ(r.present.front(), 0);
            EXPECT_EQ(r.present.back(), kEntries - 1);
        }
        // The fresh store is a working one, and the next launch finds it whole.
        s->SetInt("after", 1);
        EXPECT_TRUE(s->Save());
        s.reset();
        auto again = SqliteKeyValueStore::Open(path);
        EXPECT_EQ(again->GetInt("after"), 1);
        EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
    }
}

TEST_F(StoreSalvage, SavesStillInTheWriteAheadLogComeBackToo) {
    // The game was killed with its latest saves only in the log, and a page of the main file
    // was damaged.
    {
        auto s = SqliteKeyValueStore::Open(path);
        Fill(*s);
    }
    const std::string copy = dir + "/copy.sqlite";
    {
        auto s = SqliteKeyValueStore::Open(path);
        s->SetInt("Entry000", 424242);  // a later write of a key wins over the earlier one
        s->SetString("Late", "in the log");
        ASSERT_TRUE(s->Save());
        ASSERT_TRUE(fs::exists(path + "-wal"));
        fs::copy_file(path, copy);
        fs::copy_file(path + "-wal", copy + "-wal");
    }
    std::string file = Bytes(copy);
    uint32_t size = PageSize(file);
    std::vector<size_t> leaves;
    for (size_t at = size; at + size <= file.size(); at += size)
        if (uint8_t(file[at]) == 0x0D) leaves.push_back(at);
    ASSERT_GE(leaves.size(), 5u);
    std::memset(file.data() + leaves[leaves.size() / 2], 0xA5, size);
    Put(copy, file);

    engine::Log::SetCapture(true);
    auto s = SqliteKeyValueStore::Open(copy);
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    ASSERT_TRUE(s);
    EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
    EXPECT_EQ(s->GetString("Late"), "in the log");
    EXPECT_EQ(s->GetInt("Entry000"), 424242);
    Recovered r = Check(*s);
    EXPECT_EQ(r.wrong, 1);  // Entry000, with its later value
    EXPECT_GE(static_cast<int>(r.present.size()), kEntries - 40);
    EXPECT_TRUE(MissingFormOneRun(r.present));
    EXPECT_TRUE(r.big);
    EXPECT_EQ(Bytes(copy + ".corrupt-1"), file) << "the damaged file is kept as it was";
    EXPECT_TRUE(fs::exists(copy + ".corrupt-1-wal"));
}

TEST_F(StoreSalvage, SomethingOtherThanAFileInTheStoresPlaceIsKeptAside) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(path); }},
        {"a FIFO", [&] { ::mkfifo(path.c_str(), 0644); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        auto s = SqliteKeyValueStore::Open(path);
        ASSERT_TRUE(s);
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".corrupt-1")));
        s->SetInt("x", 3);
        EXPECT_TRUE(s->Save());
        EXPECT_TRUE(fs::is_regular_file(path));
    }
}
