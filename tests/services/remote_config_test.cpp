// The remote configuration documents and the game server's replies, read from text: every
// field that could steer a link, a download or a grant is checked before the game sees it.
#include <gtest/gtest.h>

#include "services/GameServerReplies.h"
#include "services/ServerDataReader.h"
#include "services/ServiceSettings.h"

namespace {

// Points the settings at a server for the length of a scope. ResetShared drops the shared settings
// so that the next Shared() is built from the new address. The destructor sets the empty override,
// not the one that was there before, so two of these must not overlap.
struct ServerSet {
    explicit ServerSet(const char* base) {
        ServiceSettings::SetServerOverride(base);
        ServiceSettings::ResetShared();
    }
    ~ServerSet() {
        ServiceSettings::SetServerOverride("");
        ServiceSettings::ResetShared();
    }
};

} // namespace

// One document with most groups filled in. It ends with a key the reader does not know, which must
// not spoil the rest.
TEST(RemoteConfig, TheReferenceShapeReadsFieldByField) {
    auto base = ServerDataReader::ParseBaseData(R"({
        "InterstitialAds": [3, 1, 2], "RewardVideoAds": [2], "MenuAds": [0, 2],
        "RewardedAdsShowingType": 0, "BackupRotationalInterstitialAdsCount": 2,
        "RatePopUp": {"isEnabled": true, "levelNumbers": [3, 7, 10], "isNotNowButton": true},
        "SharePopUp": {"levelNumbers": [5], "message": "Share!"},
        "AdsDelay": {"AdToAdDelay": 30, "LevelCompletedDelay": 1.5, "LevelFailedDelay": 1},
        "version": {"armv7": "1.2.3"}, "isalterAds": true, "exitPageAdType": 2,
        "ExitGame": {"gameLink": "https://cdn.test/a.png", "gamePackage": "com.maker.a"},
        "GameIAPPopups": {"Get1DiamondFree": true}, "EventDays": "0100010",
        "someOtherGame": {"x": 1}})",
                                                "BaseData");
    ASSERT_NE(base, nullptr);
    // Numbers become networks in the order given: 3 is VUNGLE, 1 is LUMO, 2 is ADMOB. The list
    // must not be sorted, since its order is part of the setting.
    EXPECT_EQ(base->InterstitialAds, (std::vector<ADS>{ADS::VUNGLE, ADS::LUMO, ADS::ADMOB}));
    EXPECT_EQ(base->MenuAds.front(), ADS::CORVEL);
    // Left out: rotation, not the first entry only.
    EXPECT_EQ(base->InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
    // A 0 that is written out counts as a value, NORMAL, and is not treated like a field left out.
    EXPECT_EQ(base->RewardedAdsShowingType, ADSHOWINGTYPE::NORMAL);
    EXPECT_EQ(base->BackupRotationalInterstitialAdsCount, 2);
    EXPECT_TRUE(base->RatePopUp.isEnabled && base->RatePopUp.isNotNowButton);
    EXPECT_EQ(base->RatePopUp.levelNumbers, (std::vector<int>{3, 7, 10}));
    // The fraction has to survive; read as a whole number, the delay would shrink to 1.
    EXPECT_FLOAT_EQ(base->AdsDelay.LevelCompletedDelay, 1.5f);
    EXPECT_EQ(base->version.armv7, "1.2.3");
    EXPECT_TRUE(base->isalterAds);
    EXPECT_EQ(base->exitPageAdType, 2);
    EXPECT_EQ(base->ExitGame.gameLink, "https://cdn.test/a.png");
    EXPECT_EQ(base->ExitGame.gamePackage, "com.maker.a");
    EXPECT_TRUE(base->GameIAPPopups.Get1DiamondFree);
    // Kept as text, because a number would lose the leading zero and with it a place in the row.
    EXPECT_EQ(base->EventDays, "0100010");
}

