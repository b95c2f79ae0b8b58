/*
 * Tests how the game's language is chosen, stored and passed on to the labels. A small
 * tab-separated table goes into TextReader, LanguageHandler looks up column names and texts in it,
 * and the chosen column is kept as LanguageIndex in the settings store. Observers that write each
 * notification to a log let the tests check both its order and its text. The table and the
 * scene-loading flag are static, so tests set up what they rely on and unload the table at the
 * end.
 */
#include <gtest/gtest.h>

#include "localisation/LanguageHandler.h"
#include "localisation/Observer.h"
#include "localisation/SystemLanguage.h"
#include "localisation/TextReader.h"
#include "state/state_test_world.h"

using Localization::TextReader;
using statetest::StateTestWorld;

namespace {

// Columns in the shipped order, so FRENCH sits in cell 3 and reads as index 2.
const char* const kTable =
    "Key\tEnglish\tRussian\tFrench\n"
    "Tap to play\tTap to play\tИграть\tJouer\n"
    "Only English\tOnly\t\t\n";

class RecordingObserver : public Observer {
public:
    // Belongs to the test and is used without a null check, so it must be set before the first
    // notification arrives.
    std::vector<std::string>* log = nullptr;
    void OnLanguageChanged(const std::string& value) override { log->push_back(gameObject()->name() + ":" + value); }
};

// The table is loaded anew for each test and unloaded in TearDown, while the world w still exists,
// since members are destroyed after that.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { TextReader::LoadFromText(kTable); }
    void TearDown() override { TextReader::Unload(); }
    StateTestWorld w;

    RecordingObserver* AddObserver(const std::string& name, const std::string& key, std::vector<std::string>* log) {
        engine::GameObject* o = w.world->CreateObject(name);
        // An observer is notified as soon as it becomes active, so the object is switched off
        // until key and log are set. Otherwise the first notification would go through a null log.
        o->SetActive(false);
        auto* obs = o->AddComponent<RecordingObserver>();
        obs->key = key;
        obs->log = log;
        o->SetActive(true);
        return obs;
    }
};

} // namespace

TEST_F(LanguageTest, FirstStartPicksTheSystemLanguageAndStoresIt) {
    SystemLanguage::Override("FRENCH");
    LanguageHandler::SetLanguageIndex();
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 2);
    // The default of -1 tells a missing key apart from a stored index of 0.
    EXPECT_EQ(w.store->GetInt("LanguageIndex", -1), 2);
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Tap to play"), "Jouer");

    // A later change of the device language has no effect.
    SystemLanguage::Override("RUSSIAN");
    LanguageHandler::SetLanguageIndex();
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 2);
}

TEST_F(LanguageTest, ASystemLanguageWithoutAColumnStoresNothing) {
    SystemLanguage::Override("KLINGON");
    LanguageHandler::SetLanguageIndex();
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 0);
    // The index reads as 0 both when English is stored and when nothing is, so only HasKey shows
    // the difference.
    EXPECT_FALSE(w.store->HasKey("LanguageIndex"));
    // So the next start tries again.
    SystemLanguage::Override("RUSSIAN");
    LanguageHandler::SetLanguageIndex();
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 1);
}

TEST_F(LanguageTest, LookupHasNoFallBackToEnglishOrToTheKey) {
    LanguageHandler::SetLanguageIndex(1);
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Tap to play"), "Играть");
    // The Russian cell of this row is empty, and the lookup returns it as it is. An unknown key
    // gives the same empty text, so a caller cannot tell the two apart.
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Only English"), "");
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("No such key"), "");
}

TEST_F(LanguageTest, AStoredIndexOutsideTheTableReadsTheFirstColumn) {
    // Written straight to the store, past the handler. The table has three columns, so only 0 to 2
    // are valid; 9 and -3 lie on either side and both read as English.
    w.store->SetInt("LanguageIndex", 9);
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Tap to play"), "Tap to play");
    w.store->SetInt("LanguageIndex", -3);
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Tap to play"), "Tap to play");
}

TEST_F(LanguageTest, SelectingByNameIgnoresCaseAndKeepsTheIndexOnNoMatch) {
    LanguageHandler::SetLanguageIndex(std::string("french"));
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 2);
    LanguageHandler::SetLanguageIndex(std::string("Esperanto"));
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 2);
    LanguageHandler::SetLanguageIndex(std::string("English"));
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 0);
}

