// The one character table: codes and rows agree, and the runner's builders dress a character in
// the look of its row.
#include <cstdio>

#include "run/characters/CharacterBody.h"
#include "run/characters/CharacterTable.h"
#include "runner_fixture.h"

TEST(CharacterTable, CodesCountUpFromOneAndLeadToTheirRow) {
    const int n = CharacterTable::Count();
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%03d", i + 1);
        const CharacterInfo& c = CharacterTable::At(i);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(CharacterTable::Find(code), &c);
        EXPECT_EQ(c.look.name, c.name) << "the look is the character's own";
        EXPECT_FALSE(c.idle.empty()) << c.code;
    }
    struct Case {
        int index;
        const char* why;
    };
    for (const Case& k : {Case{-1, "below the table"}, Case{n, "past the table"}})
        EXPECT_EQ(&CharacterTable::At(k.index), &CharacterTable::At(0)) << k.why;
    EXPECT_EQ(CharacterTable::Find("000"), nullptr);
    EXPECT_EQ(CharacterTable::Find(std::to_string(n + 1)), nullptr);
}

TEST(CharacterTable, MenuCharactersAndTheRunnerWearTheirRowsLook) {
    runner_test::RunWorld w(false);
    for (int index : {0, 4, CharacterTable::Count() - 1}) {
        SCOPED_TRACE(index);
        engine::GameObject* menu = BuildMenuCharacter(w.world, index, 2);
        auto* body = menu->GetComponentInChildren<characters::CharacterBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->costume().name, CharacterTable::At(index).name);
        // Dressing the same model as another character switches to that row's look.
        auto* hero = menu->GetComponent<HeroController>();
        hero->HeroCostume(1, false);
        EXPECT_EQ(body->costume().name, CharacterTable::At(1).name);
    }
}
