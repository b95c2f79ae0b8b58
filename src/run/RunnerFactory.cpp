/*
 * Assembles the runner, its menu copy, the chaser and the run camera as object trees, and copies
 * the values of the shared tuning into their components. BuildHero serves both the runner and the
 * menu copy; its `live` flag decides whether the physics parts exist. In each builder the model,
 * clips or animator states come first and the controller is wired to them afterwards. The camera's
 * moves are clips generated here from the tuning's menu and run poses, so changing those poses
 * needs no new animation data.
 */
#include "run/RunnerFactory.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/RunnerTuning.h"
#include "run/characters/CharacterBody.h"
#include "run/characters/CharacterClips.h"
#include "run/characters/Costume.h"
#include "run/characters/CharacterTable.h"
#include "state/Modules.h"

using engine::vec3;

namespace {

// The reference stays good after the call because Shared keeps its sets in a static cache. An
// empty content folder falls back to the default one.
const RunnerTuning& Tuning(engine::World& world) {
    const std::string& dir = world.services().contentDir;
    return RunnerTuning::Shared(dir.empty() ? engine::Paths::DefaultContentDir() : dir);
}

// The stored costume number counts from 1 while the table index counts from 0: a stored 3 gives 2.
// A stored 0 or less gives the first costume instead of a negative index.
int CurrentCostume() { return std::max(0, Modules::GetInt(Modules::codeHeroUse) - 1); }

// The character: physics parts (when live), the ray marker, the jointed body and its clips.
// The HeroController is added last so it finds its parts when it wakes.
engine::GameObject* BuildHero(engine::World& world, const char* name, int costumeIndex, bool live) {
    const RunnerTuning& t = Tuning(world);
    int heroLayer = engine::LayerMask::NameToLayer("RNK-Hero");
    engine::GameObject* root = world.CreateObject(name);
    root->layer = heroLayer;
    if (live) {
        // Gravity belongs to the whole physics world, so it is set for the live runner and left
        // alone when a menu copy is built.
        engine::Physics::SetGravity(vec3(0.0f, t.body.gravity, 0.0f));
        auto* rb = root->AddComponent<engine::Rigidbody>();
        rb->SetMass(t.body.mass);
        // Depth is the world's business: the runner never drifts along the track.
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionZ);
        rb->SetInterpolate(true);
        // A unit capsule scaled by its transform, so a roll is a change of local scale and the
        // contact side reads straight off the local frame.
        engine::GameObject* col = world.CreateObject("myCollider", root->transform());
        col->layer = heroLayer;
        vec3 size = t.body.colliderSize;
        // The built-in size of 1 x 2.4 x 1 turns the capsule of radius 0.5 and height 1 into one
        // 2.4 tall. Raising its centre by half of that, 1.2, puts its lowest point at the root's
        // origin, so the root's position is where the feet are.
        col->transform()->SetLocalScale(size);
        col->transform()->SetLocalPosition(vec3(0.0f, size.y * 0.5f, 0.0f));
        col->AddComponent<engine::CapsuleCollider>(0.5f, 1.0f, 1);
    }
    engine::GameObject* ray = world.CreateObject("pointCheckRay", root->transform());
    ray->transform()->SetLocalPosition(vec3(0.0f, t.body.rayHeight, 0.0f));
    engine::GameObject* show = world.CreateObject("pointShowHero", root->transform());
    show->transform()->SetLocalPosition(vec3(0.0f, 0.0f, 3.0f));

    engine::GameObject* bodyObject = world.CreateObject("Body", root->transform());
    characters::Costume costume = CharacterTable::At(costumeIndex).look;
    characters::CharacterBody* body = characters::CharacterBody::Build(*bodyObject, costume);
    auto* player = bodyObject->AddComponent<engine::AnimationPlayer>();
    // Clips start through the controller's calls, so the player must not begin one by itself.
    player->playAutomatically = false;
    characters::CharacterClips::AddRunnerClips(*player, costume.shape);

