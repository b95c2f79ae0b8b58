#pragma once
// Drives the world-bending look during a run. Each of the four bending parameters (sideways
// and vertical bend, sideways and vertical bias) drifts on its own: a rate drawn from its speed
// range, scaled by the game speed, is added every physics step until the value runs into one of
// its bounds, where it stops and a new rate is drawn on the next step. The values go to
// engine::RenderSettings::bend, which the renderer reads. Off (and the world flat) when the
// player's curved-world setting is 0.
#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

class CurvedController : public engine::Component {
public:
    enum Parameter { XBend, YBend, XBias, YBias, ParameterCount };

    // Current values; the scene's values are the starting look.
    float xBend = 0.8f;
    float yBend = -0.6f;
    float xBias = 0.0f;
    float yBias = 0.0f;

    // Drift rates per step (before the game-speed factor): a draw between x and y.
    engine::vec2 speedXBend{-0.01f, 0.01f};
    engine::vec2 speedYBend{-0.01f, 0.01f};
    engine::vec2 speedXBias{-0.01f, 0.01f};
    engine::vec2 speedYBias{-0.01f, 0.01f};

    // Bounds: a bend of 1 moves a point 100 m ahead by 10 m; a bias keeps that many metres
    // flat before the bend starts.
    float minXBend = -2.0f, maxXBend = 2.0f;
    float minYBend = -1.5f, maxYBend = 0.3f;
    float minXBias = 0.0f, maxXBias = 12.0f;
    float minYBias = 0.0f, maxYBias = 12.0f;

    void Awake() override;
    // Shows the starting look (the scene sets the values after creating the component).
    void Start() override;
    void FixedUpdate() override;

    bool IsDrifting(Parameter p) const { return drifts_[p].running; }
    float DriftRate(Parameter p) const { return drifts_[p].rate; }
    float Value(Parameter p) const;

private:
    struct Drift {
        bool running = false;
        float rate = 0;
    };
    void Step(float& value, Drift& drift, engine::vec2 speed, float lo, float hi);
    void Apply() const;

    Drift drifts_[ParameterCount];
};
