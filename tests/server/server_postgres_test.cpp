// Two real servers on one PostgreSQL database, as a deployment runs them behind a balancer:
// whichever server a request reaches, the answer is the same.
#include <gtest/gtest.h>

#include "pg_cluster.h"
#include "server_fixture.h"

using servertest::ServerFixture;

namespace {

httplib::Params Score(const std::string& id, const std::string& name, long long score, const std::string& postId) {
    return {{"table", "useQuillmoor"}, {"idUser", id},  {"name", name}, {"avatar", "Null"}, {"score", std::to_string(score)},
            {"country", "US"},         {"win", "1"},    {"lose", "0"},  {"fail", "0"},      {"postId", postId}};
}

constexpr const char* kPost = "/gamedownload/marlow/PostScore.php";
constexpr const char* kTop = "/gamedownload/marlow/GetCountry.php";
constexpr const char* kRank = "/gamedownload/marlow/GetRank.php";

} // namespace

TEST(PostgresServers, TwoServersOnOneDatabaseGiveTheSameAnswers) {
    std::string url;
    LD_FRESH_POSTGRES_DATABASE(url);
    ServerFixture a, b;
    a.options.database = b.options.database = url;
    a.options.logRequests = b.options.logRequests = false;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    ServerFixture* servers[] = {&a, &b};
    // Posts alternate between the servers; equal scores keep the order they were reached in.
    for (int k = 0; k < 6; ++k)
        ASSERT_EQ(servers[k % 2]->PostBody(kPost, Score("p" + std::to_string(k), "P" + std::to_string(k), 100 * (k / 2), "x")), "Done");
    // A retry that lands on the other server is still a retry.
    ASSERT_EQ(a.PostBody(kPost, Score("p0", "P0", 900, "again")), "Done");
    ASSERT_EQ(b.PostBody(kPost, Score("p0", "P0", 900, "again")), "Done");
    const httplib::Params top = {{"table", "useQuillmoor"}, {"limit", "30"}, {"country", "US"}};
    const std::string expected = "P0;Null;900\nP4;Null;200\nP5;Null;200\nP2;Null;100\nP3;Null;100\nP1;Null;0\n";
    for (ServerFixture* s : servers) {
        EXPECT_EQ(s->PostBody(kTop, top), expected);
        EXPECT_EQ(s->PostBody(kRank, {{"table", "useQuillmoor"}, {"idUser", "p0"}}), "1;US;900;2;0;0");
        EXPECT_EQ(s->Get("/gamedownload/installcount.php?gamesid=com.lanedash.game"), "Done");
    }
    EXPECT_EQ(a.server->storage().InstallCount("com.lanedash.game"), 2);
}
