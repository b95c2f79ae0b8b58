#pragma once
// One track segment design as read from content/segments/: its code, length, menu support,
// random alternatives, and the content laid along it (obstacles, coin rows, pickups,
// decorations, music zones, extra colliders). Depths are measured from the segment's near end
// (0) to its far end (`length`); lanes are -1, 0, +1. The pool builds one scene object per
// design and scene position from this; the passability checker reads the same data.
#include <string>
#include <vector>

#include "run/ObstacleKind.h"

// ObstacleKind and FallingKind live with the contact code that reads them.

// What stands in an obstacle's place when its draw against `chance` fails.
enum class InsteadKind { None, Coins, LowBarrier, HighBarrier };

struct ObstacleEntry {
    ObstacleKind kind = ObstacleKind::LowBarrier;
    int lane = 0;
    float z = 0;        // near end
    float length = 0;   // along the track
    float speed = 0;    // moving trains: units per fixed step per unit of game speed, towards the runner
    int chance = 100;   // percent that the obstacle itself appears at a reset
    FallingKind falling = FallingKind::SnowFall;  // falling objects: what drops
    float trigger = 0;  // falling objects: how far ahead of the landing place the runner sets it off
    InsteadKind instead = InsteadKind::None;
    int line = 0;       // source line, for messages
    float farEnd() const { return z + length; }
};

// Where a coin row floats.
enum class CoinHeight {
    Ground,  // at running height
    Arc,     // an arc that a jump from its start collects
    Roof,    // on a train roof
    Air,     // at flight height, only for jetpack and hoverbike flights
};

struct CoinRowEntry {
    int lane = 0;
    float z = 0;
    int count = 5;
    float step = 3;
    CoinHeight height = CoinHeight::Ground;
    int line = 0;
};

struct PickupEntry {
    int typeItem = 0;   // a TypeItems value
    int lane = 0;
    float z = 0;
    int chance = 100;   // `percentShow`
    bool air = false;   // `heightItem`: exists only for flights
    int line = 0;
};

// Decorations placed by the design on top of the theme's own side dressing.
enum class DecoKind {
    Arch,      // a bridge or gate over all three lanes, high above any jump
    Tunnel,    // a covered stretch over the track
    Platform,  // a station platform beside the outer lanes
    Water,     // open water beside the track
    Plaza,     // an open square with a landmark beside the track
};

struct DecoEntry {
    DecoKind kind = DecoKind::Arch;
    int side = 0;       // -1 left, +1 right, 0 across or both sides
    float z = 0;
    float length = 0;
    int line = 0;
};

struct MusicZoneEntry {
    int theme = 0;      // a Themes value; the zone plays that theme's track
    float z = 0;
    int line = 0;
};

// A solid box the design adds to the automatic floor and side walls.
struct ColliderEntry {
    float x = 0, y = 0, z = 0;        // centre; z from the near end
    float sx = 1, sy = 1, sz = 1;     // size
    bool terrain = true;              // "RNK-Terrain" when true, else "RNK-Barrier"
    int line = 0;
};

struct SegmentDesign {
    std::string code;
    std::string file;
    float length = 0;
    bool supportMenu = true;
    bool twoSide = false;             // extra side dressing, dropped with the lowest effects
    bool restartOnResume = false;     // a resume point among these restarts the chain at z 0
    std::vector<std::string> alternatives;
    int percentRan = 0;
    std::vector<ObstacleEntry> obstacles;
    std::vector<CoinRowEntry> coins;
    std::vector<PickupEntry> pickups;
    std::vector<DecoEntry> decorations;
    std::vector<MusicZoneEntry> music;
    std::vector<ColliderEntry> colliders;
};

// The scene lists: scene index -> ordered codes, and which scenes serve normal play and which
// the reversed bonus scene.
struct SceneList {
    std::string name;
    bool bonus = false;
    std::vector<std::string> codes;
};
