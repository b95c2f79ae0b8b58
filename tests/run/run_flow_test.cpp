// The run flow: the speed ramp, score accrual, game over and its pages, the state transitions,
// and the recognition of swipes, taps and keys.
#include "track_fixture.h"

#include "effects/GameUi.h"
#include "platform/ui/PageBase.h"
#include "platform/ui/Text.h"
#include "run/PageMainGame.h"
#include "state/SaveLoadData.h"

using track_test::Plain;
using track_test::TrackWorld;

namespace {

// The second argument of Plain runs 50, 55, 60, 65, 70, so no two designs are alike in it. The ids
// given to AddDesign must be the ones the scene lists. The library is returned by value, and
// TrackWorld takes its address, so each test declares its library before the world: locals are
// destroyed in reverse order, and the library then outlives its user.
SegmentLibrary PlainLibrary() {
    SegmentLibrary lib;
    for (int i = 0; i < 5; ++i) lib.AddDesign(Plain("A0" + std::to_string(i), 50.0f + 5 * i));
    lib.AddScene({"Main", false, {"A00", "A01", "A02", "A03", "A04"}});
    return lib;
}

// Records that a page was opened.
class SpyPage : public engine::PageBase {
public:
    // Counts calls instead of keeping a flag, so a page opened twice by one game over fails the
    // test too.
    int opened = 0;
    void CallStart() override { ++opened; }
};

// Builds a switched-off holder with the page on a child, and puts the holder, not the page, in the
// given registry slot. The slot outlives the world, so a test that builds a new world must
// register its pages again.
SpyPage* AddPage(engine::World& w, const char* name, engine::GameObject** registry) {
    engine::GameObject* holder = w.CreateObject(name);
    holder->SetActive(false);
    *registry = holder;
    return w.CreateObject("Page", holder->transform())->AddComponent<SpyPage>();
}

// A main-game controller without characters or screens, for flow and input tests.
PageMainGame* MakePage(TrackWorld& t) {
    // The object is off while the component is added and set up, so it becomes active with the
    // stub factories and thresholds already in place. Switching it on earlier would let the page
    // run with its own settings.
    engine::GameObject* obj = t.world.CreateObject("CamContent");
    obj->SetActive(false);
    auto* page = obj->AddComponent<PageMainGame>();
    page->makeRunner = [](engine::World&) -> engine::GameObject* { return nullptr; };
    page->makeChaser = [](engine::World&) -> engine::GameObject* { return nullptr; };
    page->minSwipeDistX = page->minSwipeDistY = 30;
    obj->SetActive(true);
    return page;
}

} // namespace

// From 0.78, the speed the next test finds after a reset, to the cap of 1.5 is a climb of 0.72.
// Over 300 seconds that averages 0.0024 a second.
TEST(SpeedRamp, ReachesItsCapAfterAboutFiveMinutesAndStops) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    // Negative means not reached yet. The speed is looked at once a second, so the time found can
    // be up to a second late. The loop allows 320 seconds, well past the accepted 294 to 306, so a
    // slow ramp fails on its time and a stuck one on the assertion.
    float reachedAt = -1;
    for (int second = 1; second <= 320 && reachedAt < 0; ++second) {
        t.Seconds(1);
        if (Modules::speedGame >= Modules::maxSpeedGame) reachedAt = static_cast<float>(second);
    }
    ASSERT_GT(reachedAt, 0.0f);
    EXPECT_NEAR(reachedAt, 300.0f, 6.0f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
    t.Seconds(30);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
    // At the cap the repeating call itself must be gone, not just without effect.
    EXPECT_FALSE(t.track->IsInvoking("UpdateSpeedMap"));
}

// The repeating call stays alive during game over but leaves the speed alone. Once play returns, a
// rise must come within 3.1 seconds without another terrain reset.
TEST(SpeedRamp, StandsStillOutsidePlayButKeepsItsSchedule) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::over;
    t.Seconds(30);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    EXPECT_TRUE(t.track->IsInvoking("UpdateSpeedMap"));
    Modules::statusGame = StatusGame::play;
    t.Seconds(3.1f);
    EXPECT_GT(Modules::speedGame, 0.78f);
}

// Two seconds of play (120 frames) must earn distance times points times multiplier. The third
// case, multiplier 3 at speed 0.8, therefore earns 2.4 times the first.
TEST(Score, GrowsWithDistanceSpeedAndMultiplier) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    t.BuildPool();
    engine::GameObject* label = t.world.CreateObject("textScorePlay");
    label->AddComponent<engine::Text>("", 24);
    Modules::textScorePlay = label;
    t.track->ResetTerrain();
    struct Case {
        int multiplier;
        float speed;
    } cases[] = {{1, 1.0f}, {2, 1.0f}, {3, 0.8f}};
    for (const Case& c : cases) {
        Modules::scorePlayer = 0;
        Modules::xPointPlayer = c.multiplier;
        // Set again for each case, because the ramp started by ResetTerrain may have changed it.
        Modules::speedGame = c.speed;
        Modules::statusGame = StatusGame::play;
        t.Frames(120);
        float expected = 2.0f * t.tuning.numEditSpeed * c.speed * t.tuning.pointBySpeed * c.multiplier;
        EXPECT_NEAR(Modules::scorePlayer, expected, expected * 0.01f) << c.multiplier;
        EXPECT_EQ(GameUi::Get(label), GameUi::ScoreText(Modules::scorePlayer));
        Modules::statusGame = StatusGame::menu;
        float frozen = Modules::scorePlayer;
        t.Frames(30);
        // Compared exactly: outside play not even a rounding-sized amount may be added.
        EXPECT_EQ(Modules::scorePlayer, frozen);
    }
}

