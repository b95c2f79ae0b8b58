#include "platform/core/Mathf.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::Mathf {

quat EulerToQuat(const vec3& d) {
    quat qy = glm::angleAxis(d.y * Deg2Rad, vec3(0, 1, 0));
    quat qx = glm::angleAxis(d.x * Deg2Rad, vec3(1, 0, 0));
    quat qz = glm::angleAxis(d.z * Deg2Rad, vec3(0, 0, 1));
    return qy * qx * qz;
}

vec3 QuatToEuler(const quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float r12 = m[2][1];
    float x = std::asin(Clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {NormalizeAngle(x * Rad2Deg), NormalizeAngle(y * Rad2Deg), NormalizeAngle(z * Rad2Deg)};
}

} // namespace engine::Mathf
