// Power-ups in a real headless game: how they start, renew, pause, end and displace each other,
// the flight that collects air coins, the run buttons, the tunnel's head-start lock, and the
// stocks a run picks up reaching the store.
#include "game_fixture.h"

#include <algorithm>
#include <string>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "run/AutoPlayer.h"
#include "run/HeroController.h"
#include "run/ItemInformation.h"
#include "run/PanelShowUseItem.h"

using game_test::Game;

namespace {

// Adds shortcuts to the shared game fixture for taking power-ups and for looking at their panels
// and carried models. A timed power-up is followed through its panel: while that counts the effect
// lasts, and once it is gone the effect should be too.
class PowerUps : public Game {
protected:
    HeroController* Hero() { return Modules::mCurrentHeroController; }
    void Take(TypeItems kind) { Hero()->RunFunctionItem(kind, 0.0f, false); }
    // Panels that are still listed but no longer counting are left out, so one that is closing
    // does not add to the number.
    int PanelsOf(TypeItems kind) {
        int n = 0;
        for (PanelShowUseItem* p : PanelShowUseItem::Live())
            if (p->codeItemNow == kind && p->IsCounting()) ++n;
        return n;
    }
    bool HasModel(const char* name) { return Modules::GetChildGameObject(Modules::mainCharacter, name) != nullptr; }
    // Runs physics steps until the panel of `kind` is gone (or `limit` frames pass).
    void RunOut(TypeItems kind, int limit = 60 * 60) {
        // Stops as soon as the panel no longer counts; the limit of 3600 frames keeps a panel that
        // will not end from hanging the test.
        for (int i = 0; i < limit && PanelsOf(kind) > 0; ++i) Frames(1);
        Frames(30);  // the closing animation, then the end of the power-up
    }
};

} // namespace

TEST_F(PowerUps, EachTimedPowerUpSetsItsFlagAndModelAndEndsWithItsPanel) {
    struct Case {
        TypeItems kind;
        bool* flag;
        const char* model;  // nullptr: nothing carried
    } cases[] = {
        {TypeItems::sneaker, &Modules::usePower, "ShoeLeft"},
        {TypeItems::magnet, &Modules::useMagnet, "Magnet"},
        {TypeItems::xpoint, &Modules::useXPoint, nullptr},
    };
    StartRun();
    // The built-in player steers, so the run lasts while the panels run out.
    world().CreateObject("Bot")->AddComponent<AutoPlayer>();
    // The cases share one run, so each must have cleaned up after itself before the next one
    // starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(TypeItemsName(c.kind));
        Take(c.kind);
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(PanelsOf(c.kind), 1);
        if (c.model) EXPECT_TRUE(HasModel(c.model));
        RunOut(c.kind);
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(PanelsOf(c.kind), 0);
        if (c.model) EXPECT_FALSE(HasModel(c.model));
        // A run that ended early would also clear the flags, and the checks above would then pass
        // for the wrong reason.
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }
}

TEST_F(PowerUps, ARenewalRestartsThePanelWithoutASecondModel) {
    StartRun();
    Take(TypeItems::magnet);
    Frames(120);
    PanelShowUseItem* panel = PanelShowUseItem::Find(TypeItems::magnet);
    ASSERT_NE(panel, nullptr);
    // Without some progress first, the zero after the renewal would prove nothing.
    EXPECT_GT(panel->StepsCounted(), 0);
    Take(TypeItems::magnet);
    // The same pointer means the running panel was reused rather than replaced by a new one.
    EXPECT_EQ(PanelShowUseItem::Find(TypeItems::magnet), panel);
    EXPECT_EQ(panel->StepsCounted(), 0);
    EXPECT_EQ(PanelsOf(TypeItems::magnet), 1);
    int magnets = 0;
    engine::GameObject* first = Modules::GetChildGameObject(Modules::mainCharacter, "Magnet");
    ASSERT_NE(first, nullptr);
    // The lookup by name returns a single object. Renaming the first magnet hides it from a second
    // lookup, so whatever is found then must be a duplicate. The name is put back afterwards.
    first->SetName("FirstMagnet");
    magnets = Modules::GetChildGameObject(Modules::mainCharacter, "Magnet") ? 2 : 1;
    first->SetName("Magnet");
    EXPECT_EQ(magnets, 1);
}

