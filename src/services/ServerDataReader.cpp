/*
 * Turns JSON text into CommonData and BaseData objects that start from their defaults, overwriting
 * only the fields whose values pass a check. ObjectOf accepts or refuses a body as a whole; after
 * that, a bad key costs no more than its own field. Fields pairs one JSON object with a dotted
 * name for the log, and In steps down into nested objects, which lets the two Parse functions read
 * as plain lists of keys and destinations. Fields does not own the JSON it reads, so the value
 * returned by ObjectOf has to outlive every Fields made from it.
 */
#include "services/ServerDataReader.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "services/OutsideText.h"
#include "services/ServiceSettings.h"

namespace {

using json = nlohmann::json;

// Reads one document's keys into their fields, logging each unusable one under the
// document's name. Missing keys are left alone.
class Fields {
public:
    Fields(const json& object, std::string source) : j_(object), source_(std::move(source)) {}

    // Gives a reader for a nested object. A missing key and a value of the wrong type both yield a
    // reader over an empty object, so the reads that follow find nothing and leave their defaults;
    // only the wrong type is logged. The name grows with each step: a bad AdToAdDelay is reported
    // as "BaseData.AdsDelay.AdToAdDelay".
    Fields In(const char* key) const {
        std::string where = source_ + "." + key;
        if (j_.contains(key)) {
            if (j_[key].is_object()) return Fields(j_[key], where);
            Bad(key, "an object");
        }
        // Static because the returned Fields keeps a reference to it after this call has ended.
        static const json empty = json::object();
        return Fields(empty, where);
    }

    // Strict about the type: 1 or "true" is refused, not converted.
    void Bool(const char* key, bool& out) const {
        if (!Has(key)) return;
        if (j_[key].is_boolean())
            out = j_[key].get<bool>();
        else
            Bad(key, "true or false");
    }
    // Both limits are included, and the value is compared as a 64-bit integer before the cast, so
    // a huge number is refused instead of wrapping into range. A number written as 5.0 is a
    // floating-point value to the JSON library and is refused as well.
    void Int(const char* key, int& out, int lo = -1000000, int hi = 1000000) const {
        if (!Has(key)) return;
        const json& v = j_[key];
        if (v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi)
            out = static_cast<int>(v.get<int64_t>());
        else
            Bad(key, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    // Seconds of pacing: a number from 0 to a day.
    void Seconds(const char* key, float& out) const {
        if (!Has(key)) return;
        const json& v = j_[key];
        // Whole and fractional numbers both pass, as do the two ends: 0, 2.5 and 86400 are taken,
        // while -1 and 86401 keep the default.
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 86400)
            out = static_cast<float>(v.get<double>());
        else
            Bad(key, "a number of seconds from 0 to 86400");
    }
    void Text(const char* key, std::string& out) const {
        if (!Has(key)) return;
        const json& v = j_[key];
        // The type test has to come first, because get_ref throws when the value is not a string.
        if (v.is_string() && outside::IsPlainText(v.get_ref<const std::string&>()))
            out = v.get<std::string>();
        else
            Bad(key, "a text of at most " + std::to_string(outside::kMaxText) + " printable characters");
    }
    // An empty text is stored, so the server can switch off a default identifier by sending "".
    void Identifier(const char* key, std::string& out) const {
        if (!Has(key)) return;
        const json& v = j_[key];
        // An empty text is a feature left unset, not a fault.
        if (v.is_string() && (v.get_ref<const std::string&>().empty() || outside::IsStoreIdentifier(v.get_ref<const std::string&>())))
            out = v.get<std::string>();
        else
            Bad(key, "a store identifier (letters, digits, '_' and '.')");
    }
    // Has three outcomes: an empty text clears the default, a usable address or server path is
    // stored in its resolved form, and anything else is logged and leaves the field alone.
    void Link(const char* key, std::string& out) const {
        if (!Has(key)) return;
        const json& v = j_[key];
        if (v.is_string() && v.get_ref<const std::string&>().empty()) {
            out.clear();
            return;
        }
        // A value that is not a string becomes an empty text here, the same result ResolveLink
        // gives for a refused link, so one test below covers both.
        std::string resolved = v.is_string() ? ServerDataReader::ResolveLink(v.get<std::string>()) : std::string();
        if (!resolved.empty())
            out = resolved;
        else
            Bad(key, "an http or https address");
    }
    // Each entry must pass the identifier check by itself; the exception Identifier makes for an
    // empty text does not apply inside a list.
    void Identifiers(const char* key, std::vector<std::string>& out) const {
        List(key, out, "a list of store identifiers", [](const json& e, std::string& to) {
            if (!e.is_string() || !outside::IsStoreIdentifier(e.get_ref<const std::string&>())) return false;
            to = e.get<std::string>();
            return true;
        });
    }
    void Ints(const char* key, std::vector<int>& out) const {
        List(key, out, "a list of whole numbers", [](const json& e, int& to) {
            if (!e.is_number_integer() || e.get<int64_t>() < -1000000 || e.get<int64_t>() > 1000000) return false;
            to = static_cast<int>(e.get<int64_t>());
            return true;
        });
    }
    // Network lists travel as the ADS integers.
    void Networks(const char* key, std::vector<ADS>& out) const {
        List(key, out, "a list of advert networks (0 to 9)", [](const json& e, ADS& to) {
            // The check takes its upper end from NEWREQUEST, while the range in the log text above
            // is written by hand. A change to the enumeration has to be carried into both.
            if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > static_cast<int>(ADS::NEWREQUEST)) return false;
            to = static_cast<ADS>(e.get<int64_t>());
            return true;
        });
    }
    // Borrows the range check of Int by way of an integer copy. A refused value leaves the copy as
    // it was, and so the field too. Values above BACKUP_ROTATIONAL are refused, so an enumerator
    // added after it needs a new upper limit here.
    void ShowingType(const char* key, ADSHOWINGTYPE& out) const {
        int v = static_cast<int>(out);
        int before = v;
        Int(key, v, 0, static_cast<int>(ADSHOWINGTYPE::BACKUP_ROTATIONAL));
        if (v != before) out = static_cast<ADSHOWINGTYPE>(v);
    }

private:
    bool Has(const char* key) const { return j_.contains(key); }
    void Bad(const char* key, const std::string& wanted) const {
        LOGW("Config") << source_ << "." << key << " should be " << wanted << "; keeping the default";
    }
    // A whole list or none: one bad entry keeps the default list, so a half-read network
    // order never reaches the advert rotation.
    template <typename T, typename Read> void List(const char* key, std::vector<T>& out, const char* wanted, Read read) const {
        if (!Has(key)) return;
        const json& v = j_[key];
        // Entries collect here and reach the field only after the last one has passed. For Ints,
        // [3, 5, "x"] keeps the default list, while [] is a good list and empties the field.
        std::vector<T> got;
        // The length is checked before the loop, so an over-long list is turned down without
        // reading its entries.
        bool good = v.is_array() && v.size() <= outside::kMaxListEntries;
        if (good)
            for (const json& e : v) {
                T item{};
                if (!read(e, item)) {
                    good = false;
                    break;
                }
                got.push_back(std::move(item));
            }
        if (good)
            out = std::move(got);
        else
            Bad(key, std::string(wanted) + " of at most " + std::to_string(outside::kMaxListEntries) + " entries");
    }

