/*
 * Posts score forms to a live server and compares the plain-text lists it sends back, row by row.
 * Score() and Top() build valid forms, and a test changes one field to probe one rule, while
 * Line() spells out the row expected in the reply. Each test has its own fixture and so begins
 * with an empty score table. Within a test the order of posts matters, because equal scores rank
 * by who reached them first.
 */
#include <gtest/gtest.h>

#include "server_fixture.h"

using servertest::ServerFixture;

namespace {

constexpr const char* kPost = "/gamedownload/marlow/PostScore.php";
constexpr const char* kTop = "/gamedownload/marlow/GetCountry.php";

// Params is a multimap: changing a field means find() or erase() first, since emplace() alone
// would send it twice.
httplib::Params Score(const std::string& id, const std::string& name, long long score, const std::string& country = "US") {
    return {{"table", "useQuillmoor"}, {"idUser", id},       {"name", name},  {"avatar", "Null"}, {"score", std::to_string(score)},
            {"country", country},      {"win", "0"},          {"lose", "0"},   {"fail", "0"}};
}

httplib::Params Top(const std::string& country) { return {{"table", "useQuillmoor"}, {"limit", "30"}, {"country", country}}; }

std::string Line(const std::string& name, long long score, const std::string& avatar = "Null") {
    return name + ";" + avatar + ";" + std::to_string(score) + "\n";
}

} // namespace

TEST(ServerScores, TheTopThirtyOfACountryHighestFirstAndOnlyThatCountry) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    // 35 players in US posted in a shuffled order, 3 in FR with higher scores than any of them.
    for (int i = 0; i < 35; ++i) {
        // 13 and 35 have no common factor, so k takes each value from 0 to 34 once: 0, 13, 26, 4
        // and so on.
        const int k = (i * 13) % 35;
        ASSERT_EQ(f.PostBody(kPost, Score("us-" + std::to_string(k), "Runner " + std::to_string(k), 1000 + 10 * k)), "Done");
    }
    // Posted lowest first and under one shared name, so the list must sort by score and tell
    // players apart by id.
    for (int k = 0; k < 3; ++k) ASSERT_EQ(f.PostBody(kPost, Score("fr-" + std::to_string(k), "Coureur", 90000 + k, "FR")), "Done");

    std::string expected;
    // Places 34 down to 5 make exactly 30 rows; the five lowest, 1000 to 1040, fall off the end.
    for (int k = 34; k >= 5; --k) expected += Line("Runner " + std::to_string(k), 1000 + 10 * k);
    EXPECT_EQ(f.PostBody(kTop, Top("US")), expected);
    EXPECT_EQ(f.PostBody(kTop, Top("FR")), Line("Coureur", 90002) + Line("Coureur", 90001) + Line("Coureur", 90000));
    // A country without players answers the word "null", not an empty body.
    EXPECT_EQ(f.PostBody(kTop, Top("DE")), "null");
    // A smaller limit is kept; a larger one is held at 30.
    httplib::Params three = Top("US");
    three.find("limit")->second = "3";
    EXPECT_EQ(f.PostBody(kTop, three), Line("Runner 34", 1340) + Line("Runner 33", 1330) + Line("Runner 32", 1320));
    httplib::Params many = Top("US");
    many.find("limit")->second = "500";
    EXPECT_EQ(f.PostBody(kTop, many), expected);
}

TEST(ServerScores, OneRowPerPlayerKeepsTheBestScoreAndTheLatestNameAvatarAndCountry) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    struct Step {
        httplib::Params post;
        const char* usTop;  // the US list after the post
        const char* frTop;
    };
    // The steps build on each other in one table, so their order cannot change. In the last one
    // Ana posts only 100 from FR, yet her best of 800 moves there with her and leaves Ben alone in
    // US.
    const Step steps[] = {
        {Score("p1", "Ana", 500), "Ana;Null;500\n", "null"},
        {Score("p1", "Ana", 300), "Ana;Null;500\n", "null"},     // lower: the best stays
        {Score("p1", "Ana B", 200), "Ana B;Null;500\n", "null"}, // the name follows
        {Score("p1", "Ana B", 800), "Ana B;Null;800\n", "null"}, // higher: raised
        {Score("p2", "Ben", 800), "Ana B;Null;800\nBen;Null;800\n", "null"},  // a tie: who reached it first
        {Score("p1", "Ana B", 100, "FR"), "Ben;Null;800\n", "Ana B;Null;800\n"},  // moved country
    };
    for (const Step& s : steps) {
        ASSERT_EQ(f.PostBody(kPost, s.post), "Done");
        EXPECT_EQ(f.PostBody(kTop, Top("US")), s.usTop);
        EXPECT_EQ(f.PostBody(kTop, Top("FR")), s.frTop);
    }
    // An avatar address goes back as it came.
    httplib::Params withAvatar = Score("p3", "Cy", 50);
    // The & and = inside the address would split the form if they were not encoded on the way in
    // and decoded once.
    withAvatar.find("avatar")->second = "https://avatars.example/c.png?size=64&v=2";
    ASSERT_EQ(f.PostBody(kPost, withAvatar), "Done");
    const std::string top = f.PostBody(kTop, Top("US"));
    // Searches for the row instead of comparing the whole list, because Ben is still in US.
    EXPECT_NE(top.find(Line("Cy", 50, "https://avatars.example/c.png?size=64&v=2")), std::string::npos) << top;
}

