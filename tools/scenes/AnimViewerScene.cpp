/*
 * Builds a small stage with a camera, a character object and some on-screen text, and hands them
 * to a component that turns key presses into clip, character, view and effect changes. Changing
 * the character rebuilds the body, swaps the player's clips and then goes through the same
 * selection step as the left and right arrows, which updates the props, starts the clip and writes
 * the text. The chosen clip's name and index are shared by these steps, so both are set before
 * playback starts.
 */
#include "scenes/AnimViewerScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "effects/ParticlePresets.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/ui/UiFactory.h"
#include "run/characters/CharacterBody.h"
#include "run/characters/CharacterClips.h"
#include "run/characters/CharacterProps.h"
#include "run/characters/CharacterTable.h"

using namespace engine;
using namespace characters;
using namespace effects;

namespace {

// Camera positions round the stage (offset from the character, looking at its chest).
const vec3 kViews[] = {{4.2f, 3.4f, 9.0f}, {0.0f, 2.8f, 9.8f}, {9.8f, 2.8f, 0.0f}, {0.0f, 6.0f, -10.5f}};

class AnimViewer : public Component {
public:
    // The scene builder fills in these four pointers before Start runs. character and
    // cameraTransform are used without a null check, while either text may be left null.
    GameObject* character = nullptr;
    Transform* cameraTransform = nullptr;
    Text* title = nullptr;
    Text* detail = nullptr;

    void Start() override {
        SetCharacter(0);
        PlaceCamera();
    }

    void Update() override {
        Input& in = world().input();
        if (in.GetKeyDown(Key::Right)) Select(index_ + 1);
        if (in.GetKeyDown(Key::Left)) Select(index_ - 1);
        // The guard takes one extra slot after the table's last entry. Stepping down adds
        // characters - 1 instead of subtracting 1, so the value stays non-negative: with 5 slots,
        // 0 becomes 4, which is the guard.
        int characters = CharacterTable::Count() + 1;
        if (in.GetKeyDown(Key::Up)) SetCharacter((costume_ + 1) % characters);
        if (in.GetKeyDown(Key::Down)) SetCharacter((costume_ + characters - 1) % characters);
        if (in.GetKeyDown(Key::Enter)) {
            view_ = (view_ + 1) % static_cast<int>(std::size(kViews));
            PlaceCamera();
        }
        if (in.GetKeyDown(Key::Space)) PlayEffect();

        // Clips that play once start over after a short pause, so each can be watched again.
        AnimationState* s = player_ ? player_->GetState(clipName_) : nullptr;
        // A clip that has run out shows up here as a disabled state. The pause adds up over the
        // frames until Replay sets it back to zero.
        if (s && !s->enabled()) {
            waitAfterEnd_ += world().time().deltaTime;
            if (waitAfterEnd_ > 0.8f) Replay();
        }
    }

    // For scripted runs: the clip on show and how many there are.
    int index() const { return index_; }
    int count() const { return static_cast<int>(clips_.size()); }
    void Select(int i) {
        if (clips_.empty()) return;
        int n = count();
        // The remainder of a negative number is not positive in C++, so n is added before the
        // second remainder. With 12 clips, stepping left from 0 gives -1 and then 11; stepping
        // right from 11 gives 12 and then 0.
        index_ = ((i % n) + n) % n;
        clipName_ = clips_[static_cast<size_t>(index_)].clip->name;
        ShowProps(clipName_);
        // index_ and clipName_ must both be up to date by now, because Replay finds the clip by
        // one and its speed by the other.
        Replay();
        char line[160];
        std::snprintf(line, sizeof line, "%d / %d   shown at speed %.2f   %s", index_ + 1, n, clips_[static_cast<size_t>(index_)].typicalSpeed,
                      body_->costume().name.c_str());
        if (title) title->SetText(clipName_);
        if (detail) detail->SetText(line);
        LOGI("AnimViewer") << clipName_ << " (" << line << ")";
    }

