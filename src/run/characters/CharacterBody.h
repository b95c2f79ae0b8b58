#pragma once
// A jointed, stylised character built in code under a given object: a bone hierarchy (hips,
// spine, chest, neck, head, arms, legs, hands, feet) whose bones carry rounded mesh parts in
// a costume's colours. Bones are named the same on every body, so the clip sets of
// CharacterClips play on any costume; the proportions come from the costume's BodyShape.
//
//   <object>
//     Rig (uniform scale: model metres to game units)
//       Motion (whole-body offset: bob, crouch, flips, leans)
//         Hips > Spine > Chest > Neck > Head
//                        Chest > UpperArm.L > LowerArm.L > Hand.L   (and .R)
//                        Chest > Back (where a backpack or jetpack sits)
//         Hips > UpperLeg.L > LowerLeg.L > Foot.L                   (and .R)
//       Board (where a ridden board hangs; tricks turn it)
//
// The character faces +z with its left side towards -x; the soles rest on the object's
// origin. Clips turn bones only, except Motion and Board, which they also move.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "run/characters/Costume.h"

namespace engine {
class MeshRenderer;
}

namespace characters {

// Lengths of the body in model metres (a 1.8 m reference figure), from a BodyShape.
struct BodyMetrics {
    float scale = 1;         // game units per model metre
    float ankle = 0.09f;     // sole to ankle joint
    float shin = 0.36f;
    float thigh = 0.38f;
    float hipY = 0.83f;      // hip joint above the soles
    float hipHalfWidth = 0.09f;
    float spine = 0.08f;     // hips to spine joint
    float chest = 0.15f;     // spine to chest joint
    float neckBase = 0.22f;  // chest to neck joint
    float neck = 0.07f;      // neck to head joint
    float shoulderY = 0.17f; // shoulder joint above the chest joint
    float shoulderX = 0.19f;
    float upperArm = 0.25f;
    float lowerArm = 0.23f;
    float headRadius = 0.22f;
    float girth = 1;
    float belly = 0;

    static BodyMetrics From(const BodyShape& shape);
    float LegLength() const { return thigh + shin; }
};

class CharacterBody : public engine::Component {
public:
    // Builds the bones and parts under `root` (replacing a body built there before) and
    // returns the body component added to `root`.
    static CharacterBody* Build(engine::GameObject& root, const Costume& costume);

    // Re-dresses the same bones: new colours, props and proportions. Bone rotations stay.
    void Dress(const Costume& costume);
    const Costume& costume() const { return costume_; }
    const BodyMetrics& metrics() const { return metrics_; }
    // Game units from the soles to the top of the head.
    float Height() const { return costume_.shape.height; }

    // The bone of that name, or nullptr.
    engine::Transform* Bone(std::string_view name) const;
    // Every bone a humanoid clip may animate, in hierarchy order.
    static const std::vector<std::string>& BoneNames();
    // The one material every part shares (vertex colours carry the palette).
    const engine::MaterialPtr& material() const { return material_; }

    // Bone names, spelled once.
    static constexpr const char* kRig = "Rig";
    static constexpr const char* kMotion = "Motion";
    static constexpr const char* kHips = "Hips";
    static constexpr const char* kSpine = "Spine";
    static constexpr const char* kChest = "Chest";
    static constexpr const char* kNeck = "Neck";
    static constexpr const char* kHead = "Head";
    static constexpr const char* kBack = "Back";
    static constexpr const char* kBoard = "Board";

private:
    void BuildBones();
    void PlaceBones();
    void BuildParts();
    engine::MeshRenderer* PartOf(const std::string& bone);

    Costume costume_;
    BodyMetrics metrics_;
    engine::MaterialPtr material_;
    std::vector<std::pair<std::string, engine::Transform*>> bones_;
};

} // namespace characters
