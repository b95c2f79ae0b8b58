/*
 * Keeps the chosen language as a column index in the saved store and pushes fresh texts to the
 * registered observers. Awake loads the table first, because Start then matches the system
 * language against it and refreshes. After that a refresh follows each call of SetLanguageIndex
 * and each scene change that Update notices; calling SetCurrentLanguageIndex alone saves the index
 * but refreshes nothing.
 */
#include "localisation/LanguageHandler.h"

#include <set>

#include "localisation/Observer.h"
#include "localisation/SystemLanguage.h"
#include "localisation/TextReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/GameConstants_Corvel.h"
#include "state/SaveLoadData.h"

namespace {

// The insert reports whether the pair is new, so a label refreshed many times logs once; builds
// with NDEBUG log nothing.
void LogMissingOnce(const std::string& key, const std::string& language) {
#ifndef NDEBUG
    static std::set<std::string> logged;
    if (logged.insert(language + '\t' + key).second) LOGW("Language") << "no text for \"" << key << "\" in " << language;
#else
    (void)key;
    (void)language;
#endif
}

} // namespace

// Searches again at each call until a handler is found, then keeps it.
LanguageHandler* LanguageHandler::Instance() {
    if (!instance_)
        if (engine::World* w = engine::World::Current()) instance_ = w->FindObjectOfType<LanguageHandler>(true);
    return instance_;
}

int LanguageHandler::currentLanguageIndex() {
    engine::KeyValueStore* s = SaveLoadData::Store();
    return s ? s->GetInt(GameConstants_Corvel::LANGUAGE_INDEX, 0) : 0;
}

void LanguageHandler::SetCurrentLanguageIndex(int index) {
    engine::KeyValueStore* s = SaveLoadData::Store();
    if (!s) return;
    s->SetInt(GameConstants_Corvel::LANGUAGE_INDEX, index);
    s->Save();
}

std::string LanguageHandler::GetCurrentLanguageText(const std::string& key) {
    Localization::TextReader* reader = Localization::TextReader::Instance();
    if (!reader || reader->allLanguages.empty()) return {};
    int index = currentLanguageIndex();
    // A saved index can outlive a change of the table; one out of range reads as the first
    // language.
    if (index < 0 || index >= static_cast<int>(reader->allLanguages.size())) index = 0;
    const Localization::Language& lang = reader->allLanguages[static_cast<size_t>(index)];
    if (!lang.HasKey(key)) {
        LogMissingOnce(key, lang.name);
        return {};
    }
    return lang.ValueOfKey(key);
}

void LanguageHandler::SetLanguageIndex() {
    engine::KeyValueStore* s = SaveLoadData::Store();
    Localization::TextReader* reader = Localization::TextReader::Instance();
    // The system language counts only while no index is saved, so it does not override an earlier
    // choice.
    if (s && !s->HasKey(GameConstants_Corvel::LANGUAGE_INDEX) && reader) {
        std::string system = SystemLanguage::Name();
        for (size_t i = 0; i < reader->allLanguages.size() && !system.empty(); ++i)
            if (reader->allLanguages[i].name == system) {
                // A column without any text would blank every label: keep the first language.
                if (!reader->allLanguages[i].HasAnyText()) {
                    LOGW("Language") << "no texts for " << system << " in the language table yet; using "
                                     << reader->allLanguages[0].name;
                    // Nothing is saved here, so the next start tries the system language again.
                    break;
                }
                SetCurrentLanguageIndex(static_cast<int>(i));
                break;
            }
    }
    UpdateLanguageText();
}

// Column names are upper case, so "French" is compared as "FRENCH"; only a to z are converted. An
// unknown name keeps the current language but still refreshes.
void LanguageHandler::SetLanguageIndex(const std::string& language) {
    std::string wanted = language;
    for (char& c : wanted)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (Localization::TextReader* reader = Localization::TextReader::Instance())
        for (size_t i = 0; i < reader->allLanguages.size(); ++i)
            if (reader->allLanguages[i].name == wanted) {
                SetCurrentLanguageIndex(static_cast<int>(i));
                break;
            }
    UpdateLanguageText();
}

// The index is stored unchecked; the lookup reads one outside the table as 0.
void LanguageHandler::SetLanguageIndex(int indx) {
    SetCurrentLanguageIndex(indx);
    UpdateLanguageText();
}

void LanguageHandler::UpdateLanguageText() {
    // An observer may hide others (or itself) while it refreshes: walk a copy and skip any
    // that left meanwhile.
    std::vector<Observer*> snapshot = observers;
    for (Observer* o : snapshot) {
        bool stillThere = false;
        for (Observer* p : observers)
            if (p == o) stillThere = true;
        // Compare addresses before calling, since an observer that left may already be destroyed.
        if (stillThere) o->OnLanguageChanged(GetCurrentLanguageText(o->key));
    }
}

void LanguageHandler::OnSceneUnloaded() { isSceneLoading = true; }

void LanguageHandler::OnSceneLoaded() {
    UpdateLanguageText();
    isSceneLoading = false;
}

void LanguageHandler::Awake() {
    // The first handler stays the shared one; a later one skips this setup.
    if (instance_ && instance_ != this) return;
    instance_ = this;
    if (gameObject() && !gameObject()->transform()->parent()) gameObject()->DontDestroyOnLoad();
    if (!Localization::TextReader::Instance()) Localization::TextReader::Load();
}

void LanguageHandler::Start() {
    SetLanguageIndex();
    // Remember the scene now, so the first Update does not refresh a second time.
    seenScene_ = world().activeScene();
    OnSceneLoaded();
}

void LanguageHandler::Update() {
    if (world().activeScene() == seenScene_) return;
    seenScene_ = world().activeScene();
    OnSceneLoaded();
}

void LanguageHandler::OnDestroy() {
    // Lets Instance look for another handler later.
    if (instance_ == this) instance_ = nullptr;
}