    // c runs from 0 to CharacterTable::Count() inclusive, and the top value stands for the guard,
    // who has no table entry. Update keeps it in range with its remainders.
    void SetCharacter(int c) {
        costume_ = c;
        bool guard = c >= CharacterTable::Count();
        Costume costume = guard ? Costumes::Chaser() : CharacterTable::At(c).look;
        body_ = CharacterBody::Build(*character, costume);
        player_ = character->GetComponent<AnimationPlayer>();
        if (!player_) player_ = character->AddComponent<AnimationPlayer>();
        // The names are copied out first, so that removing a clip does not disturb the list being
        // walked.
        for (const auto& st : std::vector<std::string>(StateNames())) player_->RemoveClip(st);
        player_->Rebind();
        clips_ = guard ? CharacterClips::Chaser(costume.shape) : CharacterClips::Runner(costume.shape);
        for (const ClipInfo& ci : clips_) player_->AddClip(ci.clip);
        // Keep the same clip when the new character has it.
        int keep = 0;
        // clipName_ still holds the clip shown before the change, and is empty on the first call.
        // Without a match keep stays 0, the first clip.
        for (size_t i = 0; i < clips_.size(); ++i)
            if (clips_[i].clip->name == clipName_) keep = static_cast<int>(i);
        Select(keep);
    }

private:
    std::vector<std::string> StateNames() const {
        std::vector<std::string> out;
        for (const auto& s : player_->states()) out.push_back(s->name());
        return out;
    }

    void Replay() {
        waitAfterEnd_ = 0;
        // The state is looked up for its speed only once Play has accepted the clip.
        if (!player_->Play(clipName_)) return;
        (*player_)[clipName_]->speed = clips_[static_cast<size_t>(index_)].typicalSpeed;
    }

    void ShowProps(const std::string& clip) {
        // Props follow from parts of the clip's name, and the match is case-sensitive. A name with
        // both "Cable" and "fall" shows no hoverbike.
        auto has = [&](const char* part) { return clip.find(part) != std::string::npos; };
        bool board = has("Skis");
        bool rocket = has("Rocket");
        bool bike = has("Cable");
        bool balloon = has("balloon");
        bool magnet = has("Magnet");
        Show(CharacterProp::Board, board);
        Show(CharacterProp::Jetpack, rocket);
        Show(CharacterProp::Hoverbike, bike && !has("fall"));
        Show(CharacterProp::Balloon, balloon && clip != "balloonDown");
        Show(CharacterProp::Magnet, magnet);
    }

    void Show(CharacterProp prop, bool on) {
        // Indexed by the enum's numeric value, so the order must follow CharacterProp. Each name
        // is also the one Find uses to look for the old prop under its bone.
        static const char* names[] = {"Skis", "Rocket", "Cable", "Magnet", "Balloon"};
        const char* name = names[static_cast<int>(prop)];
        Transform* bone = body_->Bone(CharacterProps::BoneFor(prop));
        Transform* existing = bone ? bone->Find(name) : nullptr;
        if (existing) {
            // Props are rebuilt for each body's proportions.
            world().Destroy(existing->gameObject());
            existing = nullptr;
        }
        if (on) CharacterProps::Attach(*character, prop);
    }

    void PlaceCamera() {
        vec3 target(0, 1.35f, 0);
        vec3 eye = kViews[view_];
        // Turns the line of sight into angles. From the second view, (0, 2.8, 9.8), d is (0,
        // -1.45, -9.8), which gives a yaw of 180 degrees and a pitch of about 8.4, positive
        // because the camera looks down.
        vec3 d = target - eye;
        float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
        float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
        cameraTransform->SetPosition(eye);
        cameraTransform->SetEulerAngles({pitch, yaw, 0});
    }

