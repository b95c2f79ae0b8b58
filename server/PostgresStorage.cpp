#include "server/PostgresStorage.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "server/AroundRows.h"
#include "server/PostgresSchema.h"

namespace server {

namespace {

constexpr const char* kTag = "Postgres";

// A number column as libpq gives it (text); the schema keeps them NOT NULL integers.
std::int64_t Number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

} // namespace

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
    return r->rows.empty() ? 0 : Number(r->rows[0][0]);
}

bool PostgresStorage::SaveScore(const ScorePost& post) {
    // One statement, so two servers taking posts of one player at once serialise on its row.
    // The best score stays and its moment of reaching moves only when it rises; a repeat of
    // the last post id matches no row to update, so a retry changes nothing.
    static constexpr PgQuery kQuery{
        "save_score",
        "INSERT INTO scores AS s(id_user, name, avatar, country, score, win, lose, fail, reached, last_post) "
        "VALUES($1, $2, $3, $4, $5, $6, $7, $8, nextval('score_reached'), $9) "
        "ON CONFLICT (id_user) DO UPDATE SET name = excluded.name, avatar = excluded.avatar, "
        "country = excluded.country, win = s.win + excluded.win, lose = s.lose + excluded.lose, "
        "fail = s.fail + excluded.fail, "
        "reached = CASE WHEN excluded.score > s.score THEN excluded.reached ELSE s.reached END, "
        "score = CASE WHEN excluded.score > s.score THEN excluded.score ELSE s.score END, "
        "last_post = excluded.last_post "
        "WHERE excluded.last_post = '' OR s.last_post <> excluded.last_post"};
    return Run(kQuery,
               {post.idUser, post.name, post.avatar, post.country, std::to_string(post.score), std::to_string(post.win),
                std::to_string(post.lose), std::to_string(post.fail), post.postId},
               "score not saved")
        .has_value();
}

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

std::optional<PlayerRank> PostgresStorage::RankOf(const std::string& idUser) {
    // "Ahead of me": a higher score, or the same one reached earlier; written as a range on the
    // score so the count walks the country's index down to the player's place only.
    static constexpr PgQuery kQuery{
        "rank_of",
        "SELECT s.country, s.score, s.win, s.lose, s.fail, "
        "(SELECT COUNT(*) FROM scores o WHERE o.country = s.country AND o.score >= s.score "
        " AND (o.score > s.score OR o.reached < s.reached)) + 1 "
        "FROM scores s WHERE s.id_user = $1"};
    const auto r = Run(kQuery, {idUser}, "rank not read");
    if (!r) return std::nullopt;
    if (r->rows.empty()) return PlayerRank{};
    const auto& row = r->rows[0];
    return PlayerRank{Number(row[5]), row[0], Number(row[1]), Number(row[2]), Number(row[3]), Number(row[4])};
}

std::optional<std::vector<RankedScore>> PostgresStorage::AroundPlayer(const std::string& idUser, int radius) {
    // One statement, so the place and the neighbours come from one snapshot of the board.
    static constexpr PgQuery kQuery{
        "around_player",
        "WITH me AS (SELECT country, score, reached FROM scores WHERE id_user = $1), "
        "above AS (SELECT o.name, o.avatar, o.score, o.reached FROM scores o, me "
        " WHERE o.country = me.country AND o.score >= me.score AND (o.score > me.score OR o.reached < me.reached) "
        " ORDER BY o.score ASC, o.reached DESC LIMIT $2), "
        "below AS (SELECT o.name, o.avatar, o.score, o.reached FROM scores o, me "
        " WHERE o.country = me.country AND o.score <= me.score AND (o.score < me.score OR o.reached > me.reached) "
        " ORDER BY o.score DESC, o.reached ASC LIMIT $2), "
        "place AS (SELECT COUNT(*) + 1 AS rank FROM scores o, me "
        " WHERE o.country = me.country AND o.score >= me.score AND (o.score > me.score OR o.reached < me.reached)) "
        "SELECT -1, name, avatar, score, reached, (SELECT rank FROM place) FROM above "
        "UNION ALL SELECT 0, s.name, s.avatar, s.score, s.reached, (SELECT rank FROM place) "
        " FROM scores s WHERE s.id_user = $1 "
        "UNION ALL SELECT 1, name, avatar, score, reached, (SELECT rank FROM place) FROM below"};
    const auto r = Run(kQuery, {idUser, std::to_string(radius)}, "neighbours not read");
    if (!r) return std::nullopt;
    std::vector<AroundRow> rows;
    std::int64_t rank = 0;
    for (const auto& row : r->rows) {
        rows.push_back({static_cast<int>(Number(row[0])), {row[1], row[2], Number(row[3])}, Number(row[4])});
        rank = Number(row[5]);
    }
    return NumberAround(std::move(rows), rank);
}

} // namespace server
