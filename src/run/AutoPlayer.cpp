#include "run/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/GameUi.h"
#include "effects/PlainPage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "run/BarrierController.h"
#include "run/HeroController.h"
#include "run/ItemInformation.h"
#include "run/MainGamePages.h"
#include "run/MessageSaveMe.h"
#include "run/PageHighScore.h"
#include "run/PageMainGame.h"
#include "run/RunTuning.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"

namespace {

enum class Kind { Low, High, Train, Moving, Ramp };

struct Ahead {
    const engine::GameObject* obj;
    Kind kind;
    int lane;
    float nearEnd, farEnd;  // world z, the runner at 0
    float closing;          // units per second at which it comes
};

struct LaneView {
    float hard = 1e9f;        // seconds until a train that cannot be run over
    const engine::GameObject* hardObj = nullptr;  // that train
    float firstAny = 1e9f;    // units to the first obstacle of any kind
    const Ahead* barrier = nullptr;  // the first fence or gantry ahead
    bool passing = false;     // a fence or gantry is over or under the runner right now
    bool beside = false;      // a train or column runs alongside the runner right now
    int coins = 0;            // coins soon in the lane
};

std::vector<Ahead> gAhead;  // reused every frame

// Half the runner's depth along the track: a fence this close in front or behind is under it.
constexpr float kHalfDepth = 0.8f;

bool KindOf(const std::string& tag, Kind& k) {
    if (tag == "low") k = Kind::Low;
    else if (tag == "high") k = Kind::High;
    else if (tag == "train") k = Kind::Train;
    else if (tag == "moving") k = Kind::Moving;
    else if (tag == "ramp") k = Kind::Ramp;
    // A column, and what a falling object becomes once it lands: it is read as soon as it is
    // laid, falling or not.
    else if (tag == "pillar" || tag == "falling-ice") k = Kind::Train;
    else if (tag == "falling-snow") k = Kind::Low;
    else if (tag == "falling-pillar") k = Kind::High;
    else return false;
    return true;
}

void Scan(const TerrainController& track, float speed, LaneView view[3]) {
    gAhead.clear();
    auto take = [&](engine::GameObject* o) {
        if (!o->activeInHierarchy()) return;
        Kind k;
        if (!KindOf(o->tag, k)) return;
        auto* ctrl = o->GetComponent<BarrierController>();
        float len = ctrl ? ctrl->lengthBarrier : 1.0f;
        engine::vec3 p = o->transform()->position();
        int lane = static_cast<int>(std::lround(p.x / 5.0f));
        if (lane < -1 || lane > 1) return;
        float own = ctrl && ctrl->startNow && p.z - len / 2 <= Modules::rangeRunObj ? -ctrl->speedMove * 50.0f * Modules::speedGame : 0.0f;
        gAhead.push_back({o, k, lane, p.z - len / 2, p.z + len / 2, speed + own});
    };
    for (TerrainInformation* t : track.listShowTerrain) {
        if (!t) continue;
        for (engine::GameObject* o : t->listDisplays) take(o);
        for (engine::GameObject* o : t->listInsteads) take(o);
        if (t->coinDisplays)
            for (engine::Transform* row : t->coinDisplays->transform()->children())
                for (engine::Transform* c : row->children()) {
                    if (!c->gameObject()->activeInHierarchy()) continue;
                    engine::vec3 p = c->position();
                    int lane = static_cast<int>(std::lround(p.x / 5.0f));
                    if (lane >= -1 && lane <= 1 && p.z > 2 && p.z < speed * 1.2f && p.y < 3) view[lane + 1].coins++;
                }
    }
    for (const Ahead& a : gAhead) {
        if (a.farEnd < -0.8f) continue;
        LaneView& v = view[a.lane + 1];
        v.firstAny = std::min(v.firstAny, std::max(a.nearEnd, 0.0f));
        if (a.kind == Kind::Low || a.kind == Kind::High) {
            if (a.nearEnd < kHalfDepth && a.farEnd > -kHalfDepth) v.passing = true;
            if (a.nearEnd > -0.6f && (!v.barrier || a.nearEnd < v.barrier->nearEnd)) v.barrier = &a;
            continue;
        }
        if (a.kind == Kind::Ramp) continue;
        if (a.nearEnd < 1.0f && a.farEnd > 1.0f) v.beside = true;
        // A train with a ramp leading onto it is a way up, not a wall.
        bool ramped = a.kind == Kind::Train && std::any_of(gAhead.begin(), gAhead.end(), [&](const Ahead& r) {
                          return r.kind == Kind::Ramp && r.lane == a.lane && std::fabs(r.farEnd - a.nearEnd) < 1.0f && r.nearEnd > 0.5f;
                      });
        if (ramped) continue;
        float t = a.closing > 0.1f ? std::max(a.nearEnd - 0.7f, 0.0f) / a.closing : (a.nearEnd < 1.0f ? 0.0f : 1e9f);
        if (t < v.hard) {
            v.hard = t;
            v.hardObj = a.obj;
        }
    }
}

} // namespace

