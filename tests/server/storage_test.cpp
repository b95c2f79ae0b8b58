// The storage contract, run against every back end: SQLite in a temporary folder, and
// PostgreSQL in a fresh database on the program's private cluster. A new storage call gets
// its cases here once and both back ends answer them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pg_cluster.h"
#include "platform/core/Paths.h"
#include "server/SqliteStorage.h"
#ifdef LANEDASH_HAVE_POSTGRES
#include "server/PostgresPool.h"
#include "server/PostgresStorage.h"
#endif

using server::PlayerRank;
using server::RankedScore;
using server::RivalScore;
using server::ScorePost;
using server::Storage;

namespace {

// SQLite: every Open() is another connection to the same file, as a second server would be.
struct SqliteBackend {
    // gtest builds a new fixture, and so a new back end, for each test, which gives the test a
    // folder of its own.
    std::string dir = engine::Paths::MakeTempDir("lanedash-storage-test");
    std::string data;
    // Gives each Prepare() a new folder under dir: data1 from SetUp, then data2 when a test asks
    // for an untouched database.
    int prepared = 0;
    ~SqliteBackend() {
        // The overload with an error_code reports a failed removal instead of throwing, as an
        // exception leaving a destructor would end the whole run.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Only chooses the path; nothing is created on disk here. The storage opened later, or
    // WriteFirstReleaseData, has to make the folder.
    void Prepare() { data = dir + "/data" + std::to_string(++prepared); }
    std::unique_ptr<Storage> Open() { return std::make_unique<server::SqliteStorage>(data); }
    // Marks the data as written by a newer server.
    void MarkNewerSchema() {
        // Goes round the storage and opens the file directly. The store must have created the
        // database before this and be closed again, so the next Open() is the first to meet
        // version 99.
        sqlite3* db = nullptr;
        sqlite3_open((data + "/lanedash-server.sqlite").c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Writes a file as the first release of the server left it: two players, no schema version.
    void WriteFirstReleaseData() {
        // SQLite creates a missing database file but not the folders above it, so the folder has
        // to exist before sqlite3_open.
        std::filesystem::create_directories(data);
        sqlite3* db = nullptr;
        sqlite3_open((data + "/lanedash-server.sqlite").c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE installs(game_id TEXT PRIMARY KEY, count INTEGER NOT NULL);"
                     "CREATE TABLE scores(id_user TEXT PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL,"
                     " country TEXT NOT NULL, score INTEGER NOT NULL, win INTEGER NOT NULL, lose INTEGER NOT NULL,"
                     " fail INTEGER NOT NULL, reached INTEGER NOT NULL);"
                     "CREATE INDEX scores_by_country ON scores(country, score DESC, reached);"
                     "INSERT INTO scores VALUES('p1', 'Ana', 'Null', 'US', 500, 1, 0, 0, 1);"
                     "INSERT INTO scores VALUES('p2', 'Ben', 'Null', 'US', 1500, 0, 0, 0, 2);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

#ifdef LANEDASH_HAVE_POSTGRES
// PostgreSQL: every Open() is another pool on the same database, as a second server would be.
struct PostgresBackend {
    std::string url;
    // The macro fills in url. It may skip or fail the test, and that only leaves Prepare(), so
    // callers check for it before they go on.
    void Prepare() { LD_FRESH_POSTGRES_DATABASE(url); }
    std::unique_ptr<Storage> Open() { return std::make_unique<server::PostgresStorage>(url, 4); }
    void MarkNewerSchema() {
        // One connection is enough for one session. The session is declared after the pool, so it
        // is destroyed first, while its pool still exists.
        server::PostgresPool pool(url, 1);
        server::PostgresPool::Session s(pool);
        s.Exec("INSERT INTO schema_migrations(version, name) VALUES(99, 'from the future')", {}, "test");
    }
    // A database as a server of schema version 1 left it: two players.
    void WriteFirstReleaseData() {
        server::PostgresPool pool(url, 1);
        server::PostgresPool::Session s(pool);
        // The statements go one to a call and in this order, since the inserts need their tables.
        // setval(..., 2) makes the next value of the sequence 3, just after the two rows that hold
        // reached 1 and 2.
        for (const char* sql : {
                 "CREATE TABLE schema_migrations(version INT PRIMARY KEY, name TEXT NOT NULL,"
                 " applied_at TIMESTAMPTZ NOT NULL DEFAULT now())",
                 "INSERT INTO schema_migrations(version, name) VALUES(1, 'installs and scores')",
                 "CREATE TABLE installs(game_id TEXT PRIMARY KEY, count BIGINT NOT NULL)",
                 "CREATE TABLE scores(id_user TEXT PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL,"
                 " country TEXT NOT NULL, score BIGINT NOT NULL, win BIGINT NOT NULL, lose BIGINT NOT NULL,"
                 " fail BIGINT NOT NULL, reached BIGINT NOT NULL)",
                 "CREATE INDEX scores_by_country ON scores(country, score DESC, reached)",
                 "CREATE SEQUENCE score_reached",
                 "SELECT setval('score_reached', 2)",
                 "INSERT INTO scores VALUES('p1', 'Ana', 'Null', 'US', 500, 1, 0, 0, 1)",
                 "INSERT INTO scores VALUES('p2', 'Ben', 'Null', 'US', 1500, 0, 0, 0, 2)",
             })
            ASSERT_TRUE(s.Exec(sql, {}, "first release data"));
    }
};
#endif

// Runs the same cases on whichever back end the type list names. Each test starts with an empty
// database and one open store; tests that need a second server, or a database in another state,
// use backend directly.
template <class Backend>
class StorageTest : public testing::Test {
protected:
    void SetUp() override {
        backend.Prepare();
        // A skip or a fatal failure inside Prepare() returns from that function alone. Without
        // this check SetUp would go on to open a store on a database that was never made.
        if (IsSkipped() || HasFatalFailure()) return;
        store = backend.Open();
        ASSERT_TRUE(store->IsOpen());
    }

    // The defaults describe a post from a US client that sends no post id, so it is never taken
    // for a retry. Losses and fails are always 0 here; a test that needs them builds its own
    // ScorePost.
    bool Save(const std::string& id, const std::string& name, std::int64_t score, const std::string& country = "US",
              const std::string& postId = "", std::int64_t win = 0) {
        return store->SaveScore(ScorePost{id, name, "Null", country, score, win, 0, 0, postId});
    }
    std::vector<RivalScore> Top(const std::string& country, int limit = 1000) {
        // TopScores gives no value when the call fails. The made-up row takes its place, so a
        // comparison with a real board fails and prints "<failed>" instead of reading an empty
        // optional.
        return store->TopScores(country, limit).value_or(std::vector<RivalScore>{{"<failed>", "", -1}});
    }

    // Declared before store, so it is destroyed after it: the connections close first, and only
    // then is the SQLite folder removed.
    Backend backend;
    std::unique_ptr<Storage> store;
};

#ifdef LANEDASH_HAVE_POSTGRES
using Backends = testing::Types<SqliteBackend, PostgresBackend>;
#else
using Backends = testing::Types<SqliteBackend>;
#endif

struct BackendNames {
    template <class T>
    static std::string GetName(int) {
        // Anything that is not SqliteBackend is called Postgres, so a third back end needs a
        // branch of its own here.
        return std::is_same_v<T, SqliteBackend> ? "Sqlite" : "Postgres";
    }
};

TYPED_TEST_SUITE(StorageTest, Backends, BackendNames);

// Uses the same avatar, "Null", as Save(), so the rows compare equal in full.
RivalScore R(const std::string& name, std::int64_t score) { return {name, "Null", score}; }

} // namespace

TYPED_TEST(StorageTest, InstallsCountUpOnePerCallAndPerGame) {
    // The fixture is a template, so its members are only found through this-> inside a typed test.
    Storage& s = *this->store;
    // A game that was never counted reads as 0, and reading it does not count it: the next call
    // returns 1.
    EXPECT_EQ(s.InstallCount("game.a"), 0);
    EXPECT_EQ(s.CountInstall("game.a"), 1);
    EXPECT_EQ(s.CountInstall("game.a"), 2);
    EXPECT_EQ(s.CountInstall("game.b"), 1);
    EXPECT_EQ(s.InstallCount("game.a"), 2);
    EXPECT_EQ(s.InstallCount("game.b"), 1);
}

TYPED_TEST(StorageTest, OneRowPerPlayerKeepsTheBestAndAddsTheResults) {
    struct Step {
        ScorePost post;
        std::vector<RivalScore> us, fr;  // the boards after the post
        PlayerRank p1;                   // where p1 stands after it
    };
    // The posts build on one another. The second scores only 300, so the best stays 500 while its
    // two losses are added; the third is lower still, yet its new name is taken. The last scores
    // 10 from FR and moves the whole row, best of 900 included, off the US board.
    const Step steps[] = {
        {{"p1", "Ana", "Null", "US", 500, 1, 0, 0, ""}, {R("Ana", 500)}, {}, {1, "US", 500, 1, 0, 0}},
        {{"p1", "Ana", "Null", "US", 300, 0, 2, 0, ""}, {R("Ana", 500)}, {}, {1, "US", 500, 1, 2, 0}},
        {{"p1", "Ana B", "Null", "US", 200, 0, 0, 3, ""}, {R("Ana B", 500)}, {}, {1, "US", 500, 1, 2, 3}},
        {{"p2", "Ben", "Null", "US", 900, 0, 0, 0, ""}, {R("Ben", 900), R("Ana B", 500)}, {}, {2, "US", 500, 1, 2, 3}},
        // A tie goes to whoever reached the score first.
        {{"p1", "Ana B", "Null", "US", 900, 0, 0, 0, ""}, {R("Ben", 900), R("Ana B", 900)}, {}, {2, "US", 900, 1, 2, 3}},
        {{"p1", "Ana B", "Null", "FR", 10, 0, 0, 0, ""}, {R("Ben", 900)}, {R("Ana B", 900)}, {1, "FR", 900, 1, 2, 3}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& s = steps[i];
        // Stops at the first failed save, since the expectations of later steps count on the
        // earlier rows.
        ASSERT_TRUE(this->store->SaveScore(s.post));
        EXPECT_EQ(this->Top("US"), s.us);
        EXPECT_EQ(this->Top("FR"), s.fr);
        EXPECT_EQ(this->store->RankOf("p1"), s.p1);
    }
    // An unknown player is a valid answer, not a failure: an optional equals PlayerRank{} only
    // when it holds a value.
    EXPECT_EQ(this->store->RankOf("nobody"), PlayerRank{});
    EXPECT_EQ(this->store->AroundPlayer("nobody", 3), std::vector<RankedScore>{});
    // A limit of 0 means no rows, not a board without a limit.
    EXPECT_EQ(this->Top("US", 0), std::vector<RivalScore>{});
}

TYPED_TEST(StorageTest, ARetriedPostChangesNothingAndANewOneCounts) {
    struct Step {
        const char* postId;
        std::int64_t score, win;
        std::int64_t bestAfter, winsAfter;
    };
    // Wins show what was counted, because the best score alone would hide a repeated post. They
    // run 1, then 1 + 2 = 3, then 3 + 1 = 4; the two posts without an id make 5 and 6. These came
    // after post-3, so its id is no longer the last one and it counts again, giving 7.
    const Step steps[] = {
        {"post-1", 500, 1, 500, 1},
        {"post-1", 500, 1, 500, 1},  // the reply was lost and the game sent it again
        {"post-1", 500, 1, 500, 1},
        {"post-2", 700, 2, 700, 3},
        {"post-2", 700, 2, 700, 3},
        {"post-3", 100, 1, 700, 4},
        {"", 100, 1, 700, 5},  // a client without post ids: every post counts
        {"", 100, 1, 700, 6},
        {"post-3", 100, 1, 700, 7},  // only a repeat of the last post is a retry
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.postId) + " score " + std::to_string(s.score));
        ASSERT_TRUE(this->Save("p1", "Ana", s.score, "US", s.postId, s.win));
        const auto r = this->store->RankOf("p1");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->score, s.bestAfter);
        EXPECT_EQ(r->win, s.winsAfter);
    }
    // A retry does not move the player behind someone who tied it in between.
    ASSERT_TRUE(this->Save("p2", "Ben", 700, "US", "b-1"));
    // Ana has held 700 since post-2, before Ben tied it. Posting 700 again under a new id raises
    // nothing, so it must not renew the time she reached it, and neither must the repeat.
    ASSERT_TRUE(this->Save("p1", "Ana", 700, "US", "post-4"));
    ASSERT_TRUE(this->Save("p1", "Ana", 700, "US", "post-4"));
    EXPECT_EQ(this->Top("US"), (std::vector<RivalScore>{R("Ana", 700), R("Ben", 700)}));
}

TYPED_TEST(StorageTest, RankAndNeighboursAgreeWithTheTopListForEveryPlayer) {
    // 40 players per country with many ties, scores either side of round thousands, posted in
    // a shuffled order; some raised later (one exactly onto a thousand), some moved country.
    auto idOf = [](const std::string& name) { return name.substr(1); };
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so k takes each value from 0 to 39 once, in the order 0, 17,
        // 34, 11 and so on.
        const int k = (i * 17) % 40;
        // Players 1 and 8 both get 350, and player 15 gets 350 + 650 = 1000 exactly. The FR scores
        // run from 999 to 1003 with eight players on each, so there the order rests mostly on who
        // came first.
        ASSERT_TRUE(this->Save("us" + std::to_string(k), "Nus" + std::to_string(k), 350 * (k % 7) + (k % 3 == 0 ? 650 : 0)));
        ASSERT_TRUE(this->Save("fr" + std::to_string(k), "Nfr" + std::to_string(k), 999 + (k % 5), "FR"));
    }
    // Only us0 rises, from 650 to 1000. The others, 9, 18, 27 and 36, already have 1000 or more
    // and must keep their place.
    for (int k = 0; k < 40; k += 9) ASSERT_TRUE(this->Save("us" + std::to_string(k), "Nus" + std::to_string(k), 1000));
    // Six FR players move to the US with their old bests, since 5 is lower than any of them.
    for (int k = 0; k < 40; k += 7) ASSERT_TRUE(this->Save("fr" + std::to_string(k), "Nfr" + std::to_string(k), 5, "US"));
    // Players 3, 16 and 29 change country and best in one post and end in a three-way tie at 2400.
    // That leaves 40 + 6 - 3 = 43 players in the US and 37 in FR.
    for (int k = 3; k < 40; k += 13) ASSERT_TRUE(this->Save("us" + std::to_string(k), "Nus" + std::to_string(k), 2400, "FR"));
    for (const char* country : {"US", "FR"}) {
        const std::vector<RivalScore> top = this->Top(country);
        // Keeps the loop from passing on next to nothing: a failed call would give a board of one
        // row.
        ASSERT_GT(top.size(), 30u);
        for (size_t at = 0; at < top.size(); ++at) {
            // A board row carries no id, so the names were made as "N" plus the id: "Nus17" gives
            // "us17".
            const std::string id = idOf(top[at].name);
            SCOPED_TRACE(std::string(country) + " " + id + " at " + std::to_string(at + 1));
            const auto rank = this->store->RankOf(id);
            ASSERT_TRUE(rank);
            EXPECT_EQ(rank->rank, static_cast<std::int64_t>(at + 1));
            EXPECT_EQ(rank->country, country);
            EXPECT_EQ(rank->score, top[at].score);
            for (int radius : {1, 3}) {
                std::vector<RankedScore> expected;
                // The window is cut off at both ends of the board. With at = 1 and radius 3, j
                // runs from 0 to 4, which is ranks 1 to 5. at is unsigned, so it is compared
                // before the subtraction, which would otherwise wrap round.
                for (size_t j = at >= size_t(radius) ? at - radius : 0; j < std::min(top.size(), at + radius + 1); ++j)
                    expected.push_back({static_cast<std::int64_t>(j + 1), top[j]});
                EXPECT_EQ(this->store->AroundPlayer(id, radius), expected) << "radius " << radius;
            }
        }
    }
}

TYPED_TEST(StorageTest, TwoServersOnOneDatabaseShareScoresAndTheirOrder) {
    auto other = this->backend.Open();
    ASSERT_TRUE(other->IsOpen());
    // Equal scores reached in turn on alternate servers keep that order on both.
    ASSERT_TRUE(this->Save("p1", "Ana", 500));
    ASSERT_TRUE(other->SaveScore({"p2", "Ben", "Null", "US", 500, 0, 0, 0, ""}));
    ASSERT_TRUE(this->Save("p3", "Cy", 500));
    // A lower score through the other server must not cost Ana her first place in the tie.
    ASSERT_TRUE(other->SaveScore({"p1", "Ana", "Null", "US", 400, 0, 0, 0, ""}));
    const std::vector<RivalScore> expected = {R("Ana", 500), R("Ben", 500), R("Cy", 500)};
    EXPECT_EQ(this->Top("US"), expected);
    EXPECT_EQ(other->TopScores("US", 30), expected);
    EXPECT_EQ(other->RankOf("p3")->rank, 3);
    EXPECT_EQ(this->store->CountInstall("g"), 1);
    EXPECT_EQ(other->CountInstall("g"), 2);
    // A retry sent to the other server is still a retry.
    ASSERT_TRUE(this->Save("p4", "Di", 10, "US", "d-1", 1));
    ASSERT_TRUE(other->SaveScore({"p4", "Di", "Null", "US", 10, 1, 0, 0, "d-1"}));
    EXPECT_EQ(other->RankOf("p4")->win, 1);
    // Reopened later, the data is all there.
    other.reset();
    // Both servers are closed before the next Open(), so what is read back can only come from the
    // database.
    this->store.reset();
    this->store = this->backend.Open();
    // The limit of 3 leaves out Di, whose 10 points put her fourth.
    EXPECT_EQ(this->Top("US", 3), expected);
}

TYPED_TEST(StorageTest, ConcurrentPostsOnTwoServersLoseAndDoubleNothing) {
    auto other = this->backend.Open();
    ASSERT_TRUE(other->IsOpen());
    // kPosts is a multiple of kShared, so each thread posts 40 / 5 = 8 times for each shared
    // player and the win totals come out exact.
    constexpr int kThreads = 8, kPosts = 40, kShared = 5;
    // Every thread posts for the shared players, alternating servers, and for a player of its
    // own, each of whose posts it sends again to the other server as a retry would.
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Storage* servers[] = {this->store.get(), other.get()};
            for (int i = 0; i < kPosts; ++i) {
                // The same id goes out for a shared player and for the thread's own player, and
                // both must count: a post id is matched per player, not across the whole table.
                const std::string postId = "t" + std::to_string(t) + "-" + std::to_string(i);
                const ScorePost shared{"p" + std::to_string(i % kShared), "N", "Null", "US", t * 1000 + i, 1, 0, 0, postId};
                const ScorePost own{"own" + std::to_string(t), "O", "Null", "FR", (i * 7) % 100, 1, 0, 0, postId};
                if (!servers[i % 2]->SaveScore(shared)) ++failures;
                // Only this thread posts for its own player, so the second send always repeats
                // that player's last post.
                if (!servers[i % 2]->SaveScore(own) || !servers[(i + 1) % 2]->SaveScore(own)) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, 0);
    for (int p = 0; p < kShared; ++p) {
        const auto r = other->RankOf("p" + std::to_string(p));
        ASSERT_TRUE(r);
        // The best comes from the last thread's last post for the player: for p = 2 that is i =
        // 37, so 7000 + 37 = 7037.
        EXPECT_EQ(r->score, (kThreads - 1) * 1000 + (kPosts - kShared + p));
        // 8 threads with 8 posts each make 64 wins; a lost update between the servers would show
        // as fewer.
        EXPECT_EQ(r->win, kThreads * kPosts / kShared);
    }
    for (int t = 0; t < kThreads; ++t) {
        const auto r = this->store->RankOf("own" + std::to_string(t));
        ASSERT_TRUE(r);
        // The highest value of (i * 7) % 100 for i below 40 is 98, reached at i = 14.
        EXPECT_EQ(r->score, 98);
        EXPECT_EQ(r->win, kPosts) << "a retry was counted";
    }
    EXPECT_EQ(this->Top("US").size(), size_t(kShared));
    EXPECT_EQ(this->Top("FR").size(), size_t(kThreads));
}

TYPED_TEST(StorageTest, ServersStartingTogetherBuildTheSchemaOnce) {
    // SetUp has already opened a store and built its schema, so this test needs a second,
    // untouched database.
    this->store.reset();
    this->backend.Prepare();  // a database nobody has opened yet
    if (this->IsSkipped()) return;
    std::vector<std::unique_ptr<Storage>> servers(4);
    std::vector<std::thread> threads;
    // Each thread fills its own element and the vector does not grow meanwhile, so no lock is
    // needed.
    for (auto& s : servers) threads.emplace_back([&] { s = this->backend.Open(); });
    for (auto& th : threads) th.join();
    for (auto& s : servers) ASSERT_TRUE(s->IsOpen());
    ASSERT_TRUE(servers[0]->SaveScore({"p1", "Ana", "Null", "US", 5, 0, 0, 0, ""}));
    EXPECT_EQ(servers[3]->RankOf("p1")->rank, 1);
}

TYPED_TEST(StorageTest, DataOfTheFirstReleaseIsMigratedAndKept) {
    this->store.reset();
    this->backend.Prepare();
    if (this->IsSkipped()) return;
    // Has to run before the first Open(), which would otherwise build the present schema on the
    // empty database.
    this->backend.WriteFirstReleaseData();
    ASSERT_FALSE(this->HasFatalFailure());
    this->store = this->backend.Open();
    ASSERT_TRUE(this->store->IsOpen());
    EXPECT_EQ(this->store->RankOf("p1"), (PlayerRank{2, "US", 500, 1, 0, 0}));
    EXPECT_EQ(this->store->RankOf("p2"), (PlayerRank{1, "US", 1500, 0, 0, 0}));
    // New posts take their places among the old rows, and retries are known.
    ASSERT_TRUE(this->Save("p3", "Cy", 1500, "US", "c-1", 1));
    ASSERT_TRUE(this->Save("p3", "Cy", 1500, "US", "c-1", 1));
    ASSERT_TRUE(this->Save("p1", "Ana", 800, "US", "a-1", 1));
    EXPECT_EQ(this->Top("US"), (std::vector<RivalScore>{R("Ben", 1500), R("Cy", 1500), R("Ana", 800)}));
    EXPECT_EQ(this->store->RankOf("p3"), (PlayerRank{2, "US", 1500, 1, 0, 0}));
    EXPECT_EQ(this->store->RankOf("p1"), (PlayerRank{3, "US", 800, 2, 0, 0}));
    EXPECT_EQ(this->store->CountInstall("g"), 1);
}

TYPED_TEST(StorageTest, DataFromANewerServerIsLeftAlone) {
    ASSERT_TRUE(this->Save("p1", "Ana", 500));
    this->store.reset();
    this->backend.MarkNewerSchema();
    auto reopened = this->backend.Open();
    // Open() still returns an object; the refusal shows in IsOpen() and in each call that follows.
    EXPECT_FALSE(reopened->IsOpen());
    EXPECT_FALSE(reopened->SaveScore({"p2", "Ben", "Null", "US", 5, 0, 0, 0, ""}));
    // No value, which differs from an empty board: a caller can tell a refusal from a country
    // without players.
    EXPECT_EQ(reopened->TopScores("US", 30), std::nullopt);
}