TEST_F(LanguageTest, ObserversFollowEveryChangeInRegistrationOrderWhileActive) {
    // The flag is static and may be left over from another test; while it is set, new observers
    // are not notified.
    LanguageHandler::isSceneLoading = false;
    std::vector<std::string> log;
    RecordingObserver* a = AddObserver("a", "Tap to play", &log);
    AddObserver("b", "Only English", &log);
    // Registering alone already brings one notification each, in the current language.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Tap to play", "b:Only"}));

    log.clear();
    LanguageHandler::SetLanguageIndex(2);
    // The French cell of the second row is empty, so b is told an empty text and not skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Jouer", "b:"}));

    log.clear();
    a->gameObject()->SetActive(false);
    LanguageHandler::SetLanguageIndex(std::string("Russian"));
    LanguageHandler::SetLanguageIndex(std::string("nothing"));  // observers are refreshed even without a match
    // Switching a off took it out of the list, so both entries come from b: one for Russian and
    // one for the name without a match, which leaves Russian in place.
    EXPECT_EQ(log, (std::vector<std::string>{"b:", "b:"}));
    EXPECT_EQ(LanguageHandler::observers.size(), 1u);
}

TEST_F(LanguageTest, ObserversShownDuringASceneLoadWaitForTheLoadToFinish) {
    // Marks the start of a load. The observer added next stays silent until OnSceneLoaded, which
    // then notifies it exactly once.
    LanguageHandler::OnSceneUnloaded();
    std::vector<std::string> log;
    AddObserver("late", "Tap to play", &log);
    EXPECT_TRUE(log.empty());
    LanguageHandler::OnSceneLoaded();
    EXPECT_EQ(log, (std::vector<std::string>{"late:Tap to play"}));
    EXPECT_FALSE(LanguageHandler::isSceneLoading);
}

TEST_F(LanguageTest, TheHandlerNoticesASceneSwitchAndRefreshesObservers) {
    w.world->RegisterScene("MainGame", [](engine::World&) {});
    auto* handler = w.world->CreateObject("Handler")->AddComponent<LanguageHandler>();
    std::vector<std::string> log;
    // Has to outlive the scene switch, or nobody would be left to record the refresh.
    AddObserver("kept", "Tap to play", &log)->gameObject()->DontDestroyOnLoad();
    w.world->Frame(1.0f / 60);  // Start: start-up selection and the first refresh
    EXPECT_EQ(LanguageHandler::Instance(), handler);
    EXPECT_FALSE(LanguageHandler::isSceneLoading);
    log.clear();
    w.world->LoadScene("MainGame");
    // Two frames give the switch, and the handler noticing it, time to happen. The log must still
    // hold only one refresh.
    w.world->Frame(1.0f / 60);
    w.world->Frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"kept:Tap to play"}));
}

TEST(SystemLanguageName, MapsLocaleCodesToTheTableHeaderNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // Country and encoding play no part here, and neither does letter case: EN_us gives ENGLISH.
    // The C locale and an empty one name no language and give an empty name.
    const Case cases[] = {{"fr_FR.UTF-8", "FRENCH"}, {"de", "GERMAN"}, {"ja_JP", "JAPANESE"}, {"pt_BR.utf8", "PORTUGUESE"},
                          {"zh_CN", "CHINESE"},      {"C", ""},        {"", ""},               {"EN_us", "ENGLISH"}};
    for (const Case& c : cases) EXPECT_EQ(SystemLanguage::NameFromLocale(c.locale), c.name) << c.locale;
}

// Does without the fixture, which would load a table with other columns, so it loads and unloads
// its own.
TEST(LanguageDetection, AnEmptyColumnIsNotPickedSoLabelsDoNotGoBlank) {
    // The table ships German as a header only: a German system keeps English, and stores nothing
    // so a later start with the translations picks German.
    TextReader::LoadFromText("Key\tEnglish\tGerman\nTap to play\tTap to play\t\n");
    StateTestWorld w;
    SystemLanguage::Override("GERMAN");
    LanguageHandler::SetLanguageIndex();
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 0);
    EXPECT_FALSE(w.store->HasKey("LanguageIndex"));
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Tap to play"), "Tap to play");
    TextReader::Unload();
}
