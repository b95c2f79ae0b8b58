#pragma once
// The food kinds of the collectable challenges; every per-challenge array of the snapshot has
// one entry per kind, in this order.
enum class Challenges : int { Apple, Burger, Corn, Donut, Icecream, Juice, Pizza };
