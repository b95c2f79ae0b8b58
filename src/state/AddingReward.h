#pragma once
// The currency of a reward being animated into its counter.
enum class AddingReward : int { Coins, Diamonds };
