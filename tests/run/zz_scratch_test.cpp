/*
 * Prints the contacts a runner gets when it moves right into a train box, to be read by eye, as
 * nothing here is asserted. Probe sits on the runner's object and reports each collision as it
 * begins, while the test repeats the run with the box at two z positions.
 */
#include "runner_fixture.h"
#include "platform/physics/Physics.h"
struct Probe : engine::Component {
    HeroController* h;
    void OnCollisionEnter(const engine::Collision& c) override {
        printf("enter %s count=%d\n", c.gameObject->name().c_str(), c.contactCount);
        for (int i = 0; i < c.contactCount; ++i) {
            auto p = c.GetContact(i).point;
            // The same contact in the collider's own space, which shows where on the runner it
            // lies wherever the runner stands.
            auto q = h->myCollider->transform()->InverseTransformPoint(p);
            printf("  p=(%.2f %.2f %.2f) q=(%.2f %.2f %.2f) n=(%.2f %.2f %.2f)\n", p.x,p.y,p.z,q.x,q.y,q.z, c.GetContact(i).normal.x, c.GetContact(i).normal.y, c.GetContact(i).normal.z);
        }
        printf("  classified %d\n", (int)h->typeCollider);
    }
};
TEST(Scratch, TrainSide) {
    for (float zc : {0.0f, 2.0f}) {
    runner_test::RunWorld w;
    w.StartPlay();
    Modules::distanceEnemy = 2;
    auto* pr = w.runner->AddComponent<Probe>(); pr->h = w.hero;
    w.Frames(5);
    auto* t = w.AddBox("Train", {5, 2.6f, zc}, {3.6f, 5.2f, 14}, "RNK-Barrier");
    t->AddComponent<BarrierInformation>();
    w.Frames(1);
    w.hero->MoveRight(true);
    w.Frames(30);
    printf("status %d hero %d\n", (int)Modules::statusGame, (int)w.hero->statusHero);
    }
}
