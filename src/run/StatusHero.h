#pragma once
// The runner's coarse state. The chaser copies it with a delay and picks its crash reaction
// from it; `idle`, `down`, `left` and `right` exist for completeness and are never taken.
enum class StatusHero : int { idle, run, jump, down, left, right, fall, fallA, fallB, fallC };
