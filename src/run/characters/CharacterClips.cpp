/*
 * Builds the runner's and the chaser's animation clips on first request and shares them between
 * bodies with the same leg length. Runner and Chaser each pass their own static cache, mutex and
 * builder to Cached, which returns a stored set or builds one. The Add functions register such a
 * set with a player, and the two name tables tell callers which clips to play.
 */
#include "run/characters/CharacterClips.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "platform/anim/AnimationPlayer.h"
#include "run/characters/ClipSets.h"

using namespace engine;

namespace characters::CharacterClips {
namespace {

// Held by unique_ptr so that clips keeps its address when the cache vector grows; the references
// Cached returns rely on it.
struct CacheEntry {
    BodyShape shape;
    std::vector<ClipInfo> clips;
};

// The lock is held during the build, so a second caller wanting the same set waits and then finds
// it stored. Entries are not removed or changed once added, which keeps the returned reference
// valid after the lock is released.
const std::vector<ClipInfo>& Cached(std::vector<std::unique_ptr<CacheEntry>>& cache, std::mutex& mutex, const BodyShape& shape,
                                    void (*build)(std::vector<ClipInfo>&, const BodyMetrics&)) {
    std::lock_guard lock(mutex);
    // Clips are in model metres, so only the legs' proportions change them (the ground fit);
    // height, girth and head size share one set.
    for (const auto& e : cache)
        if (std::fabs(e->shape.legLength - shape.legLength) < 1e-4f) return e->clips;
    auto entry = std::make_unique<CacheEntry>();
    entry->shape = shape;
    build(entry->clips, BodyMetrics::From(shape));
    cache.push_back(std::move(entry));
    return cache.back()->clips;
}

void BuildRunner(std::vector<ClipInfo>& out, const BodyMetrics& m) {
    ClipSets::AddRunnerMotion(out, m);
    ClipSets::AddRunnerRides(out, m);
    ClipSets::AddRunnerCrashes(out, m);
    ClipSets::AddRunnerMenu(out, m);
}

int AddAll(AnimationPlayer& player, const std::vector<ClipInfo>& clips) {
    for (const ClipInfo& c : clips) player.AddClip(c.clip);
    return static_cast<int>(clips.size());
}

} // namespace

const std::vector<ClipInfo>& Runner(const BodyShape& shape) {
    // Kept apart from the chaser's cache because Cached compares leg length alone and would return
    // whichever set was built first.
    static std::vector<std::unique_ptr<CacheEntry>> cache;
    static std::mutex mutex;
    return Cached(cache, mutex, shape, &BuildRunner);
}

const std::vector<ClipInfo>& Chaser(const BodyShape& shape) {
    static std::vector<std::unique_ptr<CacheEntry>> cache;
    static std::mutex mutex;
    return Cached(cache, mutex, shape, &ClipSets::AddChaser);
}

int AddRunnerClips(AnimationPlayer& player, const BodyShape& shape) { return AddAll(player, Runner(shape)); }
int AddChaserClips(AnimationPlayer& player, const BodyShape& shape) { return AddAll(player, Chaser(shape)); }

const ChaserClipNames& ChaserNames() {
    // Filled by position, so the values must follow the field order of ChaserClipNames.
    static const ChaserClipNames n{"run", "jump", "fall", "attack", "idleStart", {"stan", "stanAngry"}};
    return n;
}

// Lookup is by position: index 0 is the empty entry, 1 is idleMenu, 2 is runNormal. Inserting or
// moving a name shifts the entries behind it.
const std::vector<std::string>& RunnerStateClips() {
    // Each state plays the clip of its own name; the state list is the runner's, in order.
    static const std::vector<std::string> states = {
        "", "idleMenu",
        "runNormal", "runMagnet", "runSkis", "runSkisMagnet", "runRocket", "runRocketMagnet", "runCable", "runCableMagnet",
        "runJumper", "runBonus",
        "jumpNormal", "jumpPower", "jumpMagnet", "jumpMagnetPower", "jumpSkis", "jumpSkisPower", "jumpSkisMagnet",
        "jumpSkisMagnetPower",
        "fallNormal", "fallMagnet", "fallSkis", "fallSkisMagnet", "fallRocket", "fallCable", "fallJumper",
        "moveNormalLeft", "moveMagnetLeft", "moveSkisLeft", "moveSkisMagnetLeft", "moveRocketLeft", "moveRocketMagnetLeft",
        "moveCableLeft", "moveCableMagnetLeft",
        "moveNormalRight", "moveMagnetRight", "moveSkisRight", "moveSkisMagnetRight", "moveRocketRight",
        "moveRocketMagnetRight", "moveCableRight", "moveCableMagnetRight",
        "downNormal", "downMagnet", "downSkis", "downSkisMagnet",
        "callSkis", "balloonUp", "balloonDown", "balloonDriver",
        "seeSideLeft", "seeSideRight", "wallLeftSkis", "wallRightSkis", "wallLeftSkisMagnet", "wallRightSkisMagnet",
        "dieFront", "dieBack", "dieBackScene", "dieCatch",
    };
    return states;
}

} // namespace characters::CharacterClips
