// The log file a player can send in: every start dated, every line timed, never unbounded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::Paths::MakeTempDir("lanedash-log");
        path = dir + "/lanedash.log";
    }
    void TearDown() override {
        engine::Log::SetFile("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir, path;
};

const std::regex kHeader(R"(==== lanedash started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \(process \d+\) ====)");
const std::regex kTimed(R"(\d\d:\d\d:\d\d\.\d{3} W \[Test\] .*)");

} // namespace

TEST_F(LogFile, EachStartWritesADatedHeaderAndEachLineItsTime) {
    for (int start = 0; start < 2; ++start) {
        engine::Log::SetFile(path);
        LOGW("Test") << "start " << start;
        engine::Log::SetFile("");
    }
    std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 4u);
    for (int i : {0, 2}) EXPECT_TRUE(std::regex_match(lines[i], kHeader)) << lines[i];
    for (int i : {1, 3}) EXPECT_TRUE(std::regex_match(lines[i], kTimed)) << lines[i];
    EXPECT_NE(lines[3].find("start 1"), std::string::npos);
}

TEST_F(LogFile, RotatesBySizeAndKeepsTheLastFewFiles) {
    constexpr size_t kLimit = 400;
    const std::string filler(60, 'x');
    // Many starts, each writing more than the limit: the files turn over within a session too.
    for (int start = 0; start < 8; ++start) {
        engine::Log::SetFile(path, kLimit);
        for (int i = 0; i < 10; ++i) LOGW("Test") << "start " << start << " line " << i << " " << filler;
        engine::Log::SetFile("");
    }
    for (const std::string& name : {path, path + ".1", path + ".2", path + ".3"}) {
        ASSERT_TRUE(fs::exists(name)) << name;
        EXPECT_LE(fs::file_size(name), kLimit + 200) << name;
    }
    EXPECT_FALSE(fs::exists(path + ".4"));
    // The newest lines are in the file itself, older ones in .1 and on; the first start is gone.
    std::string newest = Lines(path).back();
    EXPECT_NE(newest.find("start 7 line 9"), std::string::npos) << newest;
    std::string all;
    for (const std::string& name : {path, path + ".1", path + ".2", path + ".3"})
        for (const std::string& line : Lines(name)) all += line + "\n";
    EXPECT_EQ(all.find("start 0 "), std::string::npos);
    EXPECT_NE(all.find("start 7 line 0"), std::string::npos);
}

TEST_F(LogFile, AFifoInPlaceOfTheLogIsNotWrittenAndDoesNotBlock) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    engine::Log::SetFile(path);  // with no reader, opening it for writing would wait forever
    LOGW("Test") << "still running";
    engine::Log::SetFile("");
    EXPECT_TRUE(fs::is_fifo(path));
}
