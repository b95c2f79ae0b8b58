// The registry's persisted fields: one save function per field, each writing the value and its
// integrity twin and flushing the store, and the restore that reads them all back at start-up.
#include <charconv>
#include <cmath>

#include "localisation/AllLanguages.h"
#include "platform/core/DeviceId.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "state/DeviceClock.h"
#include "state/GameConstants_Corvel.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace {

// Cuts at each separator and keeps empty pieces, so the result has at least one element: "001"
// gives one part, "1;;2" gives "1", "" and "2", and an empty text gives one empty string.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        // The last piece has no separator after it, so its length is passed as npos, which makes
        // substr run to the end of the text.
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// The reverse of Split as long as no element contains the separator itself. The separator goes
// before each element but the first, so "001" and "004" become "001;004" with nothing trailing.
std::string Join(const std::vector<std::string>& parts, char sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// The checked value, or the default when it is absent or fails its twin.
std::string Load(const char* key, std::string_view fallback) {
    std::string v = SaveLoadData::LoadData(key, true);
    // LoadData answers absent, mismatched and stored-empty values alike with an empty string, so
    // all three take the default here.
    return v.empty() ? std::string(fallback) : v;
}

// The default is passed as text and goes through the same digit parser as a stored value, so both
// take one path.
int LoadInt(const char* key, std::string_view fallback) { return Modules::IntParseFast(Load(key, fallback)); }

} // namespace

// The true flag makes SaveData write the twin along with the value. LoadDataSave reads with the
// check on, so a field written without its twin would come back as its default at the next start.
void Modules::SaveChecked(const char* key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }

// Gives the shortest decimal text that reads back as the same float, independent of the locale, so
// 0.5 is stored as "0.5" and ParseFloat recovers it exactly.
std::string Modules::FloatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the string is built from the range it reports.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Accepts the text only as a whole: "0.5" gives 0.5, while "0.5x" stops before the end and gives
// the fallback.
float Modules::ParseFloat(std::string_view text, float fallback) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", so the finite test is needed to keep those out of the
    // settings.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return fallback;
    return v;
}

// Keeps a position as a whole number of thousandths: 12.5 becomes "12500", and anything finer than
// a thousandth is rounded away. ParsePoint divides by the same 1000, so the two factors must
// change together.
std::string Modules::PointText(float value) { return std::to_string(engine::Mathf::RoundToInt(value * 1000.0f)); }

// The sign is taken off before the digits are parsed and put back on the result: "-1500" becomes
// "1500", then 1.5, then -1.5.
float Modules::ParsePoint(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        std::string digits;
        for (char c : text)
            if (c != '-') digits += c;
        return -(static_cast<float>(IntParseFast(digits)) / 1000.0f);
    }
    return static_cast<float>(IntParseFast(text)) / 1000.0f;
}

// The score is a float while running but is stored as a rounded whole number, so its fraction does
// not survive a restart.
void Modules::SaveScore() { SaveChecked("SaveScore", std::to_string(engine::Mathf::RoundToInt(totalScore))); }

void Modules::SaveCoin() {
    SaveChecked("SaveCoin", std::to_string(totalCoin));
    // Raised after the save, so a listener that reads the store already finds the new amount.
    updateTextData.Raise();
}

void Modules::SaveKey() {
    SaveChecked("SaveKey", std::to_string(totalKey));
    updateTextData.Raise();
}

void Modules::SaveSkis() {
    SaveChecked("SaveSkis", std::to_string(totalSkis));
    updateTextData.Raise();
}

void Modules::SaveHeadStart() {
    SaveChecked("SaveHeadStart", std::to_string(totalHeadStart));
    updateTextData.Raise();
}

void Modules::SaveScoreBooster() {
    SaveChecked("SaveScoreBooster", std::to_string(totalScoreBooster));
    updateTextData.Raise();
}