// The multiplier adds the value it found, 2, and remembers that amount. With 2 doubled to 4 and
// the booster adding 1, the end takes 2 from 5 and leaves 3; halving 5 would lose part of the
// booster's point.
TEST_F(PowerUps, TheMultiplierDoublesOnceAndGivesBackExactlyWhatItAdded) {
    StartRun();
    Modules::xPointPlayer = 2;
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 4);
    Take(TypeItems::xpoint);  // a renewal: the duration only
    EXPECT_EQ(Modules::xPointPlayer, 4);
    // The booster is drawn from stock, so one has to be there before it is used.
    Modules::totalScoreBooster = 1;
    Hero()->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
    EXPECT_EQ(Modules::xPointPlayer, 5);
    RunOut(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_EQ(GameUi::Get(Modules::textXPointPlay), "x3");
}

TEST_F(PowerUps, GroundPanelsPauseInFlightWhileTheFlightsOwnPanelCounts) {
    StartRun();
    Take(TypeItems::magnet);
    Take(TypeItems::jetpack);
    PanelShowUseItem* magnet = PanelShowUseItem::Find(TypeItems::magnet);
    PanelShowUseItem* jet = PanelShowUseItem::Find(TypeItems::jetpack);
    ASSERT_NE(magnet, nullptr);
    ASSERT_NE(jet, nullptr);
    // Both counts are taken once the flight has been requested, so that the 60 frames below are
    // measured from the same moment for both panels.
    int m0 = magnet->StepsCounted(), j0 = jet->StepsCounted();
    Frames(60);
    ASSERT_TRUE(Modules::useRocket);
    EXPECT_EQ(magnet->StepsCounted(), m0);
    // Asks for more than 40 steps in 60 frames, which leaves room for a slower start of the count.
    EXPECT_GT(jet->StepsCounted(), j0 + 40);
}

TEST_F(PowerUps, AJetpackFlightCollectsAirCoinsAndEndsAfterItsPanel) {
    StartRun();
    int coins = Modules::coinPlayer;
    Take(TypeItems::jetpack);
    float top = 0;
    // Watches up to 360 frames and keeps the highest point, since the runner's height at the end
    // of the loop need not be the peak.
    for (int i = 0; i < 60 * 6 && Modules::useRocket; ++i) {
        Frames(1);
        top = std::max(top, Modules::mainCharacter->transform()->position().y);
    }
    EXPECT_GT(top, 18.0f);
    // The runner is kinematic in flight; the air row's coins are triggers it still enters.
    EXPECT_GE(Modules::coinPlayer - coins, 10);
    // A second, longer wait of up to 2400 frames for the flight to finish; it returns at once if
    // the flight is already over.
    for (int i = 0; i < 60 * 40 && Modules::useRocket; ++i) Frames(1);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_FALSE(HasModel("Rocket"));
    // The flight's speed factor must be back at 1, or the rest of the run would keep the changed
    // speed.
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
}

TEST_F(PowerUps, ATrampolineEndsAJetpackFlight) {
    StartRun();
    Take(TypeItems::jetpack);
    Frames(30);
    Take(TypeItems::trampoline);
    Frames(2);  // the jetpack's panel runs out at the next step
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_FALSE(HasModel("Rocket"));
    EXPECT_EQ(PanelsOf(TypeItems::jetpack), 0);
}

TEST_F(PowerUps, GameOverEndsEveryPowerUpItsPanelsCounted) {
    StartRun();
    for (TypeItems k : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) Take(k);
    // A ride is taken from stock, so some boards are needed before UseSkis can start one.
    Modules::totalSkis = 3;
    Hero()->UseSkis();
    ASSERT_TRUE(Modules::useSkis);
    Hero()->ColliderWithBarrier(TypeFalling::front);
    Frames(5);
    // Stricter than PanelsOf: the list itself must be empty, closing panels included.
    EXPECT_TRUE(PanelShowUseItem::Live().empty());
    EXPECT_FALSE(Modules::usePower || Modules::useMagnet || Modules::useXPoint || Modules::useSkis);
    // The crash also takes back what the multiplier added, so the value returns to 1.
    EXPECT_EQ(Modules::xPointPlayer, 1);
}

