/*
 * Builds a ServiceSettings from a JSON file by laying each valid key over its built-in value, and
 * keeps one shared copy for the process. Load reads the file and FromText does the rest; when
 * either fails, FromText runs on an empty object, so the built-in settings still go through the
 * server step. The order inside FromText matters: single addresses and server paths are read
 * first, then PointAtServer derives the final addresses from them. A server override takes effect
 * at the next load and leaves settings already loaded as they are.
 */
#include "services/ServiceSettings.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "services/OutsideText.h"

namespace {

// A static inside a function is made on first use, so it works no matter in which order the
// program's other statics are set up.
std::unique_ptr<ServiceSettings>& SharedSlot() {
    static std::unique_ptr<ServiceSettings> shared;
    return shared;
}

// Kept outside ServiceSettings so that the override survives ResetShared and a fresh LoadShared.
std::string& OverrideSlot() {
    static std::string base;
    return base;
}

using json = nlohmann::json;

// An empty text is a valid value and replaces the built-in one; only a missing key or a wrong type
// keeps it.
void ReadString(const json& j, const char* key, std::string& out, const std::string& source) {
    if (!j.contains(key)) return;
    if (j[key].is_string())
        out = j[key].get<std::string>();
    else
        LOGW("Settings") << source << ": \"" << key << "\" should be a text; keeping the built-in value";
}

void ReadBool(const json& j, const char* key, bool& out, const std::string& source) {
    if (!j.contains(key)) return;
    if (j[key].is_boolean())
        out = j[key].get<bool>();
    else
        LOGW("Settings") << source << ": \"" << key << "\" should be true or false; keeping the built-in value";
}

// All or nothing: one entry that is not a text keeps the whole built-in list, while an empty array
// replaces it.
void ReadStringList(const json& j, const char* key, std::vector<std::string>& out, const std::string& source) {
    if (!j.contains(key)) return;
    std::vector<std::string> read;
    bool good = j[key].is_array();
    if (good)
        for (const json& t : j[key]) {
            if (!t.is_string()) {
                good = false;
                break;
            }
            read.push_back(t.get<std::string>());
        }
    if (good)
        out = std::move(read);
    else
        LOGW("Settings") << source << ": \"" << key << "\" should be a list of texts; keeping the built-in list";
}

} // namespace

// Loads on first use and hands out a reference to the shared object. LoadShared and ResetShared
// destroy that object, so the reference must not be held across either of them.
ServiceSettings& ServiceSettings::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        engine::World* w = engine::World::Current();
        // The default folder is used both when there is no current world and when the world has no
        // content folder set.
        std::string dir = w && !w->services().contentDir.empty() ? w->services().contentDir : engine::Paths::DefaultContentDir();
        slot = std::make_unique<ServiceSettings>(Load(dir + "/settings.json"));
    }
    return *slot;
}

// Reads the file again even when settings are already loaded; Shared would return those as they
// are.
ServiceSettings& ServiceSettings::LoadShared(const std::string& contentDir) {
    SharedSlot() = std::make_unique<ServiceSettings>(Load(contentDir + "/settings.json"));
    return *SharedSlot();
}

void ServiceSettings::ResetShared() { SharedSlot().reset(); }

ServiceSettings ServiceSettings::Load(const std::string& path) {
    std::string text;
    if (engine::Files::Read(path, engine::Files::kContentLimit, text, "Settings") != engine::Files::ReadStatus::Ok) {
        LOGW("Settings") << "no settings file at " << path << "; using the built-in settings";
        return FromText("{}", path);
    }
    return FromText(text, path);
}

