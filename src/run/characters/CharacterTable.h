#pragma once
// The runner characters, in code order ("001" is index 0): each one's name, price and how it is
// obtained, which model shows it, its look on the shared body and its own menu idle. This is the
// only place these are written; the menus, the shop, the runner and the clip set look a character
// up here by index or code.
#include <string>
#include <string_view>
#include <vector>

#include "run/characters/Costume.h"

enum class CharacterCurrency { Coins, Keys };

struct CharacterInfo {
    std::string code;            // "001" upward: the 1-based index written with three digits
    std::string name;            // shown on the characters page and the unlock popup
    int price = 0;               // in `currency`; shown for the day-bonus characters too
    CharacterCurrency currency = CharacterCurrency::Coins;
    bool alwaysOwned = false;    // owned without a purchase
    int unlockDay = 0;           // unlocked by this collected daily-bonus day (0: bought)
    int model = 0;               // the entry of the model list that shows it (0: the shared body)
    characters::Costume look;        // its dress on the shared body
    std::string idle;            // its own menu idle clip, played every other time
};

class CharacterTable {
public:
    static const std::vector<CharacterInfo>& All();
    static int Count() { return static_cast<int>(All().size()); }
    // An index out of range gives the first character.
    static const CharacterInfo& At(int index);
    // nullptr for an unknown code.
    static const CharacterInfo* Find(std::string_view code);
    // The characters' own idles, by index (the runner's aniIdlesSpecial).
    static std::vector<std::string> Idles();
};
