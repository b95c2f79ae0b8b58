// The main scene's pages: every entry of the page table is built with a page on it and
// published into its registry field, and every field the scene filled is emptied when the scene
// goes, so nothing keeps pointing into a destroyed scene.
#include "game_fixture.h"

#include "platform/core/GameObject.h"
#include "platform/ui/PageBase.h"
#include "run/MainGamePages.h"
#include "state/SceneReferences.h"

using game_test::Game;

TEST(SceneReferences, EmptiesWhatItFilledButNotWhatWasPutThereSince) {
    engine::World w;
    engine::GameObject* a = w.CreateObject("a");
    engine::GameObject* b = w.CreateObject("b");
    engine::GameObject* later = w.CreateObject("later");
    engine::GameObject *first = nullptr, *second = nullptr;
    engine::GameObject* holder = w.CreateObject("Canvas");
    SceneReferences* refs = SceneReferences::On(holder);
    EXPECT_EQ(SceneReferences::On(holder), refs);  // one component per holder
    EXPECT_EQ(refs->Publish(&first, a), a);
    refs->Publish(&second, b);
    EXPECT_EQ(first, a);
    second = later;  // a newer scene took the field over
    w.Destroy(holder);
    w.Frame(1.0f / 60.0f);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, later);
}

TEST_F(Game, EveryPageOfTheTableIsPublishedWithItsPageAndEmptiedWithTheScene) {
    for (const MainGamePage& p : MainGamePages()) {
        ASSERT_NE(*p.slot, nullptr);
        EXPECT_NE((*p.slot)->GetComponentInChildren<engine::PageBase>(true), nullptr) << (*p.slot)->name();
        EXPECT_FALSE(Shown(*p.slot)) << (*p.slot)->name() << " is open on the menu";
    }
    // The HUD's fields come from the same scene and go with it too.
    ASSERT_NE(Modules::textScorePlay, nullptr);
    ASSERT_NE(Modules::containMainGame, nullptr);
    game->Shutdown();
    game.reset();
    for (const MainGamePage& p : MainGamePages()) EXPECT_EQ(*p.slot, nullptr);
    EXPECT_EQ(Modules::textScorePlay, nullptr);
    EXPECT_EQ(Modules::panelGameGuide, nullptr);
    EXPECT_EQ(Modules::containMainGame, nullptr);
}