    // A reference into the JSON held by the Parse function, or to the static empty object in In; a
    // Fields must not be built on a temporary.
    const json& j_;
    std::string source_;
};

// The document's one object, or null (logged) for anything else.
std::optional<json> ObjectOf(std::string_view text, const std::string& source) {
    // Packaged copies pass through here as well; this is where one that was read a byte past the
    // cap is refused.
    if (text.size() > outside::kMaxConfigReply) {
        LOGW("Config") << source << " is larger than " << outside::kMaxConfigReply << " bytes; not read";
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        LOGW("Config") << source << " is not JSON; not read";
        return std::nullopt;
    }
    if (!j.is_object()) {
        LOGW("Config") << source << " should hold one JSON object, not " << j.type_name() << "; not read";
        return std::nullopt;
    }
    return j;
}

} // namespace

// A complete address is returned unchanged. Otherwise the link must be a path with one leading
// slash, which is appended to the server address and checked again as a whole. A lone "/" is too
// short, and "//name/a.png" is refused because in a web address two leading slashes introduce a
// host, not a path. Without a server in the settings, paths give an empty result and Link keeps
// the default.
std::string ServerDataReader::ResolveLink(const std::string& link) {
    if (outside::IsWebAddress(link)) return link;
    const std::string& server = ServiceSettings::Shared().server;
    if (!server.empty() && link.size() > 1 && link[0] == '/' && link[1] != '/' && outside::IsWebAddress(server + link)) return server + link;
    return {};
}

// Null comes back only when ObjectOf refuses the text; a document with nothing but bad fields is
// still returned, filled with defaults.
std::unique_ptr<CommonData> ServerDataReader::ParseCommonData(std::string_view text, const std::string& source) {
    std::optional<json> j = ObjectOf(text, source);
    if (!j) return nullptr;
    auto doc = std::make_unique<CommonData>();
    Fields f(*j, source);
    Fields menuAd = f.In("MenuAd");
    menuAd.Identifiers("excludeMenuAds", doc->MenuAd.excludeMenuAds);
    // Taken from menuAd, not from the root, since the object is nested. If MenuAd itself is
    // missing, this step also ends in an empty reader.
    Fields corvel = menuAd.In("CorvelAd");
    corvel.Link("Landscape_Link", doc->MenuAd.CorvelAd.Landscape_Link);
    corvel.Link("Portrait_Link", doc->MenuAd.CorvelAd.Portrait_Link);
    corvel.Identifier("PackageName", doc->MenuAd.CorvelAd.PackageName);
    Fields exitPage = f.In("ExitPage");
    exitPage.Link("Landscape_Link", doc->ExitPage.Landscape_Link);
    exitPage.Link("Portrait_Link", doc->ExitPage.Portrait_Link);
    // A publisher name or a store identifier: the same characters either way.
    f.Identifier("MoreGames", doc->MoreGames);
    Fields mini = f.In("MiniMoreGames");
    mini.Bool("isEnabled", doc->MiniMoreGames.isEnabled);
    mini.Link("folderLocation", doc->MiniMoreGames.folderLocation);
    mini.Identifiers("miniGamesPkg", doc->MiniMoreGames.miniGamesPkg);
    mini.Int("version", doc->MiniMoreGames.version);
    return doc;
}

