/*
 * Sets up the simulated advert networks and decides how each behaves. A known script name gives
 * one personality to all of them and the content file is not read; otherwise the file is parsed
 * into a map by network name, and a network missing from it gets the default personality. The
 * finished networks are handed to the service seams, together with a flag telling whether a script
 * is in force.
 */
#include "app/desktop/DesktopAdvertSeams.h"

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopAdverts.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using json = nlohmann::json;

// Works on a local personality and copies it at the end, so an unknown script leaves `out` as it
// was.
bool ScriptedAdPersonality(const std::string& script, AdPersonality& out) {
    AdPersonality p;
    p.loadSeconds = 0;
    p.advertSeconds = 0;
    if (script == "complete") {
        p.fillRate = 1;
    } else if (script == "close") {
        // Still running when it closes itself, so the view ends early.
        p.fillRate = 1;
        // The advert would last 5 s but closes at 0 s, so it ends before its full length.
        p.advertSeconds = 5;
        p.autoCloseSeconds = 0;
        p.view = AdPersonality::View::Close;
    } else if (script == "fail") {
        p.fillRate = 1;
        p.view = AdPersonality::View::Fail;
    } else if (script == "none") {
        p.fillRate = 0;
    } else {
        return false;
    }
    out = p;
    return true;
}

std::map<std::string, AdPersonality> ReadAdPersonalities(const std::string& text, const std::string& sourceName) {
    std::map<std::string, AdPersonality> out;
    // The arguments mean no callback, no exceptions and comments allowed, so broken text gives a
    // discarded value to test instead of a throw.
    json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("networks") || !doc["networks"].is_object()) {
        LOGW("Ads") << sourceName << ": not an object with \"networks\"; the built-in advert personalities are used";
        return out;
    }
    for (auto& [name, entry] : doc["networks"].items()) {
        if (!entry.is_object()) {
            LOGW("Ads") << sourceName << ": networks." << name << " is not an object; ignored";
            continue;
        }
        AdPersonality p;
        // A missing, non-numeric or out-of-range value leaves the field at its default: a fillRate
        // of 1.5 is outside 0 to 1 and is ignored with a warning.
        auto number = [&](const char* key, float& field, float lo, float hi) {
            if (!entry.contains(key)) return;
            const json& v = entry[key];
            if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
                LOGW("Ads") << sourceName << ": networks." << name << "." << key << " wants a number from " << lo << " to " << hi
                            << "; keeping " << field;
                return;
            }
            field = v.get<float>();
        };
        number("fillRate", p.fillRate, 0, 1);
        number("loadSeconds", p.loadSeconds, 0, 600);
        number("advertSeconds", p.advertSeconds, 0, 600);
        // Has to follow the numbers, because "close" derives its closing time from advertSeconds:
        // an advert of 10 s closes at 5 s.
        if (entry.contains("view")) {
            std::string v = entry["view"].is_string() ? entry["view"].get<std::string>() : "";
            if (v == "complete")
                p.view = AdPersonality::View::Complete;
            else if (v == "close")
                p.view = AdPersonality::View::Close, p.autoCloseSeconds = p.advertSeconds / 2;
            else if (v == "fail")
                p.view = AdPersonality::View::Fail;
            else
                LOGW("Ads") << sourceName << ": networks." << name << ".view wants complete, close or fail; keeping complete";
        }
        out[name] = p;
    }
    return out;
}

void AddDesktopAdverts(engine::World& world, ServiceSeams& seams, const std::string& script) {
    std::map<std::string, AdPersonality> byName;
    AdPersonality scripted;
    // An unknown script is not fatal; it is logged and the run continues as if none had been
    // given.
    bool isScripted = !script.empty() && ScriptedAdPersonality(script, scripted);
    if (!script.empty() && !isScripted) LOGW("Ads") << "unknown advert script '" << script << "'; the networks behave as configured";
    if (!isScripted) {
        std::string path = world.services().contentDir + "/desktop_ads.json", text;
        if (engine::Files::Read(path, engine::Files::kContentLimit, text, "Ads") == engine::Files::ReadStatus::Ok) byName = ReadAdPersonalities(text, path);
    }
    DesktopAdverts* host = DesktopAdverts::Of(world);
    const ADS networks[] = {ADS::LUMO, ADS::ADMOB, ADS::VUNGLE, ADS::IRONSOURCE, ADS::FACEBOOK};
    for (ADS id : networks) {
        std::string name = AdsName(id);
        AdPersonality p = isScripted ? scripted : (byName.count(name) ? byName[name] : AdPersonality{});
        // The multiplication wraps in 32 bits by design of unsigned arithmetic. The constant is
        // odd, so different ids give different values, and adding 1 keeps an id of 0 from giving
        // 0.
        seams.adNetworks.emplace_back(id, std::make_unique<SimulatedAdNetwork>(name, p, host, 0x9e3779b9u * (static_cast<uint32_t>(id) + 1)));
    }
    seams.advertsWithoutNetwork = isScripted;
}
