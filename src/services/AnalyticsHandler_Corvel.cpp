#include "services/AnalyticsHandler_Corvel.h"

void AnalyticsHandler_Corvel::Awake() { Instance = this; }

void AnalyticsHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnalyticsHandler_Corvel::AddProvider(std::unique_ptr<engine::AnalyticsProvider> provider) {
    if (provider) providers_.push_back(std::move(provider));
}

const char* AnalyticsHandler_Corvel::PageName(Page page) {
    switch (page) {
    case Page::Menu_Page: return "Menu_Page";
    case Page::Game_Page: return "Game_Page";
    case Page::LC_page: return "LC_page";
    case Page::LF_page: return "LF_page";
    case Page::Pause_To_Home: return "Pause_To_Home";
    case Page::Revive_Clicked: return "Revive_Clicked";
    case Page::Revive_Success: return "Revive_Success";
    case Page::CorvelAd_Clicked: return "CorvelAd_Clicked";
    case Page::None: return "None";
    }
    return "None";
}

void AnalyticsHandler_Corvel::SetReachedPage(Page page) {
    ReachedPage = page;
    SetReachedPage(std::string(PageName(page)));
}

void AnalyticsHandler_Corvel::SetReachedPage(Page page, int levelNo) {
    ReachedPage = page;
    SetReachedPage(std::string(PageName(page)), levelNo);
}

void AnalyticsHandler_Corvel::SetReachedPage(const std::string& page) {
    for (auto& p : providers_) p->LogEvent(page);
}

void AnalyticsHandler_Corvel::SetReachedPage(const std::string& page, int levelNo) {
    for (auto& p : providers_) p->LogEvent(page, levelNo);
}
