#pragma once
// The analytics fan-out: every page mark (a screen reached or a button pressed, optionally
// with a level number) goes, unchanged, to the seven analytics services' handlers in a fixed
// order: Firebase, the social network's app events, the engine maker's service, GameAnalytics,
// Flurry, Adjust, Tenjin. A handler that is missing, or whose SDK fails, is passed over and
// the others still get the mark.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "services/AnalyticsProviderHandler.h"

class AnalyticsHandler_Corvel : public engine::Component {
public:
    // The marks the hub passes by value; each is sent as its member's name.
    enum class Page { Menu_Page, Game_Page, LC_page, LF_page, Pause_To_Home, Revive_Clicked, Revive_Success, CorvelAd_Clicked, None };

    inline static AnalyticsHandler_Corvel* Instance = nullptr;
    Page ReachedPage = Page::None;

    void Awake() override;
    void OnDestroy() override;

    // The seven handlers in the fan-out's order; a missing one is nullptr.
    static std::vector<AnalyticsProviderHandler*> Providers();

    void SetReachedPage(Page page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(const std::string& page, int levelNo);

    static const char* PageName(Page page);

private:
    template <typename Send> void FanOut(const std::string& page, Send send);
};