    auto* hero = root->AddComponent<HeroController>();
    hero->tuning = t.runner;
    hero->aniHero = player;
    hero->pointShowHero = show;
    // One empty slot for each row of the character table, made before HeroCostume is called with
    // an index into that table.
    hero->mHeroCostumes.assign(static_cast<size_t>(CharacterTable::Count()), HeroCostumes{});
    // The hook holds a bare pointer to the body, so it may be called just as long as the "Body"
    // child exists. It looks the costume up by index on each call.
    hero->dressCostume = [body](int index) { body->Dress(CharacterTable::At(index).look); };
    hero->mHeroNow = costumeIndex;
    // These calls come last because they work on the hero: its tuning, clip player, dressing hook
    // and costume index are already in place by now.
    hero->HeroCostume(costumeIndex, false);
    hero->CallAniNew(hero->clips.aniRunNormal, TypeAniRun::runNormal, true, 0.65f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    return root;
}

// Makes a clip that holds one pose: each of the six curves has equal keys at 0 and 0.5 seconds, so
// any time sampled between them gives the same point and angle.
engine::AnimationClipPtr PoseClip(const std::string& name, const vec3& point, const vec3& angle, engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>(name, 0.5f, wrap);
    // Adding `i` to PositionX or EulerX relies on the x, y and z members of ClipProperty following
    // one another in that order.
    for (int i = 0; i < 3; ++i) {
        clip->SetCurve("", static_cast<engine::ClipProperty>(static_cast<int>(engine::ClipProperty::PositionX) + i),
                       engine::AnimationCurve::Linear({{0.0f, point[i]}, {0.5f, point[i]}}));
        clip->SetCurve("", static_cast<engine::ClipProperty>(static_cast<int>(engine::ClipProperty::EulerX) + i),
                       engine::AnimationCurve::Linear({{0.0f, angle[i]}, {0.5f, angle[i]}}));
    }
    return clip;
}

// The swing from the menu view to the run view: an eased arc around the runner that keeps it in
// frame, rising and widening as it goes; the run flow starts the run at its end.
engine::AnimationClipPtr MenuToRunClip(const RunnerTuning::Camera& c) {
    const float length = c.menuToRunSeconds;
    auto clip = std::make_shared<engine::AnimationClip>("CameraMenuToRun", length, engine::WrapMode::Once);
    // Gives the bearing of a point around the origin in degrees from 0 to 360, with 0 straight
    // behind the runner at negative z. The built-in menu point (2, 8) in x and z comes out at
    // about 194, the run point (0, -11.5) at 0.
    auto polar = [](const vec3& p) {
        float deg = std::atan2(-p.x, -p.z) * engine::Mathf::Rad2Deg;
        return deg < 0 ? deg + 360.0f : deg;
    };
    float fromAngle = polar(c.menuPoint), toAngle = polar(c.originPoint);
    float fromDist = std::hypot(c.menuPoint.x, c.menuPoint.z), toDist = std::hypot(c.originPoint.x, c.originPoint.z);
    // Euler curves are plain numbers: the yaw goes the same way round as the arc.
    float fromYaw = c.menuAngle.y, toYaw = c.originAngle.y;
    // With the built-in values the arc would run from 194 back to 0. As the gap is over 180, the
    // end becomes 360 and the camera travels the shorter 166 degrees; the yaw, also 194 to 0, gets
    // the same treatment.
    if (fromAngle - toAngle > 180) toAngle += 360;
    if (fromYaw - toYaw > 180) toYaw += 360;
    std::array<engine::AnimationCurve, 6> curves;
    const int samples = 24;
    // The 24 steps give 25 keys, both ends included. SmoothStep eases `s` while the key times stay
    // evenly spaced, so the camera starts and stops gently.
    for (int i = 0; i <= samples; ++i) {
        float u = static_cast<float>(i) / samples;
        float s = engine::Mathf::SmoothStep(0.0f, 1.0f, u);
        float phi = engine::Mathf::LerpUnclamped(fromAngle, toAngle, s) * engine::Mathf::Deg2Rad;
        float d = engine::Mathf::LerpUnclamped(fromDist, toDist, s);
        float h = engine::Mathf::LerpUnclamped(c.menuPoint.y, c.originPoint.y, s);
        // The inverse of `polar`: the minus signs here match those inside its atan2, so a bearing
        // and a distance give back the point they came from.
        vec3 p(-d * std::sin(phi), h, -d * std::cos(phi));
        // The last key takes the exact run point, free of rounding from sine and cosine, so the
        // swing meets the held "CameraMenuRun" pose without a jump.
        if (i == samples) p = c.originPoint;
        vec3 e(engine::Mathf::LerpUnclamped(c.menuAngle.x, c.originAngle.x, s), engine::Mathf::LerpUnclamped(fromYaw, toYaw, s),
               engine::Mathf::LerpUnclamped(c.menuAngle.z, c.originAngle.z, s));
        // The last key lands on the run angle in the unwrapped yaw the others lead up to: the
        // same pose as originAngle, without a turn back through the whole circle at the end.
        if (i == samples) e = vec3(c.originAngle.x, toYaw, c.originAngle.z);
        float time = u * length;
        for (int k = 0; k < 3; ++k) {
            curves[static_cast<size_t>(k)].AddKey(time, p[k]);
            curves[static_cast<size_t>(k + 3)].AddKey(time, e[k]);
        }
    }
    // Tangents are smoothed once all keys are in, since a key's slope depends on its neighbours.
    for (int k = 0; k < 3; ++k) {
        curves[static_cast<size_t>(k)].SmoothTangents();
        curves[static_cast<size_t>(k + 3)].SmoothTangents();
        clip->SetCurve("", static_cast<engine::ClipProperty>(static_cast<int>(engine::ClipProperty::PositionX) + k),
                       curves[static_cast<size_t>(k)]);
        clip->SetCurve("", static_cast<engine::ClipProperty>(static_cast<int>(engine::ClipProperty::EulerX) + k),
                       curves[static_cast<size_t>(k + 3)]);
    }
    engine::AnimationEvent start;
    // The event sits on the clip's very end, so its time follows menuToRunSeconds when that is
    // tuned.
    start.time = length;
    start.functionName = "StartMainGame";
    clip->AddEvent(start);
    return clip;
}

} // namespace

