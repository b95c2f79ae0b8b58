// Reading the files a player or a system can put in the game's way: only regular files, capped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/core/DeviceId.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;
using engine::Files::ReadStatus;

namespace {

// Each test gets its own temporary folder, so files left by one cannot change the numbering or the
// results of another.
class FileReads : public ::testing::Test {
protected:
    void SetUp() override { dir = engine::Paths::MakeTempDir("lanedash-reads"); }
    void TearDown() override {
        // The `error_code` overload keeps a failed clean-up from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Put(const std::string& name, const std::string& bytes) {
        std::string p = dir + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned. Binary mode keeps bytes such as "\r\n" unchanged.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string dir;
};

} // namespace

// The table sets the cap at 100 bytes, so the 100-byte file is read and the 101-byte one is
// refused. The FIFO and the device links must be refused without reading: a FIFO with no writer
// could block, and the devices never reach an end.
TEST_F(FileReads, OnlyRegularFilesWithinTheCapAreRead) {
    struct Case {
        const char* name;
        // Creates the file system entry and returns its path. It runs inside the loop, one case at
        // a time.
        std::function<std::string()> make;
        ReadStatus expected;
        // Whether `Read` is expected to log the path. A missing file is an ordinary state and
        // stays silent, unlike a refused one.
        bool logged;
    };
    const Case cases[] = {
        {"regular file", [&] { return Put("plain", "hello"); }, ReadStatus::Ok, false},
        {"empty file", [&] { return Put("empty", ""); }, ReadStatus::Ok, false},
        {"missing", [&] { return dir + "/absent"; }, ReadStatus::Missing, false},
        {"below a file", [&] { return Put("file", "x") + "/inner"; }, ReadStatus::Missing, false},
        {"folder", [&] { fs::create_directory(dir + "/sub"); return dir + "/sub"; }, ReadStatus::NotAFile, true},
        {"FIFO with no writer", [&] { ::mkfifo((dir + "/pipe").c_str(), 0644); return dir + "/pipe"; }, ReadStatus::NotAFile, true},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", dir + "/zero"); return dir + "/zero"; }, ReadStatus::NotAFile, true},
        {"link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", dir + "/rand"); return dir + "/rand"; }, ReadStatus::NotAFile, true},
        {"larger than the cap", [&] { return Put("big", std::string(101, 'x')); }, ReadStatus::TooLarge, true},
        {"exactly the cap", [&] { return Put("full", std::string(100, 'x')); }, ReadStatus::Ok, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.make();
        engine::Log::SetCapture(true);
        // Starting from a non-empty string shows that a failed read clears the output and does not
        // leave old contents for the caller to use.
        std::string out = "stale";
        ReadStatus got = engine::Files::Read(path, 100, out, "Test");
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        EXPECT_EQ(got, c.expected);
        // `Check` must reach the same verdict as `Read` for the same path and cap. It runs after
        // the log was taken, so its own messages do not affect the log test below.
        EXPECT_EQ(engine::Files::Check(path, 100, "Test"), c.expected);
        if (got != ReadStatus::Ok) {
            EXPECT_TRUE(out.empty());
        }
        // Each refusal names the file, so a player's report says which one is in the way.
        EXPECT_EQ(log.find(path) != std::string::npos, c.logged) << log;
    }
    std::string out;
    // Line endings must come through untouched, "\r\n" included.
    ASSERT_EQ(engine::Files::Read(Put("text", "two\nlines\r\n"), 100, out), ReadStatus::Ok);
    EXPECT_EQ(out, "two\nlines\r\n");
}

// Writing "data" again after the first move makes the same name collide, so the second copy has to
// take number 2 and leave number 1 alone.
TEST_F(FileReads, MovingAsideTakesTheFirstFreeNumber) {
    Put("data", "one");
    EXPECT_EQ(engine::Files::MoveAside(dir + "/data"), dir + "/data.corrupt-1");
    Put("data", "two");
    EXPECT_EQ(engine::Files::MoveAside(dir + "/data"), dir + "/data.corrupt-2");
    EXPECT_FALSE(fs::exists(dir + "/data"));
    // Reading the first copy back shows that the second move did not overwrite it.
    std::ifstream first(dir + "/data.corrupt-1");
    std::string text;
    first >> text;
    EXPECT_EQ(text, "one");
    // With nothing to move, the result is an empty string in place of a new path.
    EXPECT_EQ(engine::Files::MoveAside(dir + "/absent"), "");
    // Two calls for one path must give different names, so that two writers do not share a
    // temporary file.
    EXPECT_NE(engine::Files::UniqueTempName(dir + "/x"), engine::Files::UniqueTempName(dir + "/x"));
}

TEST(DeviceIdText, WhiteSpaceAroundTheIdentifierIsNotPartOfIt) {
    const std::string id = "k3Yq9aBcDeFgHiJkLmNoPqRsTuVwXyZ01";
    struct Case {
        std::string text;
        // `nullopt` stands for text from which no usable identifier can be taken.
        std::optional<std::string> expected;
    };
    // Besides white space, a leading UTF-8 byte order mark and any lines after the identifier are
    // dropped. The last case passes its length of 8 explicitly: built from the literal alone, the
    // string would stop at the NUL and become "abcde", which is long enough to be accepted.
    const Case cases[] = {
        {id + "\n", id},
        {id, id},
        {id + "\r\n", id},
        {id + " \n", id},
        {id + "\n\n", id},
        {"  " + id + "\t\n", id},
        {"\xEF\xBB\xBF" + id + "\n", id},
        {id + "\nnotes a player added\n", id},
        {"ab-1.", "ab-1."},            // five cipher symbols are enough
        {"abcd\n", std::nullopt},      // too short for the cipher key
        {"", std::nullopt},
        {"\n\n", std::nullopt},
        {"ab cdefgh", std::nullopt},   // an inner space is not an identifier
        {"!bcdefgh", std::nullopt},    // the key's symbols must be in the cipher alphabet
        {std::string("abcde\0fg", 8), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DeviceId::Parse(c.text), c.expected) << "'" << c.text << "'";
}
