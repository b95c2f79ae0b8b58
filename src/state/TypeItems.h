#pragma once
// Kinds of pickups and reward items, as the track's pickups and the reward pages name them.
enum class TypeItems : int {
    coin, key, sneaker, magnet, jetpack, trampoline, xpoint, hoverboard, scoreBooster, headStart, mysteryBox,
    hoverbike, teleport, missions, challenge, nextGate, roadBonus, boxBonus, startTunner, endTunner,
    juice, corn, donut, Burger, pizza, Apple, IceCream
};
