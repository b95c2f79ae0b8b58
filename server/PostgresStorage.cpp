/*
 * Keeps install counts and player scores in PostgreSQL and answers ranking queries from them. The
 * constructor migrates the schema and sets open_, which gates every later query. Single statements
 * go through Run to the pool, while SaveScore holds one Session and repeats a whole transaction
 * when the database asks for it. That transaction keeps score_bands in step with the scores table,
 * and RankOf and AroundPlayer depend on this, since they add up band counts instead of counting
 * every better player.
 */
#include "server/PostgresStorage.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/core/Log.h"
#include "server/AroundRows.h"
#include "server/PostgresSchema.h"

namespace server {

namespace {

constexpr const char* kTag = "Postgres";

// A number column as libpq gives it (text); the schema keeps them NOT NULL integers.
std::int64_t Number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

} // namespace

// Failure does not throw: open_ stays false, and the object then answers every call with nothing
// or false without touching the database.
PostgresStorage::PostgresStorage(const std::string& url, int connections) : pool_(url, connections) {
    open_ = MigratePostgres(pool_);
    if (open_) LOGI(kTag) << "scores and install counts in " << pool_.Describe() << ", schema version " << PostgresSchemaVersion();
    else LOGE(kTag) << "the database cannot be used";
}

std::optional<PgRows> PostgresStorage::Run(const PgQuery& query, const std::vector<std::string>& params,
                                           const char* what) {
    if (!open_) return std::nullopt;
    return pool_.Run(query, params, what);
}

// One upsert, so simultaneous installs of a game cannot lose a count: the first inserts 1, and a
// later one turns 41 into 42 and returns 42.
std::optional<std::int64_t> PostgresStorage::CountInstall(const std::string& gameId) {
    static constexpr PgQuery kQuery{
        "count_install",
        "INSERT INTO installs(game_id, count) VALUES($1, 1) "
        "ON CONFLICT (game_id) DO UPDATE SET count = installs.count + 1 RETURNING count"};
    const auto r = Run(kQuery, {gameId}, "install not counted");
    if (!r || r->rows.size() != 1) return std::nullopt;
    return Number(r->rows[0][0]);
}

std::optional<std::int64_t> PostgresStorage::InstallCount(const std::string& gameId) {
    static constexpr PgQuery kQuery{"install_count", "SELECT count FROM installs WHERE game_id = $1"};
    const auto r = Run(kQuery, {gameId}, "install count not read");
    if (!r) return std::nullopt;
    // A game without a row has 0 installs; nothing is returned only when the query failed.
    return r->rows.empty() ? 0 : Number(r->rows[0][0]);
}

// Makes up to five attempts on the same connection. The score counts as saved only once a COMMIT
// has succeeded.
bool PostgresStorage::SaveScore(const ScorePost& post) {
    if (!open_) return false;
    PostgresPool::Session session(pool_);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        bool retry = false;
        if (TrySaveScore(session, post, &retry)) return true;
        // A failed transaction refuses further statements until it is ended, so this must come
        // before the next BEGIN. It is quiet because the original error has already been handled.
        session.Exec("ROLLBACK", {}, "score post not rolled back", nullptr, true);
        // Errors other than a serialization failure or deadlock would come back on a repeat, so
        // they end the loop.
        if (!retry || !session.IsConnected()) break;
    }
    LOGE(kTag) << "score not saved";
    return false;
}

