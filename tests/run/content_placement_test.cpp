// The one rule for whether an obstacle or pickup may show as its segment resets, and that both
// kinds of content follow it.
#include "run/ContentPlacement.h"
#include "run/BarrierController.h"
#include "run/ItemInformation.h"
#include "runner_fixture.h"

namespace {

// A state with a take-off range of 30 and the other fields at their defaults; cases add a single
// flag on top, so a different answer comes from that flag.
ContentPlacement In(StatusGame s) {
    ContentPlacement p;
    p.statusGame = s;
    p.rangeTakeOff = 30;
    return p;
}

} // namespace

// The range is exclusive: in the menu a depth of exactly 30 stays hidden and 30.5 shows. Paused,
// over and stopped hide content even at 100, well beyond the range, and the guide hides even
// content made for flight.
TEST(ContentPlacement, WhatMayAppearByStateDepthAndFlight) {
    struct Case {
        const char* name;
        ContentPlacement state;
        float nearZ;
        bool madeForFlight;
        bool appears;
    };
    auto guide = In(StatusGame::play);
    guide.guide = true;
    auto flying = In(StatusGame::play);
    flying.flying = true;
    // Same status and depth as the bonus transition case, which stays hidden at 10; only useBonus
    // differs, and it lifts the range.
    auto bonusRoad = In(StatusGame::bonusEffect);
    bonusRoad.useBonus = true;
    const Case cases[] = {
        {"in play, right at the runner", In(StatusGame::play), 1, false, true},
        {"never during the guide", guide, 200, true, false},
        {"menu: inside the take-off range", In(StatusGame::menu), 30, false, false},
        {"menu: beyond it", In(StatusGame::menu), 30.5f, false, true},
        {"run start: inside the range", In(StatusGame::start), 10, false, false},
        {"world change: beyond the range", In(StatusGame::flyScene), 80, false, true},
        {"bonus transition: inside the range", In(StatusGame::bonusEffect), 10, false, false},
        {"bonus road on: anywhere", bonusRoad, 10, false, true},
        {"paused", In(StatusGame::pause), 100, false, false},
        {"run over", In(StatusGame::over), 100, false, false},
        {"stopped", In(StatusGame::stop), 100, false, false},
        {"flying: ground content stays hidden", flying, 100, false, false},
        {"flying: content made for flight shows", flying, 100, true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.state.MayAppear(c.nearZ, c.madeForFlight), c.appears) << c.name;
}

TEST(ContentPlacement, BarriersAndPickupsFollowTheSameRule) {
    // Both kinds of content, at the same depth in the menu, on either side of the take-off range.
    runner_test::RunWorld w(false);
    Modules::statusGame = StatusGame::menu;
    struct Case {
        float z;
        bool appears;
    };
    // The depths are taken from the game's own range, so the test keeps straddling the limit if
    // that value changes.
    for (const Case& c : {Case{Modules::rangeTakeOff - 1, false}, Case{Modules::rangeTakeOff + 5, true}}) {
        SCOPED_TRACE(c.z);
        engine::GameObject* fence = w.world.CreateObject("Fence");
        // A barrier is judged by its near edge: with length 1 and its centre half a unit further
        // on, that edge lies at c.z, the same depth as the coin.
        fence->transform()->SetPosition(engine::vec3(0, 0, c.z + 0.5f));
        auto* barrier = fence->AddComponent<BarrierController>();
        barrier->lengthBarrier = 1;
        engine::GameObject* coin = w.world.CreateObject("Coin");
        coin->transform()->SetPosition(engine::vec3(0, 1, c.z));
        auto* item = coin->AddComponent<ItemInformation>();
        item->typeItem = TypeItems::coin;  // always shows when allowed: no first-run chance
        // Calling the starts directly settles visibility at once, without running a frame that
        // could change it.
        barrier->CallStart();
        item->CallStart();
        EXPECT_EQ(fence->activeSelf(), c.appears);
        EXPECT_EQ(coin->activeSelf(), c.appears);
    }
}
