/*
 * Builds the form for each game-server service and runs it through one shared path. A public
 * method calls Post, which either answers "" at once for an unusable address or starts
 * PostRoutine; that coroutine waits frame by frame and hands the body to the method's lambda,
 * which parses it for the caller. A failure reaches the parsers as an empty string, so they need
 * no separate error path. Scores and rival lists use the same table and country code, both taken
 * from here.
 */
#include "services/GameServerClient.h"

#include <random>

#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/OutsideText.h"
#include "services/TimedReply.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace {

// Falls back to "Null" when there is no store, no value or an odd one: "US" passes, while "U1" and
// "USAX" do not.
std::string CountryCode() {
    engine::KeyValueStore* store = SaveLoadData::Store();
    std::string code = store ? store->GetString("CodeCountry", "") : "";
    // Two or three letters, or the service's "Null".
    bool good = code.size() >= 2 && code.size() <= 3;
    for (char c : code) good = good && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return good ? code : "Null";
}

// Upper-case digits are refused, matching the lower-case alphabet RivalId draws from.
bool IsRivalId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

void GameServerClient::Awake() { Instance = this; }

void GameServerClient::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string GameServerClient::RivalId() {
    engine::KeyValueStore* store = SaveLoadData::Store();
    std::string id = store ? store->GetString(kRivalIdKey, "") : "";
    if (IsRivalId(id)) return id;
    // Not the game's seeded draws: a seed must not make two installations the same player.
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    id.clear();
    // Each draw gives its low four bits, one hexadecimal digit, so 32 draws make 128 bits.
    for (int i = 0; i < 32; ++i) id += hex[device() & 15u];
    // Without a store the identifier is not kept, and the next call makes a different one.
    if (store) {
        store->SetString(kRivalIdKey, id);
        store->Save();
    }
    return id;
}

void GameServerClient::Post(const std::string& url, std::vector<std::pair<std::string, std::string>> form, size_t maxBytes,
                            const char* what, std::function<void(const std::string&)> onDone) {
    if (!outside::IsWebAddress(url)) {
        LOGI("GameServer") << what << ": no service address; nothing asked";
        // Runs before Post returns, unlike the coroutine path, so a caller must have its own state
        // ready before asking.
        if (onDone) onDone("");
        return;
    }
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::PostForm;
    request.url = url;
    request.form = std::move(form);
    request.connectTimeoutSeconds = Modules::maxTime;
    request.totalTimeoutSeconds = Modules::maxTime;
    request.maxBytes = maxBytes;
    StartCoroutine(PostRoutine(std::move(request), what, std::move(onDone)));
}

// The request and callback are taken by value because the coroutine outlives the call to Post.
// `what` is a bare pointer, so it must outlive the wait too; string literals do.
engine::Routine GameServerClient::PostRoutine(engine::HttpRequest request, const char* what, std::function<void(const std::string&)> onDone) {
    TimedReply reply(world().services().http, request, Modules::maxTime);
    while (reply.Pending()) {
        co_await engine::NextFrame();
        reply.Wait(world().time().unscaledDeltaTime);
    }
    engine::HttpResponse r = reply.Result();
    if (!r.ok()) {
        LOGI("GameServer") << what << ": no answer (" << (r.error.empty() ? "status " + std::to_string(r.status) : r.error) << ")";
        // Drops an error page or partial body, so it cannot be parsed as a reply.
        r.body.clear();
    }
    if (onDone) onDone(r.body);
}

void GameServerClient::FetchWord(std::function<void(std::optional<WordRecord>)> onDone) {
    Post(Modules::linkGetChallenge, {{"table", "ChallengeiRun"}}, outside::kMaxShortReply, "word",
         [onDone = std::move(onDone)](const std::string& body) {
             if (onDone) onDone(GameServerReplies::ParseWord(body));
         });
}

void GameServerClient::FetchItemMission(int itemKinds, std::function<void(std::optional<ItemMissionRecord>)> onDone) {
    Post(Modules::linkGetMissions, {{"table", "MissionsiRun"}}, outside::kMaxShortReply, "item mission",
         [itemKinds, onDone = std::move(onDone)](const std::string& body) {
             if (onDone) onDone(GameServerReplies::ParseItemMission(body, itemKinds));
         });
}

void GameServerClient::PostScore(const std::string& name, const std::string& avatar, long score, int win, int lose, int fail,
                                 std::function<void(bool done)> onDone) {
    // An empty name, or one that is not plain text within 32, is posted as "Null"; the score still
    // goes out.
    std::string shownName = outside::IsPlainText(name, 32) && !name.empty() ? name : "Null";
    std::string avatarLink = outside::IsWebAddress(avatar) ? avatar : "Null";
    Post(Modules::linkPost,
         {{"table", "useQuillmoor"},
          {"idUser", RivalId()},
          {"name", shownName},
          {"avatar", avatarLink},
          {"score", std::to_string(score < 0 ? 0 : score)},
          {"country", CountryCode()},
          {"win", std::to_string(win)},
          {"lose", std::to_string(lose)},
          {"fail", std::to_string(fail)}},
         outside::kMaxShortReply, "score post", [onDone = std::move(onDone)](const std::string& body) {
             // Only trailing blanks and line ends are forgiven: "Done\r\n" counts as done, "done"
             // does not, nor does the "" of a failed request.
             std::string_view b = body;
             while (!b.empty() && (b.back() == '\n' || b.back() == '\r' || b.back() == ' ')) b.remove_suffix(1);
             if (onDone) onDone(b == "Done");
         });
}

void GameServerClient::FetchRivals(double minScore, std::function<void(std::vector<RivalEntry>)> onDone) {
    Post(Modules::linkGetCountry, {{"table", "useQuillmoor"}, {"limit", "30"}, {"country", CountryCode()}}, outside::kMaxScoreListReply,
         "rival list", [minScore, onDone = std::move(onDone)](const std::string& body) {
             if (onDone) onDone(GameServerReplies::ParseRivals(body, minScore));
         });
}
