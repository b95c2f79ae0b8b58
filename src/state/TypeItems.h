#pragma once
// Kinds of pickups and reward items, as the track's pickups and the reward pages name them.
enum class TypeItems : int {
    coin, key, sneaker, magnet, jetpack, trampoline, xpoint, hoverboard, scoreBooster, headStart, mysteryBox,
    hoverbike, teleport, missions, challenge, nextGate, roadBonus, boxBonus, startTunner, endTunner,
    juice, corn, donut, Burger, pizza, Apple, IceCream
};

// The kind's name as content files and summaries write it ("coin", "scoreBooster" ...); "?" for
// a value outside the enumeration.
inline const char* TypeItemsName(TypeItems t) {
    static constexpr const char* kNames[] = {"coin",        "key",       "sneaker",   "magnet",    "jetpack",    "trampoline", "xpoint",
                                             "hoverboard",  "scoreBooster", "headStart", "mysteryBox", "hoverbike", "teleport",   "missions",
                                             "challenge",   "nextGate",  "roadBonus", "boxBonus",  "startTunner", "endTunner", "juice",
                                             "corn",        "donut",     "Burger",    "pizza",     "Apple",      "IceCream"};
    int i = static_cast<int>(t);
    return i >= 0 && i < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[i] : "?";
}
