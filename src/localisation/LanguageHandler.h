#pragma once
// Keeps the current column of the language table and answers lookups by key. The index lives in
// the settings store under "LanguageIndex"; the first start picks the operating system's
// language when the table has a column for it. Registered observers are refreshed on every
// change of language and once after every scene load.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class Observer;

class LanguageHandler : public engine::Component {
public:
    inline static std::vector<Observer*> observers;
    // True from program start and while a scene is being replaced; observers activated then are
    // filled by the refresh after the load instead of at once.
    inline static bool isSceneLoading = true;

    // The handler component, looked up in the current world when not yet set.
    static LanguageHandler* Instance();

    // The text of the key in the current language; "" when that language lacks it (no fall-back
    // to another language or to the key). An index outside the loaded columns reads column 0.
    static std::string GetCurrentLanguageText(const std::string& key);

    static int currentLanguageIndex();
    static void SetCurrentLanguageIndex(int index);

    // Start-up selection: with no stored index, the system language's column (stored); then
    // refresh every observer.
    static void SetLanguageIndex();
    // Selects the first column named `language` (any case); with no match the index is kept.
    static void SetLanguageIndex(const std::string& language);
    static void SetLanguageIndex(int indx);
    static void UpdateLanguageText();
    static void OnLanguageChanged() { UpdateLanguageText(); }

    // Scene load notifications: the app's scene switch calls these around a load.
    static void OnSceneUnloaded();
    static void OnSceneLoaded();

    void Awake() override;
    void Start() override;
    // Notices a scene switch the app did not announce and refreshes the observers.
    void Update() override;
    void OnDestroy() override;

private:
    inline static LanguageHandler* instance_ = nullptr;
    std::string seenScene_;
};
