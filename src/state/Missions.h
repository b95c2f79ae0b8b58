#pragma once
// Mission kinds; every per-mission array of the snapshot has one entry per kind, in this order.
enum class Missions : int {
    Coins, Keys, Jump, Slide, Magnets, Jetpacks, HoverBoards, Sneakers, XP, Score, HoverBike, Dodge, Distance,
    Juice, Corn, Donut, Burger, Pizza, Apple, IceCream
};
