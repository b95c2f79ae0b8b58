/*
 * Runs the real server through ServerFixture and compares its HTTP replies with the exact text or
 * fields that the game reads. An error reply comes back from the fixture as text such as "<status
 * 404>", so good and bad requests fit in one table. The daily tests move the server's clock with
 * SetNow and ask again, while tests that need other words or another configuration prepare those
 * files before Start. The log test captures what the server writes while it answers.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Log.h"
#include "server/DailyRecords.h"
#include "server_fixture.h"

using servertest::ServerFixture;

namespace {

// Empty parts are kept, so the count is always the number of separators plus one: "a;;b" gives
// three parts and an empty text gives one. The field counts checked below rely on this.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1) parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Accepts digits alone, with no sign or blank, and refuses an empty text. The tests call it before
// std::stoi, which throws on text that does not begin with a number.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    // The last two arguments let parse errors throw and allow comments in the file. A file that
    // cannot be opened reads as empty, which is also a parse error, so the test fails instead of
    // comparing with nothing.
    return nlohmann::json::parse(in, nullptr, true, true);
}

} // namespace

TEST(ServerTime, RepliesDayMonthYearHashHourMinuteSecondWithoutLeadingZeros) {
    struct Case {
        server::CivilTime now;
        const char* reply;
    };
    const Case cases[] = {
        {{2026, 1, 5, 7, 3, 9}, "5-1-2026#7:3:9"},
        {{2026, 12, 17, 9, 5, 0}, "17-12-2026#9:5:0"},
        {{2027, 3, 5, 14, 7, 9}, "5-3-2027#14:7:9"},
        {{2028, 2, 29, 0, 0, 0}, "29-2-2028#0:0:0"},
        {{2026, 10, 31, 23, 59, 59}, "31-10-2026#23:59:59"},
    };
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    for (const Case& c : cases) {
        // The clock is changed while the server runs, so the reply must be made from the time of
        // the request and not from the time of the start.
        f.SetNow(c.now);
        EXPECT_EQ(f.Get("/time.php"), c.reply);
    }
}

TEST(ServerConfig, ServesBothDocumentsAsTheFolderHasThemWithThisServersAddressInTheLinks) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    for (const char* name : {"CommonData", "BaseData"}) {
        SCOPED_TRACE(name);
        const std::string body = f.Get(std::string("/gamedownload/config/") + name + ".json");
        ASSERT_EQ(body.find("{{server}}"), std::string::npos);
        // Without exceptions a bad body gives a discarded value, which is not an object, so the
        // next line fails and prints the body.
        const auto served = nlohmann::json::parse(body, nullptr, false);
        ASSERT_TRUE(served.is_object()) << body;
        std::string expected = ReadJsonFile(f.dir + "/config/" + name + ".json").dump();
        // The placeholder is ten characters long. Searching from the beginning each time still
        // ends, because the server's address does not contain the placeholder.
        for (size_t at; (at = expected.find("{{server}}")) != std::string::npos;) expected.replace(at, 10, f.Base());
        // Both sides are compared as parsed JSON, so spacing and the order of keys do not matter.
        EXPECT_EQ(served, nlohmann::json::parse(expected));
    }
    const auto base = nlohmann::json::parse(f.Get("/gamedownload/config/BaseData.json"));
    // One link is written out in full, as a check that does not depend on the replacement loop
    // above.
    EXPECT_EQ(base["ExitGame"]["gameLink"], f.Base() + "/gamedownload/pictures/exit_game1.png");
    EXPECT_EQ(f.Get("/gamedownload/config/Other.json"), "<status 404>");
}

TEST(ServerConfig, TheShippedDocumentsCarryTheReferenceValuesAndTheGamesOwnVersion) {
    // Read straight from the source folder without a server, so these are the values that ship,
    // with the placeholders still in them.
    const auto base = ReadJsonFile(servertest::kSourceServerDir + "/config/BaseData.json");
    EXPECT_EQ(base["MenuAds"], nlohmann::json::parse("[2, 0]"));
    for (const char* list : {"VideoAds", "RewardVideoAds", "InterstitialAds"}) EXPECT_EQ(base[list], nlohmann::json::parse("[3, 1, 2]")) << list;
    EXPECT_EQ(base["InterstitialAdsShowingType"], 1);
    EXPECT_EQ(base["RewardedAdsShowingType"], 1);
    EXPECT_EQ(base["RatePopUp"]["levelNumbers"], nlohmann::json::parse("[3, 7, 10]"));
    EXPECT_EQ(base["RatePopUp"]["isEnabled"], false);
    EXPECT_EQ(base["SharePopUp"]["levelNumbers"], nlohmann::json::parse("[5, 8, 9]"));
    EXPECT_EQ(base["AdsDelay"], nlohmann::json::parse(R"({"AdToAdDelay": 30, "LevelCompletedDelay": 1, "LevelFailedDelay": 1})"));
    EXPECT_EQ(base["exitPageAdType"], 0);
    EXPECT_EQ(base["isalterAds"], false);
    // A version other than the game's own brings the update dialog at every start.
    const auto settings = ReadJsonFile(std::string(LANEDASH_SOURCE_DIR) + "/content/settings.json");
    EXPECT_EQ(base["version"]["armv7"], settings["applicationVersion"]);
    const auto common = ReadJsonFile(servertest::kSourceServerDir + "/config/CommonData.json");
    EXPECT_EQ(common["MiniMoreGames"]["isEnabled"], false);
    EXPECT_EQ(common["MiniMoreGames"]["version"], 0);
}

TEST(ServerInstalls, CountsEveryRequestPerGameIdAndRejectsIdsThatAreNotIdentifiers) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    struct Case {
        const char* query;
        const char* reply;
    };
    // The same id twice must count twice. Of the refused queries, one decodes to an id followed by
    // a quote and a semicolon, and the last gives the parameter two times, which is an error and
    // not a choice between the two.
    const Case cases[] = {
        {"?gamesid=com.lanedash.game", "Done"},
        {"?gamesid=com.lanedash.game", "Done"},
        {"?gamesid=com.other_game.x2", "Done"},
        {"", "<status 400>"},
        {"?gamesid=", "<status 400>"},
        {"?gamesid=com/lanedash", "<status 400>"},
        {"?gamesid=com.lanedash.game%27%3B--", "<status 400>"},
        {"?gamesid=a&gamesid=b", "<status 400>"},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Get(std::string("/gamedownload/installcount.php") + c.query), c.reply) << c.query;
    EXPECT_EQ(f.Get("/gamedownload/installcount.php?gamesid=" + std::string(101, 'a')), "<status 400>");
    // Two requests for this id succeeded. The refused one that begins with the same id must not
    // have been added to it.
    EXPECT_EQ(f.server->storage().InstallCount("com.lanedash.game"), 2);
    EXPECT_EQ(f.server->storage().InstallCount("com.other_game.x2"), 1);
    // The id "a" came first in the doubled parameter, so a count here would mean that the server
    // had used the first value before refusing.
    EXPECT_EQ(f.server->storage().InstallCount("a"), 0);
}

TEST(ServerDailyWord, FiveFieldsWithAWordOfTheListAKnownRewardAndARange) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    const auto words = server::DailyRecords::LoadWords(servertest::kSourceServerDir + "/words.txt");
    // With a new word each day, sixty words last about two months before the first one returns.
    ASSERT_GE(words.size(), 60u);
    const std::set<std::string> kinds{"coins", "keys", "hoverboards", "wings", "scorebooster"};
    std::set<std::string> kindsSeen;
    // Ten days in a row have to bring up all five kinds of reward, which the comparison of
    // `kindsSeen` after the loop confirms.
    for (int day = 1; day <= 10; ++day) {
        f.SetNow({2026, 3, day, 12, 0, 0});
        const std::string reply = f.PostBody("/gamedownload/marlow/GetChallenge.php", {{"table", "ChallengeiRun"}});
        const auto fields = Split(reply, ';');
        // An assertion and not an expectation, because the lines below index up to field 4: the
        // word is field 2, the reward field 3 and the range field 4.
        ASSERT_EQ(fields.size(), 5u) << reply;
        EXPECT_NE(std::find(words.begin(), words.end(), fields[2]), words.end()) << reply;
        EXPECT_TRUE(kinds.count(fields[3])) << reply;
        kindsSeen.insert(fields[3]);
        const auto range = Split(fields[4], ',');
        ASSERT_EQ(range.size(), 2u) << reply;
        ASSERT_TRUE(IsNumber(range[0]) && IsNumber(range[1])) << reply;
        // The upper end is not drawn itself, so equal ends would leave nothing to draw, while 3,4
        // leaves just 3.
        EXPECT_LT(std::stoi(range[0]), std::stoi(range[1])) << "the game draws min to max - 1: " << reply;
        if (fields[3] == "coins") {
            EXPECT_GE(std::stoi(range[0]), 100) << reply;
        }
    }
    EXPECT_EQ(kindsSeen, kinds);
    // The page answers for its own table alone: the name used by the missions page is refused, and
    // so is a form without the field.
    EXPECT_EQ(f.PostBody("/gamedownload/marlow/GetChallenge.php", {{"table", "MissionsiRun"}}), "<status 400>");
    EXPECT_EQ(f.PostBody("/gamedownload/marlow/GetChallenge.php", {}), "<status 400>");
}

TEST(ServerDailyWord, TurnsOverAtMidnightAndComesRoundAgainAfterTheWholeList) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    // Counts the words that the loader accepts, not the lines of the file, since comments and
    // skipped lines do not take up a day.
    const size_t n = server::DailyRecords::LoadWords(servertest::kSourceServerDir + "/words.txt").size();
    auto wordAt = [&](const server::CivilTime& t) {
        f.SetNow(t);
        const auto fields = Split(f.PostBody("/gamedownload/marlow/GetChallenge.php", {{"table", "ChallengeiRun"}}), ';');
        // A malformed reply becomes a fixed marker instead of an index out of range. Two markers
        // are equal, so the checks that expect different words fail on them.
        return fields.size() == 5 ? fields[2] : std::string("<bad reply>");
    };
    // The first and the last second of a day must give the same word, and one second later it must
    // change.
    const std::string morning = wordAt({2026, 1, 5, 0, 0, 0});
    EXPECT_EQ(wordAt({2026, 1, 5, 23, 59, 59}), morning);
    const std::string next = wordAt({2026, 1, 6, 0, 0, 0});
    EXPECT_NE(next, morning);
    // Across a month and a year end the days keep counting.
    EXPECT_NE(wordAt({2026, 2, 1, 8, 0, 0}), wordAt({2026, 1, 31, 8, 0, 0}));
    EXPECT_NE(wordAt({2027, 1, 1, 8, 0, 0}), wordAt({2026, 12, 31, 8, 0, 0}));
    // The list's length in days later: the same word again.
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 0;
    noon.tm_mday = 5;
    noon.tm_hour = 12;
    // timegm reads the fields as UTC, where each day has 86400 seconds, so no change to summer
    // time can shift the result. A list of 60 words would lead from 5 January to 6 March 2026.
    std::time_t t = timegm(&noon) + static_cast<std::time_t>(n) * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0, so both are shifted back to calendar
    // numbers.
    const server::CivilTime later{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 12, 0, 0};
    // Confirms first that the C library and DayNumber agree on the distance, so that a wrong word
    // below cannot come from a wrong date.
    ASSERT_EQ(server::DayNumber(later), server::DayNumber({2026, 1, 5}) + static_cast<std::int64_t>(n));
    EXPECT_EQ(wordAt(later), morning);
}

TEST(ServerDailyWord, AnswersNullWithoutAWordList) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
    };
    // A file without one usable word must act like a missing file. Its lines fail for being too
    // short, for holding hyphens and for being too long.
    const Case cases[] = {
        {"no file", nullptr},
        {"only comments and bad lines", "# nothing yet\n\nab\nnot-a-word\nTOOLONGWORD\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = engine::Paths::MakeTempDir("lanedash-words") + "/words.txt";
        // For the first case the directory exists but the file is never created.
        if (c.text) std::ofstream(path) << c.text;
        ServerFixture f(path);
        ASSERT_TRUE(f.Start());
        EXPECT_EQ(f.PostBody("/gamedownload/marlow/GetChallenge.php", {{"table", "ChallengeiRun"}}), "null");
        // `path` names the file, so its parent is the temporary directory to delete.
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
}

TEST(ServerDailyWord, TheListIsReadWordByWordReportingTheLinesItSkips) {
    const std::string dir = engine::Paths::MakeTempDir("lanedash-words");
    std::ofstream(dir + "/words.txt") << "# comment\nsun\n  Beach  \nab\nTRAIN\nSUN\nfour4\nREADINGS\nREADINGSX\r\n";
    engine::Log::SetCapture(true);
    const auto words = server::DailyRecords::LoadWords(dir + "/words.txt");
    const std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_EQ(words, (std::vector<std::string>{"SUN", "BEACH", "TRAIN", "READINGS"}));
    for (const char* line : {"words.txt:4:", "words.txt:6:", "words.txt:7:", "words.txt:9:"}) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    std::filesystem::remove_all(dir);
}

TEST(ServerItemMission, SixFieldsWithinTheRangesTheGameAccepts) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    std::set<std::string> seen;
    for (int day = 1; day <= 14; ++day) {
        f.SetNow({2026, 4, day, 9, 0, 0});
        const std::string reply = f.PostBody("/gamedownload/marlow/GetMissions.php", {{"table", "MissionsiRun"}});
        const auto fields = Split(reply, ';');
        ASSERT_EQ(fields.size(), 6u) << reply;
        // The first two fields are not checked as numbers. The other four must be, since each is
        // passed to std::stoi below.
        for (size_t i = 2; i < 6; ++i) ASSERT_TRUE(IsNumber(fields[i])) << reply;
        // The field is an index into the kinds of item, so it must stay below their number.
        // IsNumber has already ruled out a minus sign.
        EXPECT_LT(std::stoi(fields[2]), server::DailyRecords::kItemKinds) << reply;
        EXPECT_GT(std::stoi(fields[3]), 0) << reply;
        const int bonus = std::stoi(fields[4]), amount = std::stoi(fields[5]);
        EXPECT_LE(bonus, 4) << reply;
        EXPECT_GT(amount, 0) << reply;
        if (bonus == 3) {
            EXPECT_LE(amount, 10) << "head starts are capped at 10: " << reply;
        }
        if (bonus == 4) {
            EXPECT_LE(amount, 7) << "score boosters are capped at 7: " << reply;
        }
        // Cuts the reply at its second semicolon, so "a;b;3;20;1;5" is stored as ";3;20;1;5".
        // Otherwise a change in the first two fields alone would look like a new mission.
        seen.insert(reply.substr(reply.find(';', reply.find(';') + 1)));
    }
    EXPECT_GT(seen.size(), 1u) << "the mission rotates by day";
    EXPECT_EQ(f.PostBody("/gamedownload/marlow/GetMissions.php", {{"table", "ChallengeiRun"}}), "<status 400>");
}

TEST(ServerPictures, ServesTheShippedPngsAtTheirSizesAndNothingElse) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    struct Case {
        const char* name;
        unsigned width, height;
    };
    const Case cases[] = {
        {"promo_portrait.png", 338, 600}, {"promo_landscape.png", 600, 372},
        {"exit_game1.png", 256, 256}, {"exit_game2.png", 256, 256}, {"exit_game3.png", 256, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = f.client->Get((std::string("/gamedownload/pictures/") + c.name).c_str());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        const std::string& png = res->body;
        // A PNG begins with an 8-byte signature, then 8 bytes with the length and type of the
        // first chunk, then the width at byte 16 and the height at byte 20. Reading both needs 24
        // bytes.
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        auto be32 = [&](size_t at) {
            // Each byte is made unsigned before the shift, because a plain char may be negative
            // and would then spread ones over the higher bits. The bytes 0, 0, 2, 88 give 2 * 256
            // + 88 = 600.
            return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
                   (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
        };
        EXPECT_EQ(be32(16), c.width);
        EXPECT_EQ(be32(20), c.height);
    }
    // %2F is an encoded slash and %2e an encoded dot, so these names point out of the pictures
    // folder once decoded. They must get the same 404 as an unknown picture.
    for (const char* path : {"/gamedownload/pictures/other.png", "/gamedownload/pictures/..%2Fwords.txt",
                             "/gamedownload/pictures/%2e%2e/config/BaseData.json", "/gamedownload/pictures/"})
        EXPECT_EQ(f.Get(path), "<status 404>") << path;
}

TEST(ServerExitPage, EveryLinkAnswersCloseNoRateitOrAStoreIdOfTheConfiguredGames) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    for (const char* layout : {"portrait", "landscape"}) {
        SCOPED_TRACE(layout);
        const std::string page = f.Get(std::string("/gamedownload/exitpage/") + layout + ".html");
        // A multiset keeps repeats, so a link that appears twice on the page fails the comparison,
        // where a set would hide it.
        std::multiset<std::string> answers;
        for (size_t at = 0; (at = page.find("href=\"", at)) != std::string::npos;) {
            // Steps over the six characters of href=" to the start of the address. The next search
            // goes on from there, so the loop moves forward with each link.
            at += 6;
            const std::string href = page.substr(at, page.find('"', at) - at);
            ASSERT_TRUE(href.starts_with("webviewcallback:")) << href;
            // The prefix checked above is 16 characters long with its colon, and what follows it
            // is the answer the game receives.
            answers.insert(href.substr(16));
        }
        EXPECT_EQ(answers, (std::multiset<std::string>{"close", "no", "rateit", "com.lanedash.promo.harbour",
                                                       "com.lanedash.promo.glacier", "com.lanedash.promo.meadow"}));
        for (int i = 1; i <= 3; ++i)
            EXPECT_NE(page.find("<img src=\"" + f.Base() + "/gamedownload/pictures/exit_game" + std::to_string(i) + ".png\""), std::string::npos);
    }
}

TEST(ServerExitPage, LeavesOutGamesWhoseStoreIdOrPictureIsNotClean) {
    ServerFixture f;
    // The fixture already has its own copy of the configuration before Start, so the edits do not
    // touch the shipped file and are in place when the server comes up.
    auto base = ReadJsonFile(f.dir + "/config/BaseData.json");
    base["ExitGame"]["gamePackage"] = "x\"><script>alert(1)</script>";
    // The second game keeps its shipped store id, so the picture link is the one reason to leave
    // it out.
    base["ExitGame"]["gameLink2"] = "javascript:alert(2)";
    base["ExitGame"]["gamePackage3"] = "com.lanedash.promo.meadow";
    // A query with an ampersand is valid in a picture address, so this game must stay on the page.
    base["ExitGame"]["gameLink3"] = "https://pictures.example/a.png?x=1&y=2";
    std::ofstream(f.dir + "/config/BaseData.json") << base.dump();
    ASSERT_TRUE(f.Start());
    const std::string page = f.Get("/gamedownload/exitpage/portrait.html");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("javascript:"), std::string::npos);
    EXPECT_EQ(page.find("com.lanedash.promo.harbour"), std::string::npos);
    EXPECT_EQ(page.find("com.lanedash.promo.glacier"), std::string::npos);
    EXPECT_NE(page.find("href=\"webviewcallback:com.lanedash.promo.meadow\""), std::string::npos);
    EXPECT_NE(page.find("https://pictures.example/a.png?x=1&amp;y=2"), std::string::npos) << "attribute text is escaped";
    // Leaving out two games must not cost the page its own links.
    EXPECT_NE(page.find("webviewcallback:close"), std::string::npos);
}

TEST(ServerLog, OneLinePerRequestWithMethodPathStatusAndTimeButNoQueryOrForm) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    engine::Log::SetCapture(true);
    f.Get("/gamedownload/installcount.php?gamesid=com.secret.game");
    f.PostBody("/gamedownload/marlow/PostScore.php", {{"table", "useQuillmoor"}, {"idUser", "install-7f3a"}, {"name", "Maya"},
                                                      {"avatar", "Null"}, {"score", "10"}, {"country", "US"}});
    f.Get("/no/such/path");
    // %0A decodes to a line break and %20 to a space. Written as it is, the decoded path would
    // start a line of its own that looks like a message from the server.
    f.Get("/gamedownload/pictures/%0AI%20[Server]%20forged");
    // The server is stopped before the log is taken, so that no request is still being written to
    // it.
    f.server->Stop();
    const std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    // The status follows directly after the path, which shows that the query was cut off and not
    // just shortened.
    EXPECT_NE(log.find("GET /gamedownload/installcount.php 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST /gamedownload/marlow/PostScore.php 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("GET /no/such/path 404 "), std::string::npos) << log;
    EXPECT_NE(log.find(" ms"), std::string::npos) << log;
    // The id from the query and the values from the form must be missing from the entire log, not
    // just from the request lines. The last entry looks for the line break together with the text
    // behind it.
    for (const char* secret : {"com.secret.game", "install-7f3a", "Maya", "\nI [Server] forged"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
}