// Codes are kept as text because their leading zeros matter: "001" turned into a number would come
// back as "1".
void Modules::SaveBodyHero() { SaveChecked("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { SaveChecked("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { SaveChecked("SaveLevelRocket", std::to_string(levelUpgradeRocket)); }
void Modules::SaveLevelPower() { SaveChecked("SaveLevelPower", std::to_string(levelUpgradePower)); }
void Modules::SaveLevelMagnet() { SaveChecked("SaveLevelMagnet", std::to_string(levelUpgradeMagnet)); }
void Modules::SaveLevelXPoint() { SaveChecked("SaveLevelXPoint", std::to_string(levelUpgradeXPoint)); }
void Modules::SaveLevelCable() { SaveChecked("SaveLevelCable", std::to_string(levelUpgradeCable)); }
void Modules::SaveLevelSkis() { SaveChecked("SaveLevelSkis", std::to_string(levelUpgradeSkis)); }
// The separator must be the one LoadDataSave passes to Split. An empty list is saved as an empty
// text, which Load then replaces with the default "001".
void Modules::SaveListHeroUnlock() { SaveChecked("SaveHeroUnlock", Join(listHeroUnlock, ';')); }
void Modules::SaveListSkisUnlock() { SaveChecked("SaveSkisUnlock", Join(listSkisUnlock, ';')); }
void Modules::SaveGameGuide() { SaveChecked("SaveGameGuide", gameGuide); }
void Modules::SaveDataMissions() { SaveChecked("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { SaveChecked("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { SaveChecked("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { SaveChecked("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveIndexTypeTerrain() { SaveChecked("SaveIndexTypeTerrain", std::to_string(indexTypeTerrain)); }
void Modules::SaveIndexRunTerrain() { SaveChecked("SaveIndexRunTerrain", std::to_string(indexRunTerrain)); }
// Track positions go through PointText, so they must be read back with ParsePoint and not as plain
// numbers.
void Modules::SavePointRunTerrain() { SaveChecked("SavePointRunTerrain", PointText(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { SaveChecked("SavePointHeroTerrain", PointText(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { SaveChecked("SaveCodeRunTerrain", listCodeTerrain); }

// Three counts share one key, and their order is the format: LoadDataSave assigns the parts by
// position, so both places must change together.
void Modules::SaveBonusWinFirst() {
    SaveChecked("SaveBonusWinFirst", std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}

void Modules::SaveSettingValue() {
    const auto& codes = AllLanguages::listLangShort;
    // The index is tested before it is cast to size_t, because a negative one would turn into a
    // huge position. Any index outside the table is saved as the first language code, so the table
    // must have at least one entry.
    bool known = indexLanguage >= 0 && indexLanguage < static_cast<int>(codes.size());
    SaveChecked("SaveSetLanguage", known ? codes[static_cast<size_t>(indexLanguage)] : codes[0]);
    // The volumes are fractions and so use FloatText; the settings below are whole numbers.
    SaveChecked("SaveSetVolumeBG", FloatText(volumeBackground));
    SaveChecked("SaveSetVolumeAT", FloatText(volumeAction));
    SaveChecked("SaveReducedEffect", std::to_string(reducedEffect));
    SaveChecked("SaveSensitivity", std::to_string(valueSensitivity));
    SaveChecked("SaveCountryEnemy", std::to_string(countryEnemy));
    SaveChecked("SaveCurvedWorld", std::to_string(curvedWorld));
}

// Runs once the fields hold their built-in values, since some of them serve as defaults here. The
// order matters: the cipher key must be in place before the first checked read, the language
// before the player name that depends on it, and the version check before the track fields it may
// clear.
void Modules::LoadDataSave() {
    // 1. Every value from here on is bound to this device.
    std::string folder = GameConstants_Corvel::DataFolder();
    // Twins are deciphered with whatever key is current, so this has to come before every Load
    // below. If the identifier is refused, the key in force stays and the restore carries on.
    if (folder.empty()) LOGW("Save") << "no data folder, so no device identifier; the built-in cipher key stays";
    else SaveLoadData::SetCipherKeyFromDevice(engine::DeviceId::Get(folder));

    // 2-3. Best score and stocks.
    totalScore = static_cast<float>(LoadInt("SaveScore", std::to_string(engine::Mathf::RoundToInt(totalScore))));
    totalCoin = LoadInt("SaveCoin", "0");
    totalKey = LoadInt("SaveKey", "0");
    // The default serves a first start and also a stored value whose twin does not match, so both
    // begin with 5.
    totalSkis = LoadInt("SaveSkis", "5");
    totalHeadStart = LoadInt("SaveHeadStart", "3");
    totalScoreBooster = LoadInt("SaveScoreBooster", "0");

    // 4-5. Selected character and board, upgrade levels.
    codeHeroUse = Load("SaveBodyHero", "001");
    // Read with Load and not LoadInt, so the code keeps its leading zeros.
    codeSkisUse = Load("SaveSkisHero", "001");
    levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
    levelUpgradePower = LoadInt("SaveLevelPower", "0");
    levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
    levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
    levelUpgradeCable = LoadInt("SaveLevelCable", "0");
    levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");

    // 6. Owned characters and boards.
    listHeroUnlock = Split(Load("SaveHeroUnlock", "001"), ';');
    // Split returns at least one element and the default names one code, so neither list of owned
    // items ends up empty.
    listSkisUnlock = Split(Load("SaveSkisUnlock", "001"), ';');

    // 7. Built-in language selection; the code is stored, not the index.
    autoCheckLang = LoadInt("SaveCheckLanguage", "1");
    {
        std::string code = Load("SaveSetLanguage", "EN");
        const auto& codes = AllLanguages::listLangShort;
        // A stored code that is not in the table leaves the candidate at 0, the first language.
        int candidate = 0;
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) {
                candidate = static_cast<int>(i);
                break;
            }
        // The support list may be shorter than the code table, so its size is tested before it is
        // indexed. A language that is not supported leaves indexLanguage at the value it had
        // before.
        if (candidate < static_cast<int>(AllLanguages::listSupport.size()) && AllLanguages::listSupport[static_cast<size_t>(candidate)])
            indexLanguage = candidate;
        // Covers the case where the candidate was turned down and the earlier index was still
        // negative; later code uses it to index the language tables.
        if (indexLanguage < 0) indexLanguage = 0;
    }

    // 8. The anonymous player's name in that language.
    if (fbName == "Null") fbName = AllLanguages::Text(AllLanguages::topNoName);

    // 9-10. Settings.
    volumeBackground = ParseFloat(Load("SaveSetVolumeBG", FloatText(mVolumeBackgroundValue)), mVolumeBackgroundValue);
    // The default is used at two levels: as text when nothing valid is stored, and as a number
    // when the stored text does not parse as a float.
    volumeAction = ParseFloat(Load("SaveSetVolumeAT", FloatText(mVolumeActionValue)), mVolumeActionValue);
    reducedEffect = LoadInt("SaveReducedEffect", "0");
    valueSensitivity = LoadInt("SaveSensitivity", "60");
    countryEnemy = LoadInt("SaveCountryEnemy", "1");
    curvedWorld = LoadInt("SaveCurvedWorld", "1");

    // 11. A new track format drops the saved resume point (the runner's offset stays).
    if (engine::KeyValueStore* store = SaveLoadData::Store()) {
        // The version is read straight from the store, without a twin. The test is for difference,
        // not for a higher number, so going back to a lower version clears the resume point as
        // well.
        if (store->GetInt("SaveVersionCode", 0) != versionCode) {
            store->SetInt("SaveVersionCode", versionCode);
            store->Save();
            // DeleteVar removes the twin too. The four values describe one resume point and go
            // together, so the reads in the next step find none of them and use their defaults.
            SaveLoadData::DeleteVar("SaveIndexTypeTerrain");
            SaveLoadData::DeleteVar("SaveIndexRunTerrain");
            SaveLoadData::DeleteVar("SavePointRunTerrain");
            SaveLoadData::DeleteVar("SaveCodeRunTerrain");
        }
    }

    // 12-14. Track resume point.
    indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
    // Stored in thousandths, so "2500" becomes 2.5.
    pointRunTerrain = ParsePoint(Load("SavePointRunTerrain", "0"));
    pointHeroTerrain = ParsePoint(Load("SavePointHeroTerrain", "0"));
    listCodeTerrain = Load("SaveCodeRunTerrain", "");

    // 15. Tutorial.
    gameGuide = Load("SaveGameGuide", "YES");

    // 16. A new local calendar day lets fresh missions and a new word in.
    {
        engine::DateTime today = DeviceClock::Now();
        std::vector<std::string> day = Split(Load("SaveOldDay", "1;1;2000"), ';');
        // The size test comes first and stops the evaluation, so day[1] and day[2] are not touched
        // when the record has fewer parts. The dates are compared for equality, so a clock set
        // back also counts as a new day.
        bool sameDay = day.size() == 3 && IntParseFast(day[0]) == today.day && IntParseFast(day[1]) == today.month &&
                       IntParseFast(day[2]) == today.year;
        // Both flags are assigned in either case, so a second start on the same day sets them back
        // to false.
        newMissions = !sameDay;
        newChallenge = !sameDay;
        // Today's date is stored as soon as a change is seen, which is what makes the next start
        // on this day count as the same one.
        if (!sameDay)
            SaveChecked("SaveOldDay", std::to_string(today.day) + ";" + std::to_string(today.month) + ";" + std::to_string(today.year));
    }

    // 17. Item-mission and word records.
    dataMissionsUse = Load("SaveDataMissions", "");
    dataChallengeUse = Load("SaveDataChallenge", "");
    dataMissionsOld = Load("SaveDataMissionsOld", "");
    dataChallengeOld = Load("SaveDataChallengeOld", "");

    // 18. First-run bonus and win record.
    {
        std::vector<std::string> parts = Split(Load("SaveBonusWinFirst", "1;0;0"), ';');
        // Brings the list to exactly three parts, so the indexing below stays in range: "1;4"
        // gains an empty third part, and a fourth part would be dropped.
        parts.resize(3);
        bonusFirst = IntParseFast(parts[0]);
        bonusWin = IntParseFast(parts[1]);
        totalWin = IntParseFast(parts[2]);
    }
}