engine::GameObject* BuildRunner(engine::World& world) {
    engine::GameObject* root = BuildHero(world, "Runner", CurrentCostume(), true);
    Modules::mainCharacter = root;
    Modules::mCurrentHeroController = root->GetComponent<HeroController>();
    return root;
}

engine::GameObject* BuildMenuCharacter(engine::World& world, int costumeIndex, int showMenu) {
    engine::GameObject* root = BuildHero(world, "MenuCharacter", costumeIndex, false);
    auto* hero = root->GetComponent<HeroController>();
    // A value below 1 is raised to 1, so the copy is never set up as a live runner, for which it
    // has no Rigidbody or collider.
    hero->SetupShowMenu(std::max(1, showMenu));
    hero->CallAniIdlesLoop();
    return root;
}

engine::GameObject* BuildChaser(engine::World& world) {
    const RunnerTuning::Chaser& t = Tuning(world).chaser;
    engine::GameObject* root = world.CreateObject("Chaser");
    engine::GameObject* model = world.CreateObject("Model", root->transform());
    characters::Costume costume = characters::Costumes::Chaser();
    characters::CharacterBody::Build(*model, costume);
    // The player sits on the root so it keeps its state while the model is hidden.
    auto* player = root->AddComponent<engine::AnimationPlayer>();
    player->playAutomatically = false;
    characters::CharacterClips::AddChaserClips(*player, costume.shape);

    auto* enemy = root->AddComponent<EnemyController>();
    // Clip names come from the same class that added the clips to the player, so the controller
    // asks for names that exist there.
    const characters::ChaserClipNames& n = characters::CharacterClips::ChaserNames();
    enemy->aniEnemy = player;
    enemy->aniRun = n.aniRun;
    enemy->aniJump = n.aniJump;
    enemy->aniFall = n.aniFall;
    enemy->aniAttack = n.aniAttack;
    enemy->aniIdleStart = n.aniIdleStart;
    enemy->aniStan = n.aniStan;
    enemy->numEditSpeed = t.numEditSpeed;
    enemy->timeDelayFollow = t.timeDelayFollow;
    enemy->speedMoveNearFar = t.speedMoveNearFar;
    enemy->pointZNear = t.pointZNear;
    enemy->pointZFar = t.pointZFar;
    enemy->pointX = t.pointX;
    enemy->jumpFollowScale = t.jumpFollowScale;
    // The chaser starts at its near distance behind the runner's line, at z = -6.5 with the
    // built-in tuning.
    root->transform()->SetPosition(vec3(t.pointX, 0.0f, t.pointZNear));
    return root;
}

engine::GameObject* BuildRunCamera(engine::World& world) {
    const RunnerTuning::Camera& t = Tuning(world).camera;
    engine::GameObject* root = world.CreateObject("Main Camera");
    auto* cam = root->AddComponent<engine::Camera>();
    cam->fieldOfView = t.fieldOfView;
    cam->nearClip = 0.3f;
    cam->farClip = 400.0f;

    // The menu pose loops until "TriPlay" starts the swing; the swing leaves by itself when it
    // ends, and the run pose is then held.
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState("CameraMenu", PoseClip("CameraMenu", t.menuPoint, t.menuAngle, engine::WrapMode::Loop));
    animator->AddState("CameraMenuToRun", MenuToRunClip(t));
    animator->AddState("CameraMenuRun", PoseClip("CameraMenuRun", t.originPoint, t.originAngle, engine::WrapMode::ClampForever));
    animator->SetDefaultState("CameraMenu");
    animator->AddTriggerTransition("CameraMenu", "TriPlay", "CameraMenuToRun");
    animator->AddExitTransition("CameraMenuToRun", "CameraMenuRun");
    animator->AddTriggerTransition("", "TriReset", "CameraMenu");

    auto* follow = root->AddComponent<CameraController>();
    follow->animator = animator;
    follow->timeFollow = follow->originTimeFollow = t.timeFollow;
    follow->originPoint = t.originPoint;
    follow->originAngle = t.originAngle;
    follow->heightBasic = t.heightBasic;
    follow->heightUnder = t.heightUnder;
    follow->numConver = t.numConver;
    follow->heightMaxAllow = t.heightMaxAllow;
    // Starts the transform on the pose the default state holds, so the view is right even before
    // the animator has written to it.
    root->transform()->SetPosition(t.menuPoint);
    root->transform()->SetEulerAngles(t.menuAngle);
    return root;
}