AutoPlayer::Flaws AutoPlayer::FlawsFor(float skill) {
    float u = 1.0f - std::clamp(skill, 0.0f, 1.0f);
    Flaws f;
    f.reactionSeconds = 0.12f * u;
    f.lookAheadSeconds = 1.0f - 0.5f * u;
    f.misjudgeChance = 0.05f * u * u;
    f.whimPerSecond = 0.25f * u;
    f.sideBumpPerSecond = 0.6f * u * u;
    return f;
}

void AutoPlayer::SetSkill(float skill) {
    skill_ = std::isfinite(skill) ? std::clamp(skill, 0.0f, 1.0f) : 1.0f;
    flaws_ = FlawsFor(skill_);
}

void AutoPlayer::Decide(int key) {
    if (flaws_.reactionSeconds <= 0) {
        Press(key);
        return;
    }
    pendingKey_ = key;
    pendingDelay_ = flaws_.reactionSeconds * (0.5f + engine::Random::Value());
}

bool AutoPlayer::Misjudged(const engine::GameObject* what) {
    if (flaws_.misjudgeChance <= 0) return false;
    if (what != judged_) {
        judged_ = what;
        judgedWrong_ = engine::Random::Value() < flaws_.misjudgeChance;
    }
    return judgedWrong_;
}

void AutoPlayer::Press(int key) {
    if (key == static_cast<int>(engine::Key::Up) || key == static_cast<int>(engine::Key::Down)) actionAge_ = 0;
    world().input().QueueKey(static_cast<engine::Key>(key), true);
    heldKey_ = key;
}

bool AutoPlayer::ParseReviveChoice(const std::string& name, ReviveChoice& out) {
    if (name == "decline") out = ReviveChoice::Decline;
    else if (name == "keys") out = ReviveChoice::Keys;
    else if (name == "ad") out = ReviveChoice::Ad;
    else return false;
    return true;
}

void AutoPlayer::LateUpdate() {
    MessageSaveMe* offer = MessageSaveMe::Current();
    if (!offer || !offer->gameObject()->activeInHierarchy()) {
        offerAnswered_ = false;
        return;
    }
    if (offerAnswered_ || !offer->mesShow || Modules::mRewardedSaveMeClick) return;
    offerAnswered_ = true;
    engine::GameObject* button = reviveChoice == ReviveChoice::Keys ? offer->butSaveMe
                                 : reviveChoice == ReviveChoice::Ad ? offer->butWatchVideo
                                                                    : offer->butNoThanks;
    if (!GameUi::Press(button)) LOGD("AutoPlayer") << "the revive offer's button is not shown; the offer runs its course";
}

bool AutoPlayer::Pages() {
    PageMainGame* page = PageMainGame::Current();
    if (!page) return false;
    float dt = world().time().unscaledDeltaTime;
    // The topmost open page of the scene (the table's last pages draw over its first) is tapped
    // on: a plain page by its first button, the high-score page anywhere.
    std::span<const MainGamePage> pages = MainGamePages();
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        engine::GameObject* holder = *it->slot;
        if (!holder || !holder->activeInHierarchy()) continue;
        PlainPage* plain = holder->GetComponentInChildren<PlainPage>(true);
        PageHighScore* high = plain ? nullptr : holder->GetComponentInChildren<PageHighScore>(true);
        engine::GameObject* shown = plain ? plain->gameObject() : high ? high->gameObject() : nullptr;
        if (!shown || !shown->activeInHierarchy()) continue;
        pageTimer_ += dt;
        if (pageTimer_ >= pageDelay) {
            pageTimer_ = 0;
            if (plain) GameUi::Press(plain->primaryButton);
            else high->TapToContinue();
        }
        return true;
    }
    pageTimer_ = 0;
    return false;
}