TEST(ServerScores, ScoresOutliveTheServer) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    ASSERT_EQ(f.PostBody(kPost, Score("p1", "Ana", 500)), "Done");
    ASSERT_EQ(f.PostBody(kPost, Score("p2", "Ben", 500)), "Done");
    // Both are destroyed before the second Start(), which opens the same data folder again and
    // makes a client for the new port.
    f.client.reset();
    f.server.reset();
    ASSERT_TRUE(f.Start());
    // Cy ties with two players from before the restart, so the order of arrival has to come from
    // the stored data.
    ASSERT_EQ(f.PostBody(kPost, Score("p3", "Cy", 500)), "Done");
    // Equal scores keep the order they were reached in, across restarts too.
    EXPECT_EQ(f.PostBody(kTop, Top("US")), Line("Ana", 500) + Line("Ben", 500) + Line("Cy", 500));
}

TEST(ServerScores, EveryFieldOutsideItsRuleIsRejectedAndNothingIsStored) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    struct Case {
        const char* field;
        std::string value;  // replaces the field of a good post; "<absent>" removes it
    };
    // Lengths sit one past the limit: 33 characters for a name, where 32 pass in a later test. A
    // semicolon or line break in a name would read as an extra column or row in the reply. The
    // name with a zero byte gives its length, as the string would otherwise end at "Ana".
    const Case cases[] = {
        {"table", "scores"},
        {"table", "<absent>"},
        {"idUser", ""},
        {"idUser", std::string(65, 'a')},
        {"idUser", "id with space"},
        {"idUser", "<absent>"},
        {"name", ""},
        {"name", std::string(33, 'n')},
        {"name", "Ana;9999999"},
        {"name", "Ana\nBen;Null;99999"},
        {"name", std::string("Ana\0", 4)},
        {"name", "\xC3\x28"},            // broken UTF-8
        {"name", "\xE0\x80\xAF"},        // overlong '/'
        {"name", "\xED\xA0\x80"},        // a surrogate
        {"avatar", "javascript:alert(1)"},
        {"avatar", "https://a.example/x;y"},
        {"avatar", "https://a.example/x\"onerror=\"y"},
        {"avatar", "https://" + std::string(600, 'a')},
        {"avatar", "<absent>"},
        {"score", "12a"},
        {"score", "-5"},
        {"score", "1e5"},
        {"score", " 12"},
        {"score", "12.5"},
        {"score", ""},
        {"score", "99999999999999"},
        {"score", "<absent>"},
        {"country", "U S"},
        {"country", "US'--"},
        {"country", std::string(17, 'U')},
        {"country", "<absent>"},
        {"win", "x"},
        {"lose", "-1"},
        {"fail", "2000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        httplib::Params post = Score("p1", "Ana", 100);
        // Without the erase, the emplace would add a second value and the post would be refused
        // for being ambiguous, not for the value under test.
        post.erase(c.field);
        if (c.value != "<absent>") post.emplace(c.field, c.value);
        auto res = f.Post(kPost, post);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        // The reply names the field, which proves that the intended rule refused the post and not
        // some other one.
        EXPECT_EQ(res->body, std::string("Rejected: ") + c.field);
    }
    // A field sent twice is ambiguous.
    httplib::Params twice = Score("p1", "Ana", 100);
    twice.emplace("score", "999");
    EXPECT_EQ(f.PostBody(kPost, twice), "<status 400>");
    // Read straight from storage: a stored row from any refused post that kept country US would
    // show up here.
    EXPECT_EQ(f.server->storage().TopScores("US", 30), std::vector<server::RivalScore>{});
    // The fetch checks its fields too.
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"country", "U S"}, {"limit", "0"}, {"limit", "ten"}, {"table", "other"}}) {
        httplib::Params top = Top("US");
        top.erase(field);
        top.emplace(field, value);
        EXPECT_EQ(f.PostBody(kTop, top), "<status 400>") << field << " = " << value;
    }
}

TEST(ServerScores, NamesThatLookLikeSqlOrMarkupAreStoredAndReturnedAsTheyCame) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    // The Japanese name shows that the limit counts characters, as its 45 bytes would exceed 32.
    // "%27%3B" must come back unchanged; decoding it a second time would turn it into a quote and
    // a semicolon.
    const std::vector<std::string> names = {
        "x'),('y',9) DROP TABLE scores--",
        "' OR '1'='1",
        "\"quoted\" \\ back`tick",
        "<b>bold</b> & co",
        "名前はとても長いプレイヤーです",  // 15 characters, 45 bytes
        "%27%3B",
        std::string(32, 'x'),
        "\xF0\x9F\x8F\x83 runner",
    };
    long long score = 1000;
    std::string expected;
    // Scores fall by 10 from 1000 to 930, so the expected list is simply the order of posting.
    for (size_t i = 0; i < names.size(); ++i, score -= 10) {
        ASSERT_EQ(f.PostBody(kPost, Score("sql-" + std::to_string(i), names[i], score)), "Done") << names[i];
        expected += Line(names[i], score);
    }
    EXPECT_EQ(f.PostBody(kTop, Top("US")), expected);
    // The table is still there and still takes posts.
    ASSERT_EQ(f.PostBody(kPost, Score("after", "After", 5)), "Done");
    // Eight names and the extra post make nine rows, well under the limit of 30, so none is cut
    // off.
    EXPECT_EQ(f.server->storage().TopScores("US", 30)->size(), names.size() + 1);
}

