#pragma once
// The analytics fan-out: every page mark (a screen reached or a button pressed, optionally
// with a level number) goes, unchanged and in a fixed order, to every analytics provider
// present. Providers are added in that order when the hub is set up, from the ones the app
// chose (on the desktop, the local event log).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/sdk/AnalyticsProvider.h"

class AnalyticsHandler_Corvel : public engine::Component {
public:
    // The marks the hub passes by value; each is sent as its member's name.
    enum class Page { Menu_Page, Game_Page, LC_page, LF_page, Pause_To_Home, Revive_Clicked, Revive_Success, CorvelAd_Clicked, None };

    inline static AnalyticsHandler_Corvel* Instance = nullptr;
    Page ReachedPage = Page::None;

    void Awake() override;
    void OnDestroy() override;

    void AddProvider(std::unique_ptr<engine::AnalyticsProvider> provider);
    const std::vector<std::unique_ptr<engine::AnalyticsProvider>>& providers() const { return providers_; }

    void SetReachedPage(Page page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(const std::string& page, int levelNo);

    static const char* PageName(Page page);

private:
    std::vector<std::unique_ptr<engine::AnalyticsProvider>> providers_;
};