    void PlayEffect() {
        // Confetti has to stay the last preset for the cycle to reach them all, since the
        // remainder runs from 0 to Confetti and starts again.
        auto preset = static_cast<ParticlePreset>(effect_ % (static_cast<int>(ParticlePreset::Confetti) + 1));
        ++effect_;
        if (effectObject_) world().Destroy(effectObject_);
        ParticleSystem* ps = AddParticleEffect(world(), nullptr, preset, true);
        effectObject_ = ps->gameObject();
        vec3 at(1.6f, 1.2f, 0.6f);
        if (preset == ParticlePreset::SpeedLines) at = vec3(0, 1.5f, 8);
        if (preset == ParticlePreset::MagnetAura) at = vec3(0, 1.0f, 0);
        if (preset == ParticlePreset::LandingDust) at = vec3(0, 0.05f, 0);
        if (preset == ParticlePreset::Confetti) at = vec3(0, 4.5f, 0);
        effectObject_->transform()->SetPosition(at);
        if (detail) detail->SetText(std::string("effect: ") + ParticlePresets::Name(preset));
        LOGI("AnimViewer") << "effect " << ParticlePresets::Name(preset);
    }

    CharacterBody* body_ = nullptr;
    // Null until the first SetCharacter, which is why Update checks it.
    AnimationPlayer* player_ = nullptr;
    std::vector<ClipInfo> clips_;
    // Kept across a change of character, so that SetCharacter can look for the same clip in the
    // new list.
    std::string clipName_;
    int index_ = 0;
    int costume_ = 0;
    int view_ = 0;
    int effect_ = 0;
    float waitAfterEnd_ = 0;
    GameObject* effectObject_ = nullptr;
};

void BuildStage(World& world) {
    GameObject* ground = world.CreateObject("Ground");
    ground->transform()->SetPosition({0, -0.2f, 0});
    ground->AddComponent<MeshRenderer>(Meshes::Plane({60, 60}), MakeMaterial({0.55f, 0.72f, 0.5f, 1}, "Grass"))->castShadow = false;
    GameObject* stage = world.CreateObject("Stage");
    stage->transform()->SetPosition({0, -0.1f, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->Append(*Meshes::Cylinder(2.4f, 0.2f, 40), mat4(1.0f), {0.95f, 0.9f, 0.8f, 1});
    mesh->Append(*Meshes::Cylinder(2.55f, 0.12f, 40), glm::translate(mat4(1.0f), vec3(0, -0.06f, 0)), {0.85f, 0.45f, 0.35f, 1});
    stage->AddComponent<MeshRenderer>(mesh, MakeMaterial(vec4(1.0f), "Stage"))->castShadow = false;
    // A few lane stripes behind, so moves read against the ground.
    for (int lane = -1; lane <= 1; ++lane) {
        GameObject* stripe = world.CreateObject("Lane", nullptr);
        // A hundredth above the ground plane at -0.2, so the two surfaces do not compete for the
        // same depth.
        stripe->transform()->SetPosition({lane * 5.0f, -0.19f, -12});
        stripe->AddComponent<MeshRenderer>(Meshes::Plane({0.3f, 14}), MakeMaterial({0.95f, 0.95f, 0.95f, 1}))->castShadow = false;
    }
}

} // namespace

void BuildAnimViewerScene(World& world) {
    // These settings are shared by the whole program, so a bend or fog set by another scene would
    // otherwise carry over.
    RenderSettings::bend = BendSettings{};
    RenderSettings::fog.enabled = false;

    GameObject* camObj = world.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->clearColor = {0.62f, 0.8f, 0.95f, 1};

    BuildStage(world);
    // Left at the origin, because PlaceCamera aims at a fixed point above it and the effects are
    // placed around it.
    GameObject* character = world.CreateObject("Character");

    GameObject* canvas = Ui::CreateCanvas(world, "ViewerUi");
    Text* title = Ui::CreateText("ClipName", canvas->transform(), {0, 350}, {460, 50}, "", 34);
    Text* detail = Ui::CreateText("ClipDetail", canvas->transform(), {0, 312}, {460, 30}, "", 18);
    Ui::CreateText("Help", canvas->transform(), {0, -372}, {470, 40},
                   "Left/Right: clip   Up/Down: character   Enter: view   Space: effect", 15);

    auto* viewer = world.CreateObject("AnimViewer")->AddComponent<AnimViewer>();
    viewer->character = character;
    viewer->cameraTransform = camObj->transform();
    viewer->title = title;
    viewer->detail = detail;
}
