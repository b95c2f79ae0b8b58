#pragma once
// The requests of the game server's own services that pages make: the daily word, the item
// mission and the rival scores (post the player's score, fetch the list). Each is a form POST
// to its registry address (empty: the request fails at once) with a time-out of
// `Modules::maxTime` seconds of frame time and a size cap, and each reply is checked
// (GameServerReplies) before the callback sees it. Callbacks run once, on the main thread,
// and are dropped if this component is destroyed first.
//
// The rival service knows the player by a random identifier made once per installation and
// kept in the store, never by the device identifier the save is bound to.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/HttpClient.h"
#include "services/GameServerReplies.h"

class GameServerClient : public engine::Component {
public:
    inline static GameServerClient* Instance = nullptr;
    static constexpr const char* kRivalIdKey = "RivalPlayerId";

    void Awake() override;
    void OnDestroy() override;

    void FetchWord(std::function<void(std::optional<WordRecord>)> onDone);
    void FetchItemMission(int itemKinds, std::function<void(std::optional<ItemMissionRecord>)> onDone);
    // True in the callback when the service answered exactly "Done".
    void PostScore(const std::string& name, const std::string& avatar, long score, int win, int lose, int fail,
                   std::function<void(bool done)> onDone);
    void FetchRivals(double minScore, std::function<void(std::vector<RivalEntry>)> onDone);

    // This installation's rival identifier: 32 hexadecimal digits, made on first use and
    // stored. A stored value of another shape is replaced.
    static std::string RivalId();

private:
    // POSTs `form` to `url` and hands the reply text ("" after a failure) to `onDone`.
    void Post(const std::string& url, std::vector<std::pair<std::string, std::string>> form, size_t maxBytes, const char* what,
              std::function<void(const std::string&)> onDone);
    engine::Routine PostRoutine(engine::HttpRequest request, const char* what, std::function<void(const std::string&)> onDone);
};