// Halves round to the even neighbour, so 2.5 shows 2 and 3.5 shows 4. Seven digits is a minimum
// width: 12345678 keeps all eight. The large values are below 2^24, so a float holds them exactly.
TEST(Score, LabelIsSevenDigitsPaddedWithZeros) {
    struct Case {
        float score;
        const char* text;
    } cases[] = {{0, "0000000"}, {1234, "0001234"}, {2.5f, "0000002"}, {3.5f, "0000004"}, {9999999, "9999999"}, {12345678, "12345678"}};
    for (const Case& c : cases) EXPECT_EQ(GameUi::ScoreText(c.score), c.text) << c.score;
}

// Each case starts with 10 coins and a best of 100. A score above the best opens the high score
// page even when boxes wait; otherwise boxes open theirs, and with neither the results show. A
// score of 100 is not above 100, so it goes to the results.
TEST(GameOver, BanksCoinsAndBestScoreAndOpensTheRightPage) {
    struct Case {
        const char* name;
        float score;
        int boxes;
        float bestAfter;
        int page;  // 0 high score, 1 mystery box, 2 results
    } cases[] = {
        {"new best", 500, 0, 500, 0},
        {"equal is not a new best", 100, 0, 100, 2},
        {"boxes without a best", 50, 2, 100, 1},
        {"best and boxes: best first", 700, 1, 700, 0},
    };
    for (const Case& c : cases) {
        SegmentLibrary lib = PlainLibrary();
        TrackWorld t(&lib);
        t.BuildPool();
        t.track->ResetTerrain();
        SpyPage* pages[3] = {AddPage(t.world, "containHighScore", &Modules::containHighScore),
                             AddPage(t.world, "containOpenBox", &Modules::containOpenBox),
                             AddPage(t.world, "containAchievement", &Modules::containAchievement)};
        // The reset comes before the values below, so it cannot wipe what the case sets up.
        Modules::ResetGame();
        Modules::totalCoin = 10;
        Modules::totalScore = 100;
        Modules::coinPlayer = 25;
        Modules::scorePlayer = c.score;
        Modules::totalMysteryBox = c.boxes;
        Modules::statusGame = StatusGame::over;
        Modules::HandleGameOver();
        EXPECT_EQ(Modules::totalCoin, 35) << c.name;
        EXPECT_FLOAT_EQ(Modules::totalScore, c.bestAfter) << c.name;
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "35") << c.name;
        // Looked up just for a new best, 500 or 700, which is saved as a whole number without
        // decimals.
        if (c.bestAfter > 100) EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), std::to_string(static_cast<int>(c.bestAfter))) << c.name;
        // Exactly one page opens, and once.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(pages[p]->opened, p == c.page ? 1 : 0) << c.name << " page " << p;
        // A second game over for the same run banks nothing more.
        Modules::HandleGameOver();
        EXPECT_EQ(Modules::totalCoin, 35) << c.name;
    }
}

// The start phase lasts between 0.5 and 1.1 seconds: the checks on either side of that span see
// start, then play.
TEST(RunFlow, PlayWalksFromMenuThroughStartIntoPlay) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    t.BuildPool();
    PageMainGame* page = MakePage(t);
    t.Frames(2);
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    // Guards the index below; the pointer taken there is followed through the whole test.
    ASSERT_EQ(t.track->listShowTerrain.size(), 4u);
    TerrainInformation* first = t.track->listShowTerrain[0];
    float z = first->transform()->localPosition().z;
    page->ClickPlayGame(true);
    page->ClickPlayGame(true);  // a second press changes nothing
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    EXPECT_EQ(page->runsStarted, 1);
    t.Seconds(0.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    EXPECT_FLOAT_EQ(first->transform()->localPosition().z, z);  // the world stands still until play
    t.Seconds(0.6f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    t.Seconds(0.5f);
    // The track comes towards the player, so z falls as the run goes on.
    EXPECT_LT(first->transform()->localPosition().z, z - 10);
    EXPECT_GT(Modules::scorePlayer, 0.0f);
    page->ResetGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
    EXPECT_FLOAT_EQ(Modules::speedGame, Modules::minSpeedGame);
}

TEST(RunFlow, PauseFreezesTheRunAndResumeCountsDownInRealTime) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    t.BuildPool();
    PageMainGame* page = MakePage(t);
    t.Frames(2);
    page->ClickPlayGame(false);
    // Long enough to get past the start phase, so the pause hits a run in play.
    t.Seconds(1.5f);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    page->ButtonPauseGameClick();
    float score = Modules::scorePlayer;
    t.Seconds(5);
    EXPECT_EQ(Modules::scorePlayer, score);
    page->ResumeFromPause();
    // The countdown takes three seconds: the score is still frozen at 2.9 and growing by 3.2.
    t.Seconds(2.9f);
    EXPECT_EQ(Modules::scorePlayer, score);
    t.Seconds(0.3f);
    EXPECT_GT(Modules::scorePlayer, score);
}