ServiceSettings ServiceSettings::FromText(const std::string& text, const std::string& sourceName) {
    ServiceSettings s;
    json j;
    try {
        // The third argument makes a parse error throw, which gives the log its message; the
        // fourth lets the settings file contain comments.
        j = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        // The parser's message names the line and column.
        LOGW("Settings") << sourceName << " is not readable JSON (" << e.what() << "); using the built-in settings";
        // This goes only one level deep, because "{}" parses as an object and cannot come back
        // here.
        return FromText("{}", sourceName);
    }
    if (!j.is_object()) {
        LOGW("Settings") << sourceName << " should hold one JSON object; using the built-in settings";
        return FromText("{}", sourceName);
    }
    ReadString(j, "productName", s.productName, sourceName);
    ReadString(j, "applicationIdentifier", s.applicationIdentifier, sourceName);
    ReadString(j, "applicationVersion", s.applicationVersion, sourceName);
    ReadBool(j, "isPotraitGame", s.isPotraitGame, sourceName);
    ReadString(j, "nextScene", s.nextScene, sourceName);
    ReadString(j, "connectivityProbeUrl", s.connectivityProbeUrl, sourceName);
    ReadString(j, "serverTimeUrl", s.serverTimeUrl, sourceName);
    ReadString(j, "trackServer", s.trackServer, sourceName);
    ReadString(j, "commonDataUrl", s.commonDataUrl, sourceName);
    ReadString(j, "baseDataUrl", s.baseDataUrl, sourceName);
    ReadString(j, "wordUrl", s.wordUrl, sourceName);
    ReadString(j, "itemMissionUrl", s.itemMissionUrl, sourceName);
    ReadString(j, "scorePostUrl", s.scorePostUrl, sourceName);
    ReadString(j, "scoreListUrl", s.scoreListUrl, sourceName);
    ReadString(j, "commonDataFile", s.commonDataFile, sourceName);
    ReadString(j, "baseDataFile", s.baseDataFile, sourceName);
    ReadString(j, "storeWebHost", s.storeWebHost, sourceName);
    ReadString(j, "privacyPolicyUrl", s.privacyPolicyUrl, sourceName);

    if (j.contains("notificationTexts")) {
        const json& texts = j["notificationTexts"];
        std::vector<std::string> read;
        bool good = texts.is_array();
        if (good)
            for (const json& t : texts) {
                // Stricter than ReadStringList: an empty text also refuses the list here, while
                // installedApps accepts one.
                if (!t.is_string() || t.get<std::string>().empty()) {
                    good = false;
                    break;
                }
                read.push_back(t.get<std::string>());
            }
        if (good)
            s.notificationTexts = std::move(read);
        else
            LOGW("Settings") << sourceName << ": \"notificationTexts\" should be a list of non-empty texts; keeping the built-in texts";
    }

    ReadStringList(j, "installedApps", s.installedApps, sourceName);
    if (j.contains("serverPaths")) {
        const json& p = j["serverPaths"];
        if (!p.is_object()) {
            LOGW("Settings") << sourceName << ": \"serverPaths\" should be an object of paths; keeping the built-in paths";
        } else {
            auto path = [&](const char* key, std::string& out) {
                if (!p.contains(key)) return;
                // Searching backwards from position 0 can match only at the first character, so
                // this is a "starts with" test: "/time" passes, "time" and an empty text do not.
                // PointAtServer joins address and path without adding a slash, so it depends on
                // this.
                if (p[key].is_string() && p[key].get<std::string>().rfind('/', 0) == 0)
                    out = p[key].get<std::string>();
                else
                    LOGW("Settings") << sourceName << ": serverPaths \"" << key << "\" should be a path starting with '/'; keeping the built-in one";
            };
            path("probe", s.serverPaths.probe);
            path("time", s.serverPaths.time);
            path("commonData", s.serverPaths.commonData);
            path("baseData", s.serverPaths.baseData);
            path("word", s.serverPaths.word);
            path("itemMission", s.serverPaths.itemMission);
            path("scorePost", s.serverPaths.scorePost);
            path("scoreList", s.serverPaths.scoreList);
        }
    }
    ReadString(j, "server", s.server, sourceName);
    // The override wins over the file's server whenever it is not empty.
    std::string base = OverrideSlot().empty() ? s.server : OverrideSlot();
    // Cleared so that the field holds an address only if PointAtServer accepts it; a refused one
    // leaves it empty, which reads as having no server.
    s.server.clear();
    // Overwrites the single addresses read above, such as wordUrl and baseDataUrl. With no server,
    // or a refused one, they stand as they were read.
    if (!base.empty()) s.PointAtServer(base);

    if (j.contains("sdk")) {
        const json& sdk = j["sdk"];
        if (!sdk.is_object()) {
            LOGW("Settings") << sourceName << ": \"sdk\" should be an object of SDK sections; no SDK identifiers set";
        } else {
            for (auto& [name, section] : sdk.items()) {
                if (!section.is_object()) {
                    LOGW("Settings") << sourceName << ": sdk \"" << name << "\" should be an object; left out";
                    continue;
                }
                for (auto& [key, value] : section.items()) {
                    // Values are kept as text, so a boolean becomes "true" or "false"; a number is
                    // logged and left out. A section appears in the map only once it has a usable
                    // entry.
                    if (value.is_string())
                        s.sdk[name][key] = value.get<std::string>();
                    else if (value.is_boolean())
                        s.sdk[name][key] = value.get<bool>() ? "true" : "false";
                    else
                        LOGW("Settings") << sourceName << ": sdk \"" << name << "\" entry \"" << key << "\" should be a text; left out";
                }
            }
        }
    }
    return s;
}

// A missing section, a missing key and an entry set to an empty text all give the same empty
// result.
std::string ServiceSettings::Sdk(const std::string& sdkName, const std::string& key) const {
    auto section = sdk.find(sdkName);
    if (section == sdk.end()) return {};
    auto it = section->second.find(key);
    return it == section->second.end() ? std::string() : it->second;
}

// Slashes at the end of the host are trimmed so the joined link does not get a double one; the
// identifier is appended as it stands, without escaping.
std::string ServiceSettings::StoreWebLink() const {
    std::string host = storeWebHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/store/apps/details?id=" + applicationIdentifier;
}

void ServiceSettings::SetServerOverride(std::string base) { OverrideSlot() = std::move(base); }

const std::string& ServiceSettings::ServerOverride() { return OverrideSlot(); }

// Derives every service address from one base. Trailing slashes are removed before the check, so a
// base ending in "//" joined with "/probe" still has a single slash between them. If the base is
// refused, nothing has been changed and the earlier addresses stay.
bool ServiceSettings::PointAtServer(const std::string& base) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    if (!outside::IsWebAddress(b)) {
        LOGW("Settings") << "the server address should be an http or https address; playing offline";
        return false;
    }
    server = b;
    // The paths are used as they are at this moment; changing serverPaths later has no effect on
    // the addresses until this is called again.
    const ServerPaths& p = serverPaths;
    connectivityProbeUrl = b + p.probe;
    serverTimeUrl = b + p.time;
    // Gets the bare address, as there is no entry for it among the server paths.
    trackServer = b;
    commonDataUrl = b + p.commonData;
    baseDataUrl = b + p.baseData;
    wordUrl = b + p.word;
    itemMissionUrl = b + p.itemMission;
    scorePostUrl = b + p.scorePost;
    scoreListUrl = b + p.scoreList;
    return true;
}
