#pragma once
// The top-level state of the game, held in Modules::statusGame; the run flow owns its
// transitions.
enum class StatusGame : int { menu, start, play, pause, flyScene, over, bonusEffect, stop };
