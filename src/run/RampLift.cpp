#include "run/RampLift.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

void RampLift::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    engine::GameObject* runner = Modules::mainCharacter;
    if (!runner) return;
    engine::vec3 p = runner->transform()->position();
    engine::vec3 c = transform()->position();
    if (std::fabs(p.x - c.x) > halfWidth) return;
    // The world moves after this step, up to two 60 Hz frames before the next one: lift the
    // runner to where the surface will be by then, so it meets the roof at the roof's height.
    float speed = Modules::speedGame * Modules::speedAddMoreUse * (TerrainController::Current() ? TerrainController::Current()->numEditSpeed : 0.0f);
    float ahead = speed * (2.0f / 60.0f);
    float nearEnd = c.z - length / 2;
    if (p.z + ahead < nearEnd || p.z > nearEnd + length + ahead) return;
    float surface = std::min((p.z + ahead - nearEnd) / length, 1.0f) * height;
    if (p.y > surface + 0.6f || p.y < surface - 2.5f) return;
    if (p.y < surface) {
        p.y = surface;
        runner->transform()->SetPosition(p);
    }
    if (auto* body = runner->GetComponent<engine::Rigidbody>()) {
        engine::vec3 v = body->velocity();
        if (v.y < 0) body->SetVelocity(engine::vec3(v.x, 0.0f, v.z));
    }
}
