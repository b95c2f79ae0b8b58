/*
 * Active observers sit in one shared list, added on enable and taken out on disable, so a refresh
 * reaches them by pointer.
 */
#include "localisation/Observer.h"

#include <algorithm>

#include "localisation/LanguageHandler.h"

void Observer::OnEnable() {
    LanguageHandler::observers.push_back(this);
    if (!LanguageHandler::isSceneLoading) OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
}

void Observer::OnDisable() {
    auto& list = LanguageHandler::observers;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
}
