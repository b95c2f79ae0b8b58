#pragma once
// What an obstacle is, as a segment design names it and as the runner meets it. The segment
// builder writes it on every collidable part (`BarrierInformation::obstacleKind`), so contact
// handling can tell a fence from a train coming head-on without looking at names or sizes.

enum class ObstacleKind {
    LowBarrier,   // knee-high fence across one lane: jump over it
    HighBarrier,  // sign gantry with a gap at the bottom: roll under it
    Train,        // standing train: change lane, or run onto its roof from a ramp
    MovingTrain,  // train driving towards the runner once it is in range
    Ramp,         // slope up onto the roof of the train that follows it in the same lane
    Pillar,       // a column standing in one lane, taller than any jump: change lane
    Falling,      // an object that drops into a lane when the runner passes its trigger
    Wall,         // the segment's own low side walls (never in a design)
    Block,        // a design's extra solid box (`collider ... barrier`)
};

// What a falling object is once it lands, and so how it is passed. Values follow
// TypeMovingBarrier, which picks the sound.
enum class FallingKind {
    SnowFall = 1,           // snow and rocks slide into the lane as a knee-high heap: jump it
    FallingBlockIce = 2,    // an ice block drops from above and stands in the lane: change lane
    BreakingPillarIce = 3,  // a pillar breaks and leans across the lane at head height: roll under
};

const char* ObstacleKindName(ObstacleKind kind);
const char* FallingKindName(FallingKind kind);