TEST(ServerScores, MultipartFormsAreReadLikeUrlEncodedOnes) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    httplib::MultipartFormDataItems items;
    // The empty file name and content type make each item a plain form field, not an upload.
    for (const auto& [name, value] : Score("mp", "Multi Part", 77)) items.push_back({name, value, "", ""});
    auto res = f.client->Post(kPost, items);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "Done");
    EXPECT_EQ(f.PostBody(kTop, Top("US")), Line("Multi Part", 77));
}

TEST(ServerLimits, ABodyOverTheCapIsRefusedAndTheServerGoesOn) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    // The value alone fills the cap, so the 24 characters before it push the body over.
    const std::string big = "table=useQuillmoor&name=" + std::string(server::LaneDashServer::kMaxPayload, 'a');
    auto res = f.client->Post(kPost, big, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    // The same server must still accept an ordinary post after refusing the large one.
    EXPECT_EQ(f.PostBody(kPost, Score("p1", "Ana", 1)), "Done");
}

TEST(ServerScores, APlayersPlaceAndNeighboursAndARetriedPost) {
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    constexpr const char* kRank = "/gamedownload/marlow/GetRank.php";
    constexpr const char* kAround = "/gamedownload/marlow/GetAround.php";
    for (int k = 0; k < 6; ++k) ASSERT_EQ(f.PostBody(kPost, Score("p" + std::to_string(k), "P" + std::to_string(k), 100 * k)), "Done");
    auto rank = [&](const std::string& id) { return f.PostBody(kRank, {{"table", "useQuillmoor"}, {"idUser", id}}); };
    auto around = [&](const std::string& id, const std::string& radius) {
        return f.PostBody(kAround, {{"table", "useQuillmoor"}, {"idUser", id}, {"radius", radius}});
    };
    // The reply gives place, country and best score, then the counts beginning with wins. Only p5
    // with 500 is ahead of p4, hence place 2.
    EXPECT_EQ(rank("p4"), "2;US;400;0;0;0");
    EXPECT_EQ(rank("nobody"), "null");
    EXPECT_EQ(around("p4", "1"), "1;P5;Null;500\n2;P4;Null;400\n3;P3;Null;300\n");
    // p0 is last at place 6, so a radius of 2 reaches up to place 4 and finds nobody below; the
    // list is shorter, not shifted.
    EXPECT_EQ(around("p0", "2"), "4;P2;Null;200\n5;P1;Null;100\n6;P0;Null;0\n");
    EXPECT_EQ(around("nobody", "2"), "null");

    // The game sends a post again when the reply was lost: with its post id, nothing changes.
    httplib::Params post = Score("p0", "P0", 50);
    // Two wins make a repeat visible: if the second post counted as well, the total would be 4.
    post.find("win")->second = "2";
    post.emplace("postId", "run-7");
    ASSERT_EQ(f.PostBody(kPost, post), "Done");
    ASSERT_EQ(f.PostBody(kPost, post), "Done");
    // The new best of 50 is still below p1's 100, so the place stays 6.
    EXPECT_EQ(rank("p0"), "6;US;50;2;0;0");

    struct Bad {
        const char* path;
        const char* field;
        const char* value;
    };
    // With radius 1 and 2 accepted above, 0 and 11 lie outside the allowed range. An empty post id
    // is refused, although leaving the field out is fine.
    for (const Bad& b : {Bad{kRank, "idUser", "a b"}, Bad{kRank, "table", "x"}, Bad{kAround, "radius", "0"},
                         Bad{kAround, "radius", "11"}, Bad{kAround, "idUser", ""}, Bad{kPost, "postId", "x;y"},
                         Bad{kPost, "postId", ""}}) {
        // Starts from a form that suits the path. The GetAround forms have no radius, so for its
        // empty idUser the reply must name idUser and not the absent radius.
        httplib::Params form = std::string(b.path) == kPost ? Score("p9", "P9", 1) : httplib::Params{{"table", "useQuillmoor"}, {"idUser", "p1"}};
        form.erase(b.field);
        form.emplace(b.field, b.value);
        auto res = f.Post(b.path, form);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << b.path << " " << b.field << "=" << b.value;
        EXPECT_EQ(res->body, std::string("Rejected: ") + b.field);
    }
    // p9 appears only in refused posts, so finding no rank shows that none of them was stored.
    EXPECT_EQ(rank("p9"), "null");
}