// A ride costs one board, so a stock of 2 becomes 1. A refused ride must cost nothing: in a flight
// the stock stays at 2, and without stock it stays at 0 rather than going negative.
TEST_F(PowerUps, TheHoverboardComesFromStockOnlyWhenItMay) {
    struct Case {
        const char* name;
        int stock;
        bool flying;
        bool rides;
    } cases[] = {
        {"with stock", 2, false, true},
        {"no stock", 0, false, false},
        {"in a flight", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        Modules::totalSkis = c.stock;
        if (c.flying) Take(TypeItems::jetpack);
        Hero()->UseSkis();
        EXPECT_EQ(Modules::useSkis, c.rides);
        EXPECT_EQ(HasModel("Skis"), c.rides);
        EXPECT_EQ(Modules::totalSkis, c.rides ? c.stock - 1 : c.stock);
        if (c.rides) {
            // The panel shows the boards left after this ride.
            PanelShowUseItem* panel = PanelShowUseItem::Find(TypeItems::hoverboard);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(GameUi::Get(panel->transform()->Find("Number")->gameObject()), std::to_string(c.stock - 1));
        }
        // Each case opens a run of its own, so the current one has to be left before the next
        // StartRun.
        Modules::ReturnToMenu();
        Frames(5);
    }
}

TEST_F(PowerUps, TheHeadStartButtonStartsAHoverbikeFromStock) {
    Modules::totalHeadStart = 2;
    // Saved before the run begins, so that the stock is in the store as well as in memory.
    Modules::SaveHeadStart();
    StartRun();
    // The button is locked at the very start of a run; the wait gives it up to 30 frames to open.
    for (int i = 0; i < 30 && !Modules::allowUseHoverbike; ++i) Frames(1);
    ASSERT_TRUE(Modules::allowUseHoverbike);
    page()->ButtonHeadStartClick();
    EXPECT_TRUE(Modules::useCable);
    EXPECT_EQ(Modules::totalHeadStart, 1);
    EXPECT_EQ(PanelsOf(TypeItems::hoverbike), 1);
    // Closing and reopening the game shows that the spent head start stays spent: the stock must
    // still be 1, not the 2 saved at the beginning.
    game->Shutdown();
    Reopen();
    EXPECT_EQ(Modules::totalHeadStart, 1);
}

TEST_F(PowerUps, ATunnelHoldsTheHeadStartLockUntilItsEnd) {
    StartRun();
    engine::Collider* runner = Hero()->myCollider->GetComponent<engine::Collider>();
    ASSERT_NE(runner, nullptr);
    // Calls the trigger handler directly with the runner's collider, so the markers work without
    // having to be moved into the runner. The kind and startNow are set before that call.
    auto marker = [&](TypeItems kind) {
        engine::GameObject* o = world().CreateObject("Marker");
        auto* item = o->AddComponent<ItemInformation>();
        item->typeItem = kind;
        item->startNow = true;
        item->OnTriggerEnter(runner);
    };
    for (int i = 0; i < 30 && !Modules::allowUseHoverbike; ++i) Frames(1);
    ASSERT_TRUE(Modules::allowUseHoverbike);
    marker(TypeItems::startTunner);
    Frames(60);  // no roof overhead: the ceiling check alone would unlock it
    EXPECT_FALSE(Modules::allowUseHoverbike);
    // Just the end marker lifts the lock; 2 frames are enough for it to open again.
    marker(TypeItems::endTunner);
    Frames(2);
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST_F(PowerUps, StocksPickedUpInARunReachTheStore) {
    enum class End { GameOver, QuitMidRun };
    for (End end : {End::GameOver, End::QuitMidRun}) {
        SCOPED_TRACE(end == End::GameOver ? "game over" : "quit mid-run");
        // Every stock starts from 1 and is saved that way, so a 2 after reopening means exactly
        // one pickup was kept.
        Modules::totalKey = Modules::totalSkis = Modules::totalHeadStart = Modules::totalScoreBooster = 1;
        Modules::SaveKey();
        Modules::SaveSkis();
        Modules::SaveHeadStart();
        Modules::SaveScoreBooster();
        StartRun();
        for (TypeItems k : {TypeItems::key, TypeItems::hoverboard, TypeItems::headStart, TypeItems::scoreBooster}) Take(k);
        // After a crash the game gets 180 frames to go through its end. The other case shuts down
        // straight after the pickups, with the run still going.
        if (end == End::GameOver) {
            Hero()->ColliderWithBarrier(TypeFalling::front);
            Frames(60 * 3);
        }
        game->Shutdown();
        Reopen();
        // A fatal failure inside a helper returns from that helper alone, so the test has to stop
        // here itself before it reads a game that did not reopen.
        if (HasFatalFailure()) return;
        EXPECT_EQ(Modules::totalKey, 2);
        EXPECT_EQ(Modules::totalSkis, 2);
        EXPECT_EQ(Modules::totalHeadStart, 2);
        EXPECT_EQ(Modules::totalScoreBooster, 2);
    }
}