void AutoPlayer::Update() {
    bool over = Modules::statusGame == StatusGame::over;
    if (over && !wasOver_) {
        // What the player ran into, for tuning its timing.
        HeroController* hero = Modules::mCurrentHeroController;
        TerrainController* track = TerrainController::Current();
        if (hero && track) {
            engine::vec3 p = hero->transform()->position();
            LOGD("AutoPlayer") << "crash in lane " << hero->numberLaneOld << "->" << hero->numberLaneNew << " at x " << p.x << " y " << p.y
                               << " moving " << !hero->doneMoveLeftRight << " jumping " << !hero->doneJumpHero << " rolling " << hero->isDown;
            LaneView view[3];
            Scan(*track, 1.0f, view);
            for (const Ahead& a : gAhead)
                if (a.farEnd > -3 && a.nearEnd < 8)
                    LOGD("AutoPlayer") << "  near: kind " << static_cast<int>(a.kind) << " lane " << a.lane << " z " << a.nearEnd << ".." << a.farEnd;
        }
    }
    wasOver_ = over;
    if (heldKey_ >= 0) {
        world().input().QueueKey(static_cast<engine::Key>(heldKey_), false);
        heldKey_ = -1;
        return;
    }
    if (Pages()) return;
    PageMainGame* page = PageMainGame::Current();
    if (!page) return;
    if (Modules::statusGame == StatusGame::menu) {
        menuTimer_ += world().time().unscaledDeltaTime;
        if (menuTimer_ >= menuDelay && !Modules::mPlayStart) {
            menuTimer_ = 0;
            GameUi::Press(page->buttonPlay);
        }
        return;
    }
    menuTimer_ = 0;
    if (Modules::statusGame == StatusGame::play && world().time().timeScale > 0) Play();
}

