/*
 * Checks that a label's text follows the chosen language through its observer. A small
 * tab-separated table is loaded, each case builds a label with a key, and changing the language
 * index rewrites the text from the table. The table and the index are shared static state, so the
 * index goes back to 0 after each case and the table is unloaded at the end.
 */
#include <gtest/gtest.h>

#include "localisation/LanguageHandler.h"
#include "localisation/TextReader.h"
#include "localisation/UITextObserver.h"
#include "platform/ui/Text.h"
#include "state/state_test_world.h"

using Localization::TextReader;

TEST(UITextObserver, ShowsItsKeyInEachLanguageAndBlankWhereTheLanguageLacksIt) {
    // The second row ends in an empty French cell, which must show as blank, not as the key.
    TextReader::LoadFromText("Key\tEnglish\tFrench\nTap to play\tTap to play\tJouer\nOnly English\tOnly\t\n");
    statetest::StateTestWorld w;
    LanguageHandler::isSceneLoading = false;
    LanguageHandler::SetCurrentLanguageIndex(0);
    struct Case {
        const char* key;
        const char* english;
        const char* french;
    } cases[] = {{"Tap to play", "Tap to play", "Jouer"}, {"Only English", "Only", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::GameObject* label = w.world->CreateObject("Label");
        // The text may come after the observer: it is looked up at every refresh.
        auto* obs = label->AddComponent<UITextObserver>();
        obs->key = c.key;
        auto* text = label->AddComponent<engine::Text>("old", 20);
        LanguageHandler::SetLanguageIndex(0);
        EXPECT_EQ(text->text(), c.english);
        LanguageHandler::SetLanguageIndex(1);
        EXPECT_EQ(text->text(), c.french);
        LanguageHandler::SetLanguageIndex(0);
        // A hidden label is no longer refreshed.
        label->SetActive(false);
        LanguageHandler::SetLanguageIndex(1);
        EXPECT_EQ(text->text(), c.english);
        LanguageHandler::SetLanguageIndex(0);
    }
    TextReader::Unload();
}