TEST(Input, SwipesNeedTheScaledThresholdAndGiveOneMovePerPress) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    t.world.input().SetScreenSize(engine::vec2(480, 800));
    PageMainGame* page = MakePage(t);
    std::vector<std::string> moves;
    page->onMove = [&](const std::string& m) { moves.push_back(m); };
    // Sensitivity 60 takes 2 off the scene's 30 reference pixels.
    Modules::valueSensitivity = 60;
    // Rewrites the threshold of the existing page, so the page must be made first.
    Modules::UpdateValueSensitivity();
    ASSERT_FLOAT_EQ(page->minSwipeDistX, 28.0f);
    // A swipe must go beyond 28 pixels: 29 counts, 28 does not. The longer axis decides, as with
    // (-40, 10), and an exact diagonal counts as vertical. Positive y is up. The last case, a
    // press without movement, reports no move.
    struct Case {
        engine::vec2 to;
        const char* move;  // "" for none
    } cases[] = {
        {{29, 0}, "right"}, {{28, 0}, ""}, {{-40, 10}, "left"}, {{10, 40}, "up"},
        {{5, -29}, "down"}, {{35, 35}, "up"}, {{-35, -35}, "down"}, {{0, 0}, ""},
    };
    engine::vec2 start(200, 300);
    for (const Case& c : cases) {
        moves.clear();
        page->InputButtonDown(start);
        page->InputButtonStay(start + c.to);
        page->InputButtonStay(start + c.to);  // still held: no second swipe
        page->InputButtonUp();
        t.Seconds(0.3f);  // no double tap between cases
        std::vector<std::string> expected;
        if (*c.move) expected.push_back(c.move);
        EXPECT_EQ(moves, expected) << c.to.x << "," << c.to.y;
    }
}

// Taps 9 pixels apart still pair and 15 do not; a gap of 0.1 seconds pairs and 0.35 does not.
TEST(Input, DoubleTapNeedsTwoNearTapsWithinAQuarterSecond) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    t.world.input().SetScreenSize(engine::vec2(480, 800));
    PageMainGame* page = MakePage(t);
    int doubles = 0;
    page->onMove = [&](const std::string& m) { doubles += m == "doubletap"; };
    auto tap = [&](engine::vec2 p) {
        page->InputButtonDown(p);
        page->InputButtonUp();
    };
    struct Case {
        float gap;
        float apart;
        int expected;
    } cases[] = {{0.1f, 0, 1}, {0.1f, 9, 1}, {0.1f, 15, 0}, {0.35f, 0, 0}};
    for (const Case& c : cases) {
        doubles = 0;
        tap({100, 100});
        t.Seconds(c.gap);
        tap({100 + c.apart, 100});
        EXPECT_EQ(doubles, c.expected) << c.gap << " s, " << c.apart << " px";
        // Keeps the last tap of this case from pairing with the first of the next.
        t.Seconds(0.5f);
    }
    // A third quick tap after a double tap starts a new pair.
    doubles = 0;
    tap({100, 100});
    tap({100, 100});
    tap({100, 100});
    // The second tap used up the pair, so the third stands alone until the fourth joins it.
    EXPECT_EQ(doubles, 1);
    tap({100, 100});
    EXPECT_EQ(doubles, 2);
}

TEST(Input, ArrowKeysMoveAndTheReleaseAllowsTheNextBuffer) {
    SegmentLibrary lib = PlainLibrary();
    TrackWorld t(&lib);
    PageMainGame* page = MakePage(t);
    std::vector<std::string> moves;
    page->onMove = [&](const std::string& m) { moves.push_back(m); };
    // Lets the page settle before input arrives. Queued keys are then read in the next frame,
    // hence one frame after each change.
    t.Frames(2);
    t.world.input().QueueKey(engine::Key::Left, true);
    t.Frames(1);
    EXPECT_EQ(page->oldSwipe, "left");
    t.world.input().QueueKey(engine::Key::Left, false);
    t.Frames(1);
    EXPECT_TRUE(page->oldSwipe.empty());
    t.world.input().QueueKey(engine::Key::Up, true);
    t.Frames(1);
    // Two presses give two moves; the release of the left key between them adds none.
    EXPECT_EQ(moves, (std::vector<std::string>{"left", "up"}));
    // While paused keys do nothing and the press state is cleared.
    t.world.time().timeScale = 0;
    t.world.input().QueueKey(engine::Key::Up, false);
    t.world.input().QueueKey(engine::Key::Down, true);
    // Frames still pass at time scale zero, so the page sees both key changes, drops the press and
    // clears the held direction.
    t.Frames(1);
    EXPECT_EQ(moves.size(), 2u);
    EXPECT_TRUE(page->oldSwipe.empty());
}
