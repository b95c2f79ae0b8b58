/*
 * Sends a page mark to each analytics handler that exists. The overloads taking a Page record it
 * in ReachedPage, turn it into text with PageName and call the text overloads, which give FanOut
 * the LogEvent call to make on each handler. Marks passed as text leave ReachedPage as it was.
 */
#include "services/AnalyticsHandler_Corvel.h"

#include <exception>

#include "platform/core/Log.h"
#include "services/AdjustAnalytics_Corvel.h"
#include "services/FacebookHandler_Corvel.h"
#include "services/FirebaseAnalyticsHandler_Corvel.h"
#include "services/FlurryAnalyticsHandler_Corvel.h"
#include "services/GameAnalytics_Handler_Corvel.h"
#include "services/LumoAnalyticsHandler_Corvel.h"
#include "services/TenjinAnalyticsHadler_Corvel.h"

void AnalyticsHandler_Corvel::Awake() { Instance = this; }

void AnalyticsHandler_Corvel::OnDestroy() {
    // Cleared only while it still points here, so destroying an older object does not unregister a
    // newer one.
    if (Instance == this) Instance = nullptr;
}

std::vector<AnalyticsProviderHandler*> AnalyticsHandler_Corvel::Providers() {
    // Read again for each mark, so a handler created or destroyed between two marks is noticed by
    // the next one.
    return {FirebaseAnalyticsHandler_Corvel::Instance, FacebookHandler_Corvel::Instance, LumoAnalyticsHandler_Corvel::Instance,
            GameAnalytics_Handler_Corvel::Instance,    FlurryAnalyticsHandler_Corvel::Instance, AdjustAnalytics_Corvel::Instance,
            TenjinAnalyticsHadler_Corvel::Instance};
}

template <typename Send> void AnalyticsHandler_Corvel::FanOut(const std::string& page, Send send) {
    for (AnalyticsProviderHandler* p : Providers()) {
        if (!p) continue;
        // One service's SDK failing must not keep the mark from the ones after it.
        try {
            send(*p);
        } catch (const std::exception& e) {
            // A handler has no SDK until Attach has run, hence the fallback name.
            LOGW("Analytics") << (p->sdk() ? p->sdk()->name() : "a service") << " failed on \"" << page << "\": " << e.what();
        } catch (...) {
            // Catches what does not derive from std::exception and so has no what() to log.
            LOGW("Analytics") << (p->sdk() ? p->sdk()->name() : "a service") << " failed on \"" << page << "\"";
        }
    }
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
    // Reached only by a value outside the enum, such as a cast integer. With no default in the
    // switch, compilers can warn when a new Page has no name.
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
    // FanOut runs the lambda before it returns, so capturing the page by reference is enough.
    FanOut(page, [&](AnalyticsProviderHandler& p) { p.LogEvent(page); });
}

void AnalyticsHandler_Corvel::SetReachedPage(const std::string& page, int levelNo) {
    FanOut(page, [&](AnalyticsProviderHandler& p) { p.LogEvent(page, levelNo); });
}
