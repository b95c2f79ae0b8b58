/*
 * Checks the save layer from the cipher upwards: first the shifting of text over its own alphabet,
 * then the value-and-twin pairs that checked saves put into a key-value store. The cipher tests
 * call static functions and need no store. The store-backed ones create a StateTestWorld first,
 * because its constructor resets shared static state and opens the database, and they read or
 * damage raw entries beside the calls under test. The cipher key is shared static state as well,
 * so the test that changes it resets it at both ends.
 */
#include <gtest/gtest.h>

#include "state/SaveLoadData.h"
#include "state_test_world.h"

using statetest::StateTestWorld;

TEST(Vigenere, EnciphersByTheStretchedKeyAndWrapsAroundTheAlphabet) {
    struct Case {
        const char* plain;
        const char* key;
        const char* cipher;
    };
    // Alphabet positions: '0'..'9' 0-9, 'a' 10, 'b' 11 ... 'A' 36 ... ';' 62 '-' 63 '.' 64 ',' 65 '/' 66.
    const Case cases[] = {
        {"abc", "12", "bdd"},      // key longer than needed is cut, shorter is repeated: shifts 1,2,1
        {"/", "1", "0"},           // 66 + 1 wraps to 0
        {"1;0;0", "00000", "1;0;0"},  // a key of zeros leaves the text as it is
        {"a", "abcdef", "k"},      // only the first key symbol is used for one character
        {"", "key", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveLoadData::MaHoaVigenere(c.plain, c.key), c.cipher) << c.plain << " / " << c.key;
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(c.cipher, c.key), c.plain) << c.plain << " / " << c.key;
    }
}

TEST(Vigenere, EveryAlphabetSymbolRoundTripsUnderKeysOfAnyLength) {
    std::string all(SaveLoadData::banKyTu);
    // The alphabet has 67 symbols, so these keys cover both ways of stretching: the short ones
    // repeat and the 200-symbol one is cut.
    for (const std::string& key : {std::string("z"), std::string("ld4sh7"), std::string("Ab3;/"), std::string(200, 'Q')}) {
        std::string cipher = SaveLoadData::MaHoaVigenere(all, key);
        EXPECT_EQ(cipher.size(), all.size());
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(cipher, key), all) << key;
    }
}

TEST(Vigenere, CharactersOutsideTheAlphabetAreDroppedSoSuchValuesNeverVerify) {
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("a b", "00"), "ab");
    // The blank is lost when enciphering and nothing in the result marks where it stood, so the
    // original cannot come back.
    EXPECT_NE(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere("a b", "k2"), "k2"), "a b");
}

TEST(Vigenere, KeyIndexListSkipsKeySymbolsOutsideTheAlphabet) {
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcd", "1 2"), (std::vector<int>{1, 2, 1}));  // stretched to "1 21"
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcde", "12"), (std::vector<int>{1, 2, 1, 2, 1}));
    // An empty key cannot be stretched to any length, so the list of shifts is empty too.
    EXPECT_TRUE(SaveLoadData::ViTriPhanTuKhoa("abc", "").empty());
}

TEST(SaveLoadData, CheckedReadNeedsBothEntriesAndAMatchingTwin) {
    StateTestWorld w;
    auto* store = w.store.get();
    SaveLoadData::SaveData("SaveCoin", "1500", true);
    EXPECT_EQ(store->GetString("SaveCoin"), "1500");
    EXPECT_FALSE(store->GetString("SaveCoinmh").empty());
    EXPECT_NE(store->GetString("SaveCoinmh"), "1500");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1500");

    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"value edited by hand", [&] { store->SetString("SaveCoin", "999999"); }},
        {"twin missing", [&] { store->DeleteKey("SaveCoinmh"); }},
        {"value missing", [&] { store->DeleteKey("SaveCoin"); }},
        {"value emptied", [&] { store->SetString("SaveCoin", ""); }},
        {"twin emptied", [&] { store->SetString("SaveCoinmh", ""); }},
        {"twin copied from another key", [&] { store->SetString("SaveCoinmh", store->GetString("SaveKeymh")); }},
    };
    for (const Case& c : cases) {
        // Both entries are written afresh for every case, or the damage of the one before would
        // carry over. SaveKey supplies a genuine twin that belongs to another value.
        SaveLoadData::SaveData("SaveCoin", "1500", true);
        SaveLoadData::SaveData("SaveKey", "7", true);
        c.damage();
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "") << c.what;
    }
    // An unchecked read takes whatever is there.
    store->SetString("SaveCoin", "42");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false), "42");
}

TEST(SaveLoadData, ValuesWithSymbolsOutsideTheAlphabetReadAsAbsent) {
    StateTestWorld w;
    SaveLoadData::SaveData("SaveCodeRunTerrain", "A1 B2", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain", true), "");
    SaveLoadData::SaveData("SaveCodeRunTerrain", "A1;B2", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain", true), "A1;B2");
}

TEST(SaveLoadData, SaveDataAndDeleteVarAreDurableAtOnce) {
    StateTestWorld w;
    SaveLoadData::SaveData("SaveCoin", "10", true);
    SaveLoadData::SaveData("SaveKey", "3", true);
    SaveLoadData::DeleteVar("SaveKey");
    w.Close(false);  // a crash: nothing more is saved
    w.Open();
    EXPECT_EQ(w.store->GetString("SaveCoin"), "10");
    EXPECT_FALSE(w.store->HasKey("SaveKey"));
    EXPECT_FALSE(w.store->HasKey("SaveKeymh"));
}

TEST(SaveLoadData, WithoutAStoreReadsAreEmptyAndWritesHarmless) {
    statetest::ResetRegistry();
    engine::World world;  // no store among its services
    SaveLoadData::SaveData("SaveCoin", "10", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    SaveLoadData::DeleteVar("SaveCoin");
    Modules::LoadDataSave();
    // With nothing to read, the loader leaves its starting values: no coins, but five skis.
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
}

TEST(SaveLoadData, DeviceKeyNeedsFiveAlphabetSymbols) {
    SaveLoadData::ResetCipherKey();
    EXPECT_EQ(SaveLoadData::khoaBiMat(), SaveLoadData::kDefaultCipherKey);
    EXPECT_FALSE(SaveLoadData::SetCipherKeyFromDevice("ab1"));
    // Seven usable symbols in all, yet the blank sits among the first five characters, so the id
    // is refused and the key stays as it was.
    EXPECT_FALSE(SaveLoadData::SetCipherKeyFromDevice("ab c1xyz"));
    EXPECT_EQ(SaveLoadData::khoaBiMat(), SaveLoadData::kDefaultCipherKey);
    EXPECT_TRUE(SaveLoadData::SetCipherKeyFromDevice("Zq81kLMNOP"));
    // Ten symbols were offered and the first five became the key.
    EXPECT_EQ(SaveLoadData::khoaBiMat(), "Zq81k");
    SaveLoadData::ResetCipherKey();
}
