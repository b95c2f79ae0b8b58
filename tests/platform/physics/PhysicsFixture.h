#pragma once
// Shared scene helpers for the physics tests: a fresh World per test, a few builders for the
// shapes the track and the runner use, and a component that records every contact event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace physics_test {

using namespace engine;

// Records contact events as "kind:otherName" lines, with the last Collision of each kind.
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::vector<Collider*> others;
    Collision lastEnter, lastStay, lastExit;
    int stays = 0;

    void OnCollisionEnter(const Collision& c) override { Add("collision-enter", c.collider); lastEnter = c; }
    void OnCollisionStay(const Collision& c) override { ++stays; lastStay = c; others.push_back(c.collider); }
    void OnCollisionExit(const Collision& c) override { Add("collision-exit", c.collider); lastExit = c; }
    void OnTriggerEnter(Collider* o) override { Add("trigger-enter", o); }
    void OnTriggerStay(Collider* o) override { ++stays; others.push_back(o); }
    void OnTriggerExit(Collider* o) override { Add("trigger-exit", o); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }

private:
    void Add(const char* kind, Collider* o) {
        lines.push_back(std::string(kind) + ":" + o->gameObject()->name());
        others.push_back(o);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;

    GameObject* Box(const std::string& name, vec3 pos, vec3 size, int layer = 0, bool trigger = false) {
        GameObject* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->layer = layer;
        o->AddComponent<BoxCollider>(size)->SetTrigger(trigger);
        return o;
    }
    GameObject* Sphere(const std::string& name, vec3 pos, float radius, int layer = 0) {
        GameObject* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->layer = layer;
        o->AddComponent<SphereCollider>(radius);
        return o;
    }
    // The runner's layout: the body on the root, the collider on a child "myCollider".
    GameObject* Runner(vec3 pos, bool kinematic, float radius = 0.5f, float height = 2.0f) {
        GameObject* root = world.CreateObject("Runner");
        root->transform()->SetPosition(pos);
        root->layer = LayerMask::NameToLayer("RNK-Hero");
        Rigidbody* rb = root->AddComponent<Rigidbody>();
        rb->SetKinematic(kinematic);
        GameObject* col = world.CreateObject("myCollider", root->transform());
        col->layer = root->layer;
        col->transform()->SetLocalPosition(vec3(0, height * 0.5f, 0));
        col->AddComponent<CapsuleCollider>(radius, height);
        return root;
    }
    PhysicsWorld& physics() { return PhysicsWorld::Attach(world); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1 / 60.f);
    }
    // Fixed steps only, for tests that count physics steps.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.FixedStep();
    }
};

} // namespace physics_test
