/*
 * Tests the tab-separated language table and the phrases built into the code. Small tables given
 * as text check how headers, empty cells, repeated keys and short lines are read; files broken in
 * different ways check that loading falls back to the built-in table. The shipped table is then
 * checked for its column order and English texts, and the built-in phrases for the same eleven
 * positions. Loaded tables, the log capture and the language index are process-wide, so the tests
 * put them back when done.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "localisation/AllLanguages.h"
#include "localisation/TextReader.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "state/Modules.h"

using Localization::TextReader;

namespace {

// Each oddity serves a test: header names with stray spaces and mixed case, the key Collect on two
// rows, and a row whose French cell is empty.
const char* const kTable =
    "KEY\t English \tfrench\tDeutsch\n"
    "Score\tScore\tScore FR\tPunkte\n"
    "Collect\tCollect\tCollecter\tSammeln\n"
    "Collect\tSecond row\tDeuxieme\tZweite\n"
    "Empty French\tHello\t\tHallo\n";

} // namespace

TEST(TextTable, HeaderNamesAreUpperCasedAndTrimmed) {
    TextReader& r = TextReader::LoadFromText(kTable);
    // The key column is not a language, so four header cells make three.
    ASSERT_EQ(TextReader::numberOfLanguages, 3);
    ASSERT_EQ(r.allLanguages.size(), 3u);
    EXPECT_EQ(r.allLanguages[0].name, "ENGLISH");
    EXPECT_EQ(r.allLanguages[1].name, "FRENCH");
    EXPECT_EQ(r.allLanguages[2].name, "DEUTSCH");
    TextReader::Unload();
}

TEST(TextTable, EveryColumnHoldsItsTextAndTheFirstRowOfAKeyWins) {
    TextReader& r = TextReader::LoadFromText(kTable);
    EXPECT_EQ(r.allLanguages[1].ValueOfKey("Score"), "Score FR");
    EXPECT_EQ(r.allLanguages[2].ValueOfKey("Collect"), "Sammeln");
    EXPECT_EQ(r.allLanguages[0].ValueOfKey("Collect"), "Collect");
    // An empty cell still counts as a key of its language. ValueOfKey gives an empty text for this
    // and for an unknown key, so only HasKey tells them apart.
    EXPECT_TRUE(r.allLanguages[1].HasKey("Empty French"));
    EXPECT_EQ(r.allLanguages[1].ValueOfKey("Empty French"), "");
    EXPECT_EQ(r.allLanguages[0].ValueOfKey("Nobody"), "");
    TextReader::Unload();
}

TEST(TextTable, AShortLineEndsTheReadingButAFinalEmptyLineLosesNothing) {
    engine::Log::SetCapture(true);
    TextReader& r = TextReader::LoadFromText("K\tEN\tFR\nA\ta\tá\nB\tb\nC\tc\tç\n");
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_EQ(r.allLanguages[0].ValueOfKey("A"), "a");
    EXPECT_FALSE(r.allLanguages[0].HasKey("B"));
    EXPECT_FALSE(r.allLanguages[0].HasKey("C"));
    EXPECT_NE(log.find("line 3"), std::string::npos) << log;

    engine::Log::SetCapture(true);
    // Here the lines end in CR LF. The carriage return must not stick to the name or the text, and
    // the newline at the very end must not be reported as a short line.
    TextReader& whole = TextReader::LoadFromText("K\tEN\r\nA\ta\r\nB\tb\n");
    log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_EQ(whole.allLanguages[0].name, "EN");
    EXPECT_EQ(whole.allLanguages[0].ValueOfKey("A"), "a");
    EXPECT_EQ(whole.allLanguages[0].ValueOfKey("B"), "b");
    EXPECT_EQ(log, "");
    TextReader::Unload();
}

TEST(TextTable, ABrokenFileFallsBackToTheTableBuiltIntoTheGame) {
    // Any of these would blank the labels, the play button's among them.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    // The last two would hang a loader that simply opened the file and read to its end: opening a
    // FIFO for reading waits for a writer, and /dev/zero never ends. The missing case creates
    // nothing.
    const Case cases[] = {
        {"missing", [](const std::string&) {}},
        {"empty", [](const std::string& p) { std::ofstream(p) << ""; }},
        {"header only", [](const std::string& p) { std::ofstream(p) << "Key\tEnglish\tFrench\n"; }},
        {"cut short", [](const std::string& p) { std::ofstream(p) << "Key\tEnglish\tFrench\nTap to play\tTap\n"; }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = engine::Paths::MakeTempDir("lanedash-lang");
        c.make(dir + "/MultiLanguageData.tsv");
        engine::Log::SetCapture(true);
        TextReader& r = TextReader::Load(dir);
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        // The log must give the full path of the table that could not be used.
        EXPECT_NE(log.find("E [Language] the language table " + dir + "/MultiLanguageData.tsv"), std::string::npos) << log;
        ASSERT_FALSE(r.allLanguages.empty());
        EXPECT_EQ(r.allLanguages[0].ValueOfKey("Tap to play"), "Tap to play");
        // Eleven languages can only come from the built-in table, as the broken files with a
        // header name two.
        EXPECT_EQ(TextReader::numberOfLanguages, 11);
        TextReader::Unload();
        std::filesystem::remove_all(dir);
    }
}

TEST(ShippedTextTable, HasTheElevenLanguagesInOrderAndAnEnglishTextForEveryKey) {
    TextReader& r = TextReader::Load(std::string(LANEDASH_SOURCE_DIR) + "/content");
    const char* const names[] = {"ENGLISH",  "RUSSIAN",  "FRENCH", "GERMAN",  "SPANISH",   "PORTUGUESE",
                                 "ARABIC",   "JAPANESE", "KOREAN", "CHINESE", "VIETNAMESE"};
    // Fatal on a mismatch, because the loop below indexes allLanguages by the length of names.
    ASSERT_EQ(r.allLanguages.size(), std::size(names));
    // The order counts as much as the names: a chosen language is remembered as an index, so a
    // moved column would change what that index means.
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(r.allLanguages[i].name, names[i]);

    // The phrases the game passes to the lookup.
    const char* const required[] = {
        "Network Not Available", "Please Wait Ad Loading", "Internet Not Available", "Authentication Failed",
        "Thank You for Your Feedback", "Coins added successfully", "Diamonds added successfully",
        "HoverBoards added successfully", "HoverBikes added successfully", "ScoreBooster added successfully", "Collect",
        "Collected", "in One Run", "Score", "You need", "more coins", "more diamonds", "NOT ENOUGH COINS CAPS",
        "NOT ENOUGH DIAMONDS CAPS", "days", "is Unlocked Successfully", "Unlocks For Free", "SWIPE LEFT", "SWIPE RIGHT",
        "SWIPE UP", "SWIPE DOWN", "Double tap to", "use", "HoverboardCaps", "To use", "HoverbikeCaps",
        "Tap the button with the icon", "Gorgeous moves", "Let's GO", "Resume in", "Pick", "Jump", "Slide", "Dodge", "Run",
        "Coins", "Diamonds", "times", "Magnets", "Jetpacks", "HoverBoards", "Sneakers", "ScoreBooster", "HoverBikes",
        "Meters", "Juices", "Corn", "Donuts", "Burgers", "Pizza", "Apples", "IceCream", "Not Enough Coins", "Maximum Number",
        "Maximum Level", "Surprise Gift Box", "HeadStart", "Tap to open", "Tap to continue",
        "You can use it to shop for items and upgrades", "Please Agree Privacy Policy", "Please Agree User Agreement"};
    // ValueOfKey gives an empty text for a missing key too, so this catches both an absent phrase
    // and a blank one.
    for (const char* key : required) EXPECT_FALSE(r.allLanguages[0].ValueOfKey(key).empty()) << key;
    // Goes on to every other key of the table, beyond the phrases listed above.
    for (const auto& [key, text] : r.allLanguages[0].keyValuePair) EXPECT_FALSE(text.empty()) << key;
    TextReader::Unload();
}

TEST(BuiltInPhrases, ElevenLanguagesWithCodesInIndexOrder) {
    const char* const codes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
        EXPECT_EQ(AllLanguages::listLangShort[static_cast<size_t>(i)], codes[i]);
        // Looking up the code must lead back to the same index; an unknown code gives -1, as
        // checked below.
        EXPECT_EQ(AllLanguages::IndexOfCode(codes[i]), i);
        EXPECT_TRUE(AllLanguages::listSupport[static_cast<size_t>(i)]);
        EXPECT_FALSE(AllLanguages::listLanguage[static_cast<size_t>(i)].empty());
    }
    EXPECT_EQ(AllLanguages::listLanguage[0], "English");
    EXPECT_EQ(AllLanguages::IndexOfCode("XX"), -1);
}

TEST(BuiltInPhrases, UntranslatedEntriesReadAsEnglish) {
    EXPECT_EQ(AllLanguages::Text(AllLanguages::menuWaitMoment, 0), "Wait a moment...");
    // Entry 6 has no translation of its own, so the English text stands in. An index outside the
    // eleven languages, such as 42 below, is handled the same way.
    EXPECT_EQ(AllLanguages::Text(AllLanguages::menuTapToPlay, 6), "Tap to play");
    EXPECT_EQ(AllLanguages::Text(AllLanguages::menuHigh, 42), "High");
    // A copy, so that the translation added here does not end up in the shared phrase.
    AllLanguages::Phrase translated = AllLanguages::menuOn;
    translated[2] = "Activé";
    EXPECT_EQ(AllLanguages::Text(translated, 2), "Activé");
    // Without an index, Text goes by this global. It is set back to 0 below, so later tests start
    // from English.
    Modules::indexLanguage = 2;
    EXPECT_EQ(AllLanguages::Text(translated), "Activé");
    EXPECT_EQ(AllLanguages::Text(AllLanguages::heroInfoHero, 0).substr(0, 5), "Mira\n");
    // Unlike a phrase, this list has nothing to fall back on: 99 lies past its eleven entries and
    // gives an empty text.
    EXPECT_EQ(AllLanguages::Text(AllLanguages::heroInfoHero, 99), "");
    Modules::indexLanguage = 0;
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 11u);
}