std::unique_ptr<BaseData> ServerDataReader::ParseBaseData(std::string_view text, const std::string& source) {
    std::optional<json> j = ObjectOf(text, source);
    if (!j) return nullptr;
    auto doc = std::make_unique<BaseData>();
    Fields f(*j, source);
    f.ShowingType("InterstitialAdsShowingType", doc->InterstitialAdsShowingType);
    f.ShowingType("RewardedAdsShowingType", doc->RewardedAdsShowingType);
    // The two counts share the cap that applies to list lengths, and 0 is allowed.
    f.Int("BackupRotationalInterstitialAdsCount", doc->BackupRotationalInterstitialAdsCount, 0, static_cast<int>(outside::kMaxListEntries));
    f.Int("BackupRotationalRewardedAdsCount", doc->BackupRotationalRewardedAdsCount, 0, static_cast<int>(outside::kMaxListEntries));
    // For the four network lists a missing key keeps the default order, but an empty array
    // replaces it with no networks.
    f.Networks("MenuAds", doc->MenuAds);
    f.Networks("VideoAds", doc->VideoAds);
    f.Networks("RewardVideoAds", doc->RewardVideoAds);
    f.Networks("InterstitialAds", doc->InterstitialAds);
    Fields share = f.In("Share");
    share.Link("FacebookShare", doc->Share.FacebookShare);
    share.Link("WhatsAppShare", doc->Share.WhatsAppShare);
    share.Link("TwitterShare", doc->Share.TwitterShare);
    Fields rate = f.In("RatePopUp");
    rate.Bool("isEnabled", doc->RatePopUp.isEnabled);
    rate.Ints("levelNumbers", doc->RatePopUp.levelNumbers);
    rate.Text("message", doc->RatePopUp.message);
    rate.Int("Coins", doc->RatePopUp.Coins);
    rate.Bool("isNotNowButton", doc->RatePopUp.isNotNowButton);
    Fields sharePopUp = f.In("SharePopUp");
    sharePopUp.Ints("levelNumbers", doc->SharePopUp.levelNumbers);
    sharePopUp.Text("message", doc->SharePopUp.message);
    sharePopUp.Int("Coins", doc->SharePopUp.Coins);
    Fields delay = f.In("AdsDelay");
    delay.Seconds("AdToAdDelay", doc->AdsDelay.AdToAdDelay);
    delay.Seconds("LevelCompletedDelay", doc->AdsDelay.LevelCompletedDelay);
    delay.Seconds("LevelFailedDelay", doc->AdsDelay.LevelFailedDelay);
    f.Bool("isBannerAdAvailable", doc->isBannerAdAvailable);
    f.Bool("isMiniBannerAdAvailable", doc->isMiniBannerAdAvailable);
    f.Bool("isAdaptiveBannerAdAvailable", doc->isAdaptiveBannerAdAvailable);
    Fields version = f.In("version");
    version.Text("armv7", doc->version.armv7);
    version.Text("x86", doc->version.x86);
    f.Bool("isalterAds", doc->isalterAds);
    Fields exitGame = f.In("ExitGame");
    exitGame.Link("gameLink", doc->ExitGame.gameLink);
    exitGame.Link("gameLink2", doc->ExitGame.gameLink2);
    exitGame.Link("gameLink3", doc->ExitGame.gameLink3);
    exitGame.Identifier("gamePackage", doc->ExitGame.gamePackage);
    exitGame.Identifier("gamePackage2", doc->ExitGame.gamePackage2);
    exitGame.Identifier("gamePackage3", doc->ExitGame.gamePackage3);
    f.Int("exitPageAdType", doc->exitPageAdType);
    Fields iap = f.In("GameIAPPopups");
    iap.Bool("Get1000CoinsFree", doc->GameIAPPopups.Get1000CoinsFree);
    iap.Bool("Get1DiamondFree", doc->GameIAPPopups.Get1DiamondFree);
    // One character a weekday from Sunday, '1' for an event day.
    std::string days;
    // Read into a local first, because Text checks only for plain text of limited length; the
    // field must not change before the stricter test below.
    f.Text("EventDays", days);
    // "1000001" passes and marks Sunday and Saturday; "100000" has six characters, so it is logged
    // and dropped. An empty local is passed over in silence: the key was missing, held an empty
    // text, or was already logged by Text.
    if (days.size() == 7 && days.find_first_not_of("01") == std::string::npos)
        doc->EventDays = days;
    else if (!days.empty())
        LOGW("Config") << source << ".EventDays should be seven characters of 0 and 1; keeping the default";
    return doc;
}