// The player's row and the count of its band change together, in one transaction: the row is
// created, or locked and read, then updated; the band counts move when the country or the
// band of the best score does. A repeat of the last post id leaves both alone. Two bands are
// always changed in the order of their keys, so two posts never wait on each other in turn.
bool PostgresStorage::TrySaveScore(PostgresPool::Session& session, const ScorePost& post, bool* retry) {
    std::string state;
    // Every statement of the transaction passes through here, so any failure sets `*retry` from
    // its own SQLSTATE. Retryable errors are not logged one by one; SaveScore logs if the post
    // fails in the end.
    auto exec = [&](const char* sql, const std::vector<std::string>& params) {
        auto r = session.Exec(sql, params, "score not saved", &state, true);
        if (!r) {
            *retry = state == "40001" || state == "40P01";
            if (!*retry) LOGE(kTag) << "score not saved (SQLSTATE " << state << ")";
        }
        return r;
    };
    // Adds `by` to a band's count: with 7 players stored, -1 leaves 6. The row is created if it is
    // absent, and it stays when its count reaches 0.
    auto moveBand = [&](const std::string& country, std::int64_t band, int by) {
        return exec("INSERT INTO score_bands(country, band, players) VALUES($1, $2, $3) "
                    "ON CONFLICT (country, band) DO UPDATE SET players = score_bands.players + excluded.players",
                    {country, std::to_string(band), std::to_string(by)})
            .has_value();
    };
    if (!exec("BEGIN", {})) return false;
    const std::string score = std::to_string(post.score);
    // Integer division: 2750 / 1000 gives band 2, which covers 2000 to 2999.
    const std::int64_t band = post.score / kScoreBand;
    // `changed` tells the cases apart: 1 for a new player, 0 when the row exists. Numbers that
    // nextval hands out without being stored leave gaps, which do no harm because `reached` is
    // only compared for order.
    const auto created = exec(
        "INSERT INTO scores(id_user, name, avatar, country, score, win, lose, fail, reached, last_post, band) "
        "VALUES($1, $2, $3, $4, $5, $6, $7, $8, nextval('score_reached'), $9, $10) ON CONFLICT (id_user) DO NOTHING",
        {post.idUser, post.name, post.avatar, post.country, score, std::to_string(post.win), std::to_string(post.lose),
         std::to_string(post.fail), post.postId, std::to_string(band)});
    if (!created) return false;
    // A new player has no old band to leave, so one increment completes the post.
    if (created->changed == 1) return moveBand(post.country, band, 1) && exec("COMMIT", {});

    // FOR UPDATE holds the row until the transaction ends, so another post for this player waits
    // and the values read here stay true for the UPDATE below.
    const auto old = exec("SELECT country, score, band, last_post FROM scores WHERE id_user = $1 FOR UPDATE", {post.idUser});
    if (!old || old->rows.size() != 1) return false;
    const auto& row = old->rows[0];
    // A repeat reports success without adding its wins and losses again. Only the latest id is
    // kept, so an older post sent again is applied as new; a post without an id is never taken for
    // a repeat.
    if (!post.postId.empty() && row[3] == post.postId) return exec("COMMIT", {}).has_value();
    const std::int64_t oldBand = Number(row[2]);
    // With 1800 stored, a post of 2300 makes the best 2300 and moves band 1 to band 2; a post of
    // 900 leaves 1800 and band 1. This must agree with the CASE in the UPDATE, or band and score
    // would drift apart.
    const std::int64_t best = std::max(Number(row[1]), post.score);
    const std::int64_t newBand = best / kScoreBand;
    // The best score stays; its moment of reaching moves only when it rises.
    if (!exec("UPDATE scores SET name = $2, avatar = $3, country = $4, win = win + $6, lose = lose + $7, "
              "fail = fail + $8, last_post = $9, band = $10, "
              "reached = CASE WHEN $5 > score THEN nextval('score_reached') ELSE reached END, "
              "score = CASE WHEN $5 > score THEN $5 ELSE score END WHERE id_user = $1",
              {post.idUser, post.name, post.avatar, post.country, score, std::to_string(post.win),
               std::to_string(post.lose), std::to_string(post.fail), post.postId, std::to_string(newBand)}))
        return false;
    const std::string& oldCountry = row[0];
    // A new country moves the player even if the band number is unchanged, because counts are kept
    // per country and band.
    if (oldCountry != post.country || oldBand != newBand) {
        // Pairs compare by country first, then band. Going from FR band 3 to DE band 3 therefore
        // updates DE first, although it is the band being joined.
        const bool oldFirst = std::make_pair(oldCountry, oldBand) < std::make_pair(post.country, newBand);
        const bool moved = oldFirst ? moveBand(oldCountry, oldBand, -1) && moveBand(post.country, newBand, 1)
                                    : moveBand(post.country, newBand, 1) && moveBand(oldCountry, oldBand, -1);
        // Returning false makes SaveScore roll back, so a half-finished move never becomes
        // visible.
        if (!moved) return false;
    }
    return exec("COMMIT", {}).has_value();
}

// Among equal scores the one reached first comes first. A country without players gives an empty
// list, not a failure.
std::optional<std::vector<RivalScore>> PostgresStorage::TopScores(const std::string& country, int limit) {
    static constexpr PgQuery kQuery{
        "top_scores",
        "SELECT name, avatar, score FROM scores WHERE country = $1 ORDER BY score DESC, reached ASC LIMIT $2"};
    const auto r = Run(kQuery, {country, std::to_string(limit)}, "scores not read");
    if (!r) return std::nullopt;
    std::vector<RivalScore> out;
    for (const auto& row : r->rows) out.push_back({row[0], row[1], Number(row[2])});
    return out;
}