// Each row spoils one field and puts a good isalterAds after it. All the checks run for every row,
// so a row also shows that its bad value did not spill into a neighbouring field.
TEST(RemoteConfig, AnUnusableFieldKeepsItsDefaultAndTheRestStillReads) {
    struct Case {
        const char* name;
        const char* json;
    };
    for (const Case& c : {Case{"a network out of range", R"({"InterstitialAds": [3, 12], "isalterAds": true})"},
                          Case{"a network given as text", R"({"InterstitialAds": ["3"], "isalterAds": true})"},
                          Case{"a showing type out of range", R"({"InterstitialAdsShowingType": 7, "isalterAds": true})"},
                          Case{"a package with shell characters", R"({"ExitGame": {"gamePackage": "com.a;rm -rf ~"}, "isalterAds": true})"},
                          Case{"a picture that is not a web address", R"({"ExitGame": {"gameLink": "file:///etc/passwd"}, "isalterAds": true})"},
                          Case{"a script address", R"j({"Share": {"FacebookShare": "javascript:alert(1)"}, "isalterAds": true})j"},
                          Case{"a negative delay", R"({"AdsDelay": {"AdToAdDelay": -5}, "isalterAds": true})"},
                          Case{"an object where a list goes", R"({"RatePopUp": {"levelNumbers": {"a": 1}}, "isalterAds": true})"},
                          Case{"a flag as a number", R"({"isBannerAdAvailable": 1, "isalterAds": true})"},
                          Case{"a release with a control character", "{\"version\": {\"armv7\": \"1\\u0007\"}, \"isalterAds\": true}"}}) {
        SCOPED_TRACE(c.name);
        auto base = ServerDataReader::ParseBaseData(c.json, "BaseData");
        ASSERT_NE(base, nullptr);
        // Compared with a fresh object, so the test still holds if the default showing type
        // changes.
        BaseData defaults;
        // One bad entry drops the whole list: [3, 12] does not come out as [3], though 3 is a
        // valid network.
        EXPECT_TRUE(base->InterstitialAds.empty());
        EXPECT_EQ(base->InterstitialAdsShowingType, defaults.InterstitialAdsShowingType);
        EXPECT_TRUE(base->ExitGame.gamePackage.empty());
        EXPECT_TRUE(base->ExitGame.gameLink.empty());
        EXPECT_TRUE(base->Share.FacebookShare.empty());
        EXPECT_EQ(base->AdsDelay.AdToAdDelay, 0);
        EXPECT_TRUE(base->RatePopUp.levelNumbers.empty());
        // A flag takes only true or false; the 1 is not read as true.
        EXPECT_FALSE(base->isBannerAdAvailable);
        EXPECT_TRUE(base->version.armv7.empty());
        // Written after the bad field in each row, so the reader must carry on past it.
        EXPECT_TRUE(base->isalterAds);
    }
}

// Null stands for no document at all, unlike an object full of defaults, so a caller can tell a
// failed download from a sparse one.
TEST(RemoteConfig, ABodyThatIsNotOneObjectGivesNoDocument) {
    // Three of these are valid JSON of the wrong kind (null, a list, a text). The others are
    // empty, a web page and an object cut off halfway.
    for (const char* body : {"null", "", "<html>503</html>", "[1, 2]", "\"text\"", "{\"MoreGames\": "}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(ServerDataReader::ParseBaseData(body, "BaseData"), nullptr);
        EXPECT_EQ(ServerDataReader::ParseCommonData(body, "CommonData"), nullptr);
    }
    // A complete object this time, with 307,200 letters in one field. Its size is past what the
    // reader takes.
    std::string huge = "{\"MoreGames\": \"" + std::string(300 * 1024, 'a') + "\"}";
    EXPECT_EQ(ServerDataReader::ParseCommonData(huge, "CommonData"), nullptr);
}

TEST(RemoteConfig, LinksOnTheServerMayBeGivenAsPathsOnlyWhenThereIsAServer) {
    // The first link starts with one slash, a path on the server. The second starts with two,
    // which by the rules for web addresses names another host, so it must not be joined to the
    // server or kept.
    const char* doc = R"({"ExitPage": {"Portrait_Link": "/exit/index.html"}, "MenuAd": {"CorvelAd": {"Portrait_Link": "//evil.test/x"}}})";
    {
        ServerSet server("http://127.0.0.1:8080/");
        auto common = ServerDataReader::ParseCommonData(doc, "CommonData");
        ASSERT_NE(common, nullptr);
        // The base ends in a slash and the path begins with one; the joined address has a single
        // slash there.
        EXPECT_EQ(common->ExitPage.Portrait_Link, "http://127.0.0.1:8080/exit/index.html");
        EXPECT_TRUE(common->MenuAd.CorvelAd.Portrait_Link.empty());
    }
    // The block above has closed by now, so the destructor of its ServerSet cannot run while this
    // one is in force.
    ServerSet none("");
    EXPECT_TRUE(ServerDataReader::ParseCommonData(doc, "CommonData")->ExitPage.Portrait_Link.empty());
}

TEST(ServerSettings, OneServerAddressPointsEveryServiceAtIt) {
    ServerSet server("http://127.0.0.1:8080/");
    // Has to come after the ServerSet, so that the settings read are the ones built from its
    // address.
    const ServiceSettings& s = ServiceSettings::Shared();
    // The final slash is cut off once here, which lets each service add a path that begins with
    // its own.
    EXPECT_EQ(s.server, "http://127.0.0.1:8080");
    EXPECT_EQ(s.serverTimeUrl, "http://127.0.0.1:8080/time.php");
    EXPECT_EQ(s.trackServer, "http://127.0.0.1:8080");
    EXPECT_EQ(s.commonDataUrl, "http://127.0.0.1:8080/gamedownload/config/CommonData.json");
    EXPECT_EQ(s.baseDataUrl, "http://127.0.0.1:8080/gamedownload/config/BaseData.json");
    EXPECT_EQ(s.wordUrl, "http://127.0.0.1:8080/gamedownload/marlow/GetChallenge.php");
    // Only checked for being there; the test does not fix which address is probed.
    EXPECT_FALSE(s.connectivityProbeUrl.empty());
    // In turn: a scheme other than http or https, no scheme, no host, and a space in the host.
    for (const char* bad : {"ftp://x.test", "127.0.0.1:8080", "http://", "http://a b"}) {
        SCOPED_TRACE(bad);
        // A separate object, not the shared one. A refused address must leave it as it was, with
        // nothing half filled in.
        ServiceSettings t;
        EXPECT_FALSE(t.PointAtServer(bad));
        EXPECT_TRUE(t.server.empty());
        EXPECT_TRUE(t.baseDataUrl.empty());
    }
}

// The connectivity probe is empty here as well, while the test above has it set once a server is
// given.
TEST(ServerSettings, WithoutAServerNothingIsAskedOfTheNetwork) {
    ServerSet none("");
    const ServiceSettings& s = ServiceSettings::Shared();
    EXPECT_TRUE(s.connectivityProbeUrl.empty());
    EXPECT_TRUE(s.baseDataUrl.empty());
    EXPECT_TRUE(s.serverTimeUrl.empty());
}

// A record has exactly five parts split by ";": two leading ones, the word, the kind of reward,
// and a "min,max" pair. Either the whole record is accepted or there is no value.
TEST(GameServerReplies, WordRecords) {
    struct Case {
        const char* reply;
        bool accepted;
    };
    // Spaces and line ends round the reply are trimmed, and either letter case will do. Refused
    // are a part too few or too many, a digit in the word, a word of 13 letters, an unknown kind,
    // a pair with the larger number first (100,50), a pair that is not numeric, and an amount as
    // large as 99999999.
    for (const Case& c : {Case{"1;2;DASH;Coins;50,100", true}, Case{" 1;2;run;wings;1,2\r\n", true}, Case{"null", false}, Case{"", false},
                          Case{"1;DASH;coins;50,100", false}, Case{"1;2;DASH;coins;50,100;x", false}, Case{"1;2;DA5H;coins;50,100", false},
                          Case{"1;2;DASH;gems;50,100", false}, Case{"1;2;DASH;coins;100,50", false}, Case{"1;2;DASH;coins;5,99999999", false},
                          Case{"1;2;DASH;coins;a,b", false}, Case{"1;2;ABCDEFGHIJKLM;coins;1,2", false}}) {
        SCOPED_TRACE(c.reply);
        auto r = GameServerReplies::ParseWord(c.reply);
        EXPECT_EQ(r.has_value(), c.accepted);
    }
    auto r = GameServerReplies::ParseWord("1;2;DASH;Coins;50,100");
    // The reply said "Coins"; the kind comes back in lower case, so callers compare against one
    // spelling.
    EXPECT_EQ(r->rewardKind, "coins");
    EXPECT_EQ(r->rewardMin, 50);
    EXPECT_EQ(r->rewardMax, 100);
}

TEST(GameServerReplies, ItemMissionRecords) {
    struct Case {
        const char* reply;
        bool accepted;
    };
    constexpr int kItems = 7;
    // Six parts are needed. With kItems at 7 the third may be 6 but not 7 or -1. The fourth may be
    // 1 but not 0, and the fifth 4 but not 5. When the fifth is 4 the last part has a tight limit:
    // 7 passes and 8 does not, though 500 passes when the fifth is 0. "3x" fails because the whole
    // part must be a number.
    for (const Case& c : {Case{"a;b;3;10;0;500", true}, Case{"a;b;6;1;4;7", true}, Case{"a;b;3;10;0", false}, Case{"a;b;3;10;0;500;x", false},
                          Case{"a;b;7;10;0;500", false}, Case{"a;b;-1;10;0;500", false}, Case{"a;b;3;0;0;500", false},
                          Case{"a;b;3;10;5;500", false}, Case{"a;b;3;10;4;8", false}, Case{"a;b;3;10;1;1000000", false},
                          Case{"a;b;3x;10;0;500", false}, Case{"null", false}}) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(GameServerReplies::ParseItemMission(c.reply, kItems).has_value(), c.accepted);
    }
}

TEST(GameServerReplies, RivalListsStopAtTheFirstBrokenLine) {
    // The empty line after Ann is skipped. Low has 10, under the 100 passed in, and is not listed.
    // Cid's score is no number, which ends the reading, so Dee is missing although 700 would be
    // enough.
    auto rivals = GameServerReplies::ParseRivals("Ann;https://a.test/a.png;900\n\nBob;javascript:x;800\nLow;Null;10\nCid;Null;x\nDee;Null;700\n", 100);
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(rivals.size(), 2u);
    EXPECT_EQ(rivals[0].avatar, "https://a.test/a.png");
    // An avatar that is not a web address is shown as none.
    EXPECT_EQ(rivals[1].avatar, "Null");
    EXPECT_TRUE(GameServerReplies::ParseRivals("null", 0).empty());
    std::string many;
    // Fifty good lines with scores from 1000 down to 951, all above the 0 passed in, so only
    // kMaxRivals can shorten the list.
    for (int i = 0; i < 50; ++i) many += "P" + std::to_string(i) + ";Null;" + std::to_string(1000 - i) + "\n";
    EXPECT_EQ(GameServerReplies::ParseRivals(many, 0).size(), static_cast<size_t>(GameServerReplies::kMaxRivals));
}
