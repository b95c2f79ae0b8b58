/*
 * Gives the application a URL opener built on SDL and writes text to SDL's clipboard; a failed SDL
 * call is logged with its error text and returned as false.
 */
#include "app/desktop/DesktopLinks.h"

#include <SDL.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/ServiceOverlay.h"
#include "services/ToastPopupScript.h"

void InstallDesktopLinks(engine::World& world) {
    // The opener keeps a reference to the world, so it must be removed or replaced before that
    // world is destroyed.
    engine::Application::SetUrlOpener([&world](const std::string& url) {
        // OpenURL let only web and store links through.
        if (url.rfind("market://", 0) == 0) {
            LOGI("Links") << "no store on this platform: " << url;
            if (ServiceOverlay* overlay = ServiceOverlay::Of(world)) overlay->toast->Show("Store page: " + url.substr(9));
            return false;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            LOGW("Links") << "the browser could not be started: " << SDL_GetError();
            return false;
        }
        return true;
    });
}

void RemoveDesktopLinks() { engine::Application::SetUrlOpener({}); }

bool CopyToSystemClipboard(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        LOGW("Links") << "the clipboard could not be written: " << SDL_GetError();
        return false;
    }
    return true;
}