// For a score of 2750 in band 2, with 40 players in bands 3 and up and 6 ahead between 2750 and
// 2999, the place is 40 + 6 + 1 = 47.
std::optional<PlayerRank> PostgresStorage::RankOf(const std::string& idUser) {
    // "Ahead of me": a higher score, or the same one reached earlier. The players of the bands
    // above are summed from score_bands; only the player's own band is counted row by row, a
    // short range of the country's index. (1000 is kScoreBand.)
    static constexpr PgQuery kQuery{
        "rank_of",
        "SELECT s.country, s.score, s.win, s.lose, s.fail, "
        "COALESCE((SELECT SUM(b.players) FROM score_bands b WHERE b.country = s.country AND b.band > s.band), 0) + "
        "(SELECT COUNT(*) FROM scores o WHERE o.country = s.country AND o.score >= s.score "
        " AND o.score < (s.band + 1) * 1000 AND (o.score > s.score OR o.reached < s.reached)) + 1 "
        "FROM scores s WHERE s.id_user = $1"};
    const auto r = Run(kQuery, {idUser}, "rank not read");
    if (!r) return std::nullopt;
    // An unknown player gets a default PlayerRank, which callers can tell from a failed query.
    if (r->rows.empty()) return PlayerRank{};
    const auto& row = r->rows[0];
    // The place is the last column of the query but the first field here.
    return PlayerRank{Number(row[5]), row[0], Number(row[1]), Number(row[2]), Number(row[3]), Number(row[4])};
}

// Both neighbour lists are sorted outwards from the player, so LIMIT keeps the `radius` nearest on
// each side. UNION ALL promises no order, so each row carries its side (-1 above, 0 the player, 1
// below) and its `reached`.
std::optional<std::vector<RankedScore>> PostgresStorage::AroundPlayer(const std::string& idUser, int radius) {
    // One statement, so the place and the neighbours come from one snapshot of the board.
    static constexpr PgQuery kQuery{
        "around_player",
        "WITH me AS (SELECT country, score, reached, band FROM scores WHERE id_user = $1), "
        "above AS (SELECT o.name, o.avatar, o.score, o.reached FROM scores o, me "
        " WHERE o.country = me.country AND o.score >= me.score AND (o.score > me.score OR o.reached < me.reached) "
        " ORDER BY o.score ASC, o.reached DESC LIMIT $2), "
        "below AS (SELECT o.name, o.avatar, o.score, o.reached FROM scores o, me "
        " WHERE o.country = me.country AND o.score <= me.score AND (o.score < me.score OR o.reached > me.reached) "
        " ORDER BY o.score DESC, o.reached ASC LIMIT $2), "
        "place AS (SELECT COALESCE((SELECT SUM(b.players) FROM score_bands b, me "
        "  WHERE b.country = me.country AND b.band > me.band), 0) + COUNT(*) + 1 AS rank FROM scores o, me "
        " WHERE o.country = me.country AND o.score >= me.score AND o.score < (me.band + 1) * 1000 "
        " AND (o.score > me.score OR o.reached < me.reached)) "
        "SELECT -1, name, avatar, score, reached, (SELECT rank FROM place) FROM above "
        "UNION ALL SELECT 0, s.name, s.avatar, s.score, s.reached, (SELECT rank FROM place) "
        " FROM scores s WHERE s.id_user = $1 "
        "UNION ALL SELECT 1, name, avatar, score, reached, (SELECT rank FROM place) FROM below"};
    const auto r = Run(kQuery, {idUser, std::to_string(radius)}, "neighbours not read");
    if (!r) return std::nullopt;
    std::vector<AroundRow> rows;
    // Stays 0 for an unknown player, for whom the query returns no rows.
    std::int64_t rank = 0;
    for (const auto& row : r->rows) {
        rows.push_back({static_cast<int>(Number(row[0])), {row[1], row[2], Number(row[3])}, Number(row[4])});
        // Every row repeats the same place, so it does not matter which one is read last.
        rank = Number(row[5]);
    }
    return NumberAround(std::move(rows), rank);
}

} // namespace server
