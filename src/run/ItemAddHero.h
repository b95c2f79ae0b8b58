#pragma once
// Where a carried model (shoes, magnet, jetpack, hoverbike, board) sits on each body: one setup
// per attachment code, naming the bone and the local placement. The template carries it; the
// copies attached to the runner do not need it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

struct SetupItemBody {
    std::string codeBody;
    std::string nameBoneAdd;
    engine::vec3 localPoint{0.0f};
    engine::vec3 localAngle{0.0f};  // Euler degrees
    engine::vec3 localScale{1.0f};
};

class ItemAddHero : public engine::Component {
public:
    std::vector<SetupItemBody> setupItem;
    // The first setup for that body, or nullptr.
    const SetupItemBody* For(const std::string& codeBody) const {
        for (const SetupItemBody& s : setupItem)
            if (s.codeBody == codeBody) return &s;
        return nullptr;
    }
};
