#pragma once
// The character side of the run's feel: the runner's lane, jump and roll timings, its physics
// body, the chaser's distances and the camera's framing. Read from content/runner.json (JSON with
// comments; each value there says what feel it buys) by the one tuning reader (TuningFile): a
// missing or broken file, or a bad value, is logged with the file and line and leaves the
// built-in value, so a complete set always exists. The built-in values are the shipped ones.
#include <string>

#include "platform/core/Mathf.h"
#include "run/HeroTuning.h"

class TuningFields;

struct RunnerTuning {
    HeroTuning runner;
    struct Body {
        engine::vec3 colliderSize{1.0f, 2.4f, 1.0f};  // width, standing height, depth
        float rayHeight = 1.2f;                        // the ground and ceiling rays start here
        float mass = 1;
        float gravity = -50;                           // the whole physics world's pull
    } body;
    struct Chaser {
        float numEditSpeed = 0.75f;
        int timeDelayFollow = 10;
        int speedMoveNearFar = 9;
        float pointZNear = -6.5f;
        float pointZFar = -15;
        float pointX = 0;
        float jumpFollowScale = 0.35f;  // the part of the runner's jump height its copy climbs
    } chaser;
    struct Camera {
        float timeFollow = 0.1f;
        engine::vec3 originPoint{0.0f, 9.2f, -11.5f};
        engine::vec3 originAngle{24.0f, 0.0f, 0.0f};
        float fieldOfView = 70;
        engine::vec3 menuPoint{2.0f, 3.0f, 8.0f};
        engine::vec3 menuAngle{10.0f, 194.0f, 0.0f};
        float menuToRunSeconds = 1.4f;
        float heightBasic = -1;
        float heightUnder = -20.7f;
        float numConver = 2.5f;
        float heightMaxAllow = 15;
    } camera;

    // Every value of the file: its key ("runner.jumpNormalHeight"), field and sane range.
    void Fields(TuningFields& fields);
    // Reads `path`; problems are logged with the file name and line and built-in values stay.
    static RunnerTuning Load(const std::string& path);
    // content/runner.json of the content folder, read once per process and per folder.
    static const RunnerTuning& Shared(const std::string& contentDir);
};
