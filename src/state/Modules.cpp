/*
 * Helpers around the registry's static values: counts of finished goals, parsing of codes and
 * numbers, item durations, layers and layout arithmetic. They prefer a fallback to a failure:
 * without a snapshot record the counts are 0, and unknown codes or names map to a default. The
 * footer and sensitivity helpers keep the calculation apart from the step that reads or applies
 * live state, so it can be called on its own.
 */
#include "state/Modules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/core/FixedCountdown.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/LayerMask.h"
#include "run/characters/CharacterTable.h"
#include "state/GameDataHandler.h"

namespace {

int CountEqual(const std::vector<int>& values, int wanted) {
    return static_cast<int>(std::count(values.begin(), values.end(), wanted));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

bool Modules::IsMissionsCompleted() { return MissionsCompletedCount() > 0; }

int Modules::MissionsCompletedCount() {
    const GameData* d = GameDataHandler::Current();
    // A mission counts at status 1 exactly, while a challenge needs status 2.
    return d ? CountEqual(d->MissionAchievedStatus, 1) : 0;
}

bool Modules::IsChallengesCompleted() { return ChallengesCompletedCount() > 0; }

int Modules::ChallengesCompletedCount() {
    const GameData* d = GameDataHandler::Current();
    return d ? CountEqual(d->ChallengesStatus, 2) : 0;
}

Themes Modules::Theme() {
    std::string_view codes = listCodeTerrain;
    // Only the first code decides: "B02;C01" yields "B02" and so Village. Without a ';' the whole
    // text is taken.
    std::string_view first = codes.substr(0, codes.find(';'));
    struct Rule {
        char letter;
        Themes theme;
    };
    // The order is a priority: a code holding both H and G gives WaterOnRoad.
    static constexpr Rule kRules[] = {{'C', Themes::BeachExhibition}, {'H', Themes::WaterOnRoad}, {'G', Themes::Beach},
                                      {'B', Themes::Village},         {'D', Themes::City},        {'I', Themes::Snow}};
    for (const Rule& r : kRules)
        if (first.find(r.letter) != std::string_view::npos) return r.theme;
    return Themes::BeachExhibition;
}

int Modules::IntParseFast(std::string_view text) {
    // Unsigned arithmetic makes long input wrap instead of being undefined. Digits are not
    // checked: "12a" gives 169, since 'a' - '0' is 49.
    uint32_t value = 0;
    for (char c : text) value = value * 10u + static_cast<uint32_t>(c - '0');
    return static_cast<int>(value);
}

int Modules::GetInt(std::string_view code) {
    std::string_view s = code;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so a plus is dropped by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check rejects trailing characters, so "12a" gives 0 rather than 12; 3000000000 is
    // out of range and gives 0 too.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        LOGW("Modules") << "\"" << code << "\" is not a number; using 0";
        return 0;
    }
    return value;
}

int Modules::GetIntFromString(std::string_view text) { return GetInt(text); }

std::string Modules::GetString(int id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", id);
    // The width in %03d includes the sign, so -7 would print as "-07"; this makes it "-007".
    // Widening before negating keeps the smallest int from overflowing.
    if (id < 0) std::snprintf(buf, sizeof buf, "-%03lld", -static_cast<long long>(id));
    return buf;
}

int Modules::IntChallengeBonus(std::string_view name) {
    std::string n = Lower(name);
    if (n == "coins") return 0;
    if (n == "keys") return 1;
    if (n == "hoverboards") return 2;
    if (n == "wings") return 3;
    if (n == "scorebooster") return 4;
    return 0;
}

int Modules::SecondsToTimePerFrame(float seconds) {
    engine::World* w = engine::World::Current();
    return engine::FixedCountdown::StepsFor(seconds, w ? w->time().fixedDeltaTime : engine::FixedCountdown::kDefaultStepSeconds);
}

engine::GameObject* Modules::CharacterMain(const std::string& code) {
    if (listHeroUse.empty()) return nullptr;
    const CharacterInfo* c = CharacterTable::Find(code);
    // An unknown code means model 0, and a model beyond the list falls back to entry 0.
    size_t model = c ? static_cast<size_t>(c->model) : 0;
    return model < listHeroUse.size() ? listHeroUse[model] : listHeroUse[0];
}

Modules::Vector2 Modules::GetTimeItemUse(TypeItems item) {
    Vector2 base = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (item) {
    case TypeItems::sneaker: base = timeUsePower; level = levelUpgradePower; break;
    case TypeItems::magnet: base = timeUseMagnet; level = levelUpgradeMagnet; break;
    case TypeItems::jetpack: base = timeUseRocket; level = levelUpgradeRocket; break;
    case TypeItems::xpoint: base = timeUseXPoint; level = levelUpgradeXPoint; break;
    case TypeItems::hoverbike: base = timeUseCable; level = levelUpgradeCable; break;
    default: break;
    }
    // Both values move by the same amount: base (8, 12) with 2 per level at level 3 gives (14,
    // 18).
    float add = timeAddPerLevel * static_cast<float>(level);
    return {base.x + add, base.y + add};
}

void Modules::SetLayer(GameObject* obj, int layer, bool includeChildren) {
    if (!obj) return;
    obj->layer = layer;
    if (!includeChildren) return;
    for (engine::Transform* child : obj->transform()->children()) SetLayer(child->gameObject(), layer, true);
}

void Modules::SetLayer(GameObject* obj, std::string_view layerName, bool includeChildren) {
    int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        LOGW("Modules") << "no render layer named \"" << layerName << "\"";
        return;
    }
    SetLayer(obj, layer, includeChildren);
}

void Modules::ArrangeFooterBanner(GameObject* footer) {
    std::optional<bool> allowed = adaptiveBannerAllowed ? adaptiveBannerAllowed() : std::nullopt;
    engine::World* w = engine::World::Current();
    int height = w ? static_cast<int>(w->input().ScreenSize().y) : 0;
    // An absent value means no configuration yet, and the footer then stays put; the true is only
    // a filler.
    ArrangeFooterBanner(footer, allowed.has_value(), allowed.value_or(true), height);
}

void Modules::ArrangeFooterBanner(GameObject* footer, bool configLoaded, bool bannerAllowed, int screenHeightPixels) {
    if (!footer || !configLoaded || bannerAllowed) return;
    // Integer division: 1921 pixels give -960, the same as 1920.
    footer->transform()->SetLocalPosition({0.0f, static_cast<float>(-(screenHeightPixels / 2)), 0.0f});
}

int Modules::SensitivityOffset(int sensitivity) {
    // 50 is neutral; 100 gives -10 and 0 gives 10, so a higher setting lowers the offset.
    return engine::Mathf::RoundToInt(2.0f * static_cast<float>(50 - sensitivity) / 10.0f);
}

int Modules::UpdateValueSensitivity() {
    int d = SensitivityOffset(valueSensitivity);
    if (applySwipeSensitivity) applySwipeSensitivity(d);
    return d;
}

void Modules::AddCapped(int& stock, int amount, int cap) {
    // The 64-bit sum cannot overflow before the clamp. With cap 99, 95 + 10 gives 99 and 5 - 8
    // gives 0. The cap must not be negative, as clamp needs ordered bounds.
    int64_t sum = static_cast<int64_t>(stock) + amount;
    stock = static_cast<int>(std::clamp<int64_t>(sum, 0, cap));
}
