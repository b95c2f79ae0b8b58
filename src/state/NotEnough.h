#pragma once
// The currency the "not enough" page asks for (keys are "Diamonds" to the player).
enum class NotEnough : int { Coins, Diamonds };