void AutoPlayer::Play() {
    HeroController* hero = Modules::mCurrentHeroController;
    TerrainController* track = TerrainController::Current();
    PageMainGame* page = PageMainGame::Current();
    if (!hero || !track || !page) return;
    // The guide asks for each move in turn; do what it asks.
    if (Modules::gameGuide == "YES") {
        static constexpr engine::Key guideKeys[] = {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down};
        bool idle = hero->doneMoveLeftRight && hero->doneJumpHero && !hero->isDown && hero->doneBackHero;
        if (!idle) return;
        if (Modules::stepGuide < 4) Press(static_cast<int>(guideKeys[Modules::stepGuide]));
        else if (Modules::stepGuide == 4) {
            page->InputButtonDown(engine::vec2(200, 300));
            page->InputButtonUp();
            page->InputButtonDown(engine::vec2(200, 300));
            page->InputButtonUp();
        } else if (Modules::stepGuide == 5) {
            page->ButtonHeadStartClick();
        }
        return;
    }
    actionAge_ += world().time().deltaTime;
    // A head start in stock goes at the start of the run, as soon as its button unlocks.
    if (Modules::totalHeadStart >= 1 && Modules::allowUseHoverbike && hero->doneJumpHero && !Modules::useCable && !Modules::useRocket &&
        Modules::scorePlayer < 200) {
        page->ButtonHeadStartClick();
        return;
    }
    if (pendingKey_ >= 0) {
        pendingDelay_ -= world().time().deltaTime;
        if (pendingDelay_ > 0) return;
        Press(pendingKey_);
        pendingKey_ = -1;
        return;
    }
    float speed = track->numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse;
    if (speed < 1.0f) return;
    LaneView view[3];
    Scan(*track, speed, view);
    int lane = hero->numberLaneOld;
    if (!hero->doneMoveLeftRight || !hero->doneBackHero) return;
    bool rolling = hero->isDown;
    // A jump cut short by a roll still falls for a moment: that is the roll's.
    bool jumping = !hero->doneJumpHero || (hero->checkFalling && !rolling);
    float y = hero->transform()->position().y;
    // A jump from the ground never reaches a train's roof; standing that high is on one. A
    // sneaker jump from the ground climbs well above a roof, so it counts only above its own top:
    // taken for a roof, the gantry met on the way down would be left to crash into.
    float jumpTop = Modules::usePower ? hero->tuning.jumpPowerHeight : hero->tuning.jumpNormalHeight;
    bool onRoof = y > jumpTop + 0.7f || (y > 2.0f && !jumping && !rolling);
    LaneView& here = view[lane + 1];
    // Halfway over a fence or under a gantry, whatever the runner does now is what carries it.
    if (here.passing && !onRoof) return;
    const int up = static_cast<int>(engine::Key::Up), down = static_cast<int>(engine::Key::Down);
    const int left = static_cast<int>(engine::Key::Left), right = static_cast<int>(engine::Key::Right);
    // A fence or gantry in this lane: jump or roll just in time (or, misjudged, the other one).
    // At speed a jump or a roll lasts long enough to meet the next one still under way; a jump
    // is cut short by pressing down, a roll by jumping, so the next can be met as it should.
    if (here.barrier && !onRoof) {
        const Ahead& b = *here.barrier;
        bool low = b.kind == Kind::Low;
        float d = b.nearEnd - 0.6f;
        if (d <= speed * (low ? 0.24f : 0.18f)) {
            if ((jumping || rolling) && b.obj == actionFor_) return;
            if (jumping || rolling) {
                const RunnerTimings& r = RunTuning::Shared(world().services().contentDir).runner;
                // Whether the move under way is low (or high) enough all the way past this one.
                float reach = actionAge_ + std::max(d, 0.0f) / speed, leave = actionAge_ + (b.farEnd + 0.6f) / speed;
                bool carries = low ? jumping && reach >= r.jumpClearFrom && leave <= r.jumpClearTo
                                   : rolling && reach >= r.rollClearFrom && leave <= r.rollClearTo;
                if (carries) {
                    actionFor_ = b.obj;
                    return;
                }
                // Into a roll for a gantry, out of one for a fence; the wrong move under way is
                // first cut short by the other key, and the next frame starts the right one.
                bool direct = low ? rolling : jumping;
                actionFor_ = direct ? b.obj : nullptr;
                Decide(low == direct ? up : down);
                return;
            }
            actionFor_ = b.obj;
            if (low) Decide(Misjudged(b.obj) ? down : up);
            else Decide(Misjudged(b.obj) ? up : down);
            return;
        }
    }
    if (onRoof) return;
    // A careless player swipes into the side of a train running alongside, is bumped back, and
    // may do it again before the chaser has dropped back.
    if (flaws_.sideBumpPerSecond > 0)
        for (int to : {lane - 1, lane + 1})
            if (to >= -1 && to <= 1 && view[to + 1].beside && engine::Random::Value() < flaws_.sideBumpPerSecond * world().time().deltaTime) {
                Decide(to < lane ? left : right);
                return;
            }
    if (flaws_.whimPerSecond > 0 && engine::Random::Value() < flaws_.whimPerSecond * world().time().deltaTime) {
        int to = lane + (engine::Random::Range(0, 2) == 0 ? -1 : 1);
        if (to >= -1 && to <= 1) {
            Decide(to < lane ? left : right);
            return;
        }
    }
    // A lane change holds two lanes for a moment: only into a lane clear for that long.
    auto canEnter = [&](int to) {
        if (to < -1 || to > 1) return false;
        const LaneView& v = view[to + 1];
        return v.firstAny > speed * 0.32f + 1.5f && here.firstAny > speed * 0.2f && v.hard > 0.9f;
    };
    bool danger = here.hard < flaws_.lookAheadSeconds;
    int best = lane;
    if (danger && Misjudged(here.hardObj)) {
        // Thinks it can make it where it is.
    } else if (danger) {
        float bestHard = here.hard;
        for (int to : {lane - 1, lane + 1})
            if (to >= -1 && to <= 1 && view[to + 1].hard > bestHard && canEnter(to)) {
                best = to;
                bestHard = view[to + 1].hard;
            }
    } else if (here.coins == 0 && here.firstAny > speed * 0.8f) {
        for (int to : {lane - 1, lane + 1})
            if (canEnter(to) && view[to + 1].coins >= 3 && view[to + 1].hard > 2.0f) {
                best = to;
                break;
            }
    }
    // Trapped with a board in stock: ride it through, with the double tap a player would make.
    if (danger && best == lane && here.hard < 0.5f && Modules::totalSkis >= 1 && !Modules::useSkis) {
        page->InputButtonDown(engine::vec2(200, 300));
        page->InputButtonUp();
        page->InputButtonDown(engine::vec2(200, 300));
        page->InputButtonUp();
        return;
    }
    if (best < lane) Decide(left);
    else if (best > lane) Decide(right);
}
