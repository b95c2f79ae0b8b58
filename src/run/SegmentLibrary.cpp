/*
 * Turns the text of track segment designs and scene lists into checked data that the rest of the
 * program looks up by code or scene index. A design goes line by line through Tokenize into a
 * Statement, whose first word picks a parser from kStatements; CheckWhole then tests the finished
 * design as a unit. Load has to read the designs before the scene list, because scene positions
 * whose code has no loaded design are dropped. A design with an error is left out whole, while a
 * scene list loses just its bad lines and positions. Problems met while loading are logged and
 * also kept in the library's error list.
 */
#include "run/SegmentLibrary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "state/PackagedContent.h"
#include "state/TypeItems.h"

namespace fs = std::filesystem;

namespace {

// The index is the theme number, shared with kThemeLetters, so both must keep the same order and
// length. The literal 6 in ThemeOfCode, ThemeName and ThemeFromName has to change with them.
constexpr const char* kThemeNames[] = {"BeachExhibition", "WaterOnRoad", "Beach", "Village", "City", "Snow"};
// Position in the string is the theme number: 'B' stands at index 3, so a code such as B12 belongs
// to kThemeNames[3], "Village".
constexpr const char* kThemeLetters = "CHGBDI";

// The pickup kind a design names, by the kinds' own names; coins go in coin rows instead.
std::optional<TypeItems> PickupKind(const std::string& name) {
    // Walks the enumerators from key to IceCream inclusive, so it relies on these two staying the
    // ends of an unbroken run of pickup kinds. One added outside the run cannot be named in a
    // design.
    for (int i = static_cast<int>(TypeItems::key); i <= static_cast<int>(TypeItems::IceCream); ++i)
        if (name == TypeItemsName(static_cast<TypeItems>(i))) return static_cast<TypeItems>(i);
    return std::nullopt;
}

// Reads one statement: a verb, then "key value" pairs and bare flags.
class Statement {
public:
    // used_ takes its size from tokens_, not from the moved-from parameter. That works because
    // members are initialised in declaration order, so tokens_ must stay declared before used_.
    Statement(std::vector<std::string> tokens, std::string where)
        : tokens_(std::move(tokens)), where_(std::move(where)), used_(tokens_.size(), false) {}

    // Needs at least one token; ParseDesign skips blank and comment lines before it makes a
    // Statement.
    const std::string& verb() const { return tokens_[0]; }
    // Positional words right after the verb (up to the first known key).
    std::string Word(size_t index) const { return index + 1 < tokens_.size() ? tokens_[index + 1] : std::string(); }
    size_t size() const { return tokens_.size(); }
    const std::vector<std::string>& tokens() const { return tokens_; }

    bool Has(std::string_view key) const { return IndexOf(key) != npos; }
    // The token after `key`; sets an error when the key is missing and `required`.
    std::optional<std::string> Value(std::string_view key, bool required) {
        size_t i = IndexOf(key);
        // A key that ends the line has no value. If it is optional it counts as absent but stays
        // unmarked, so 'low lane 0 z 10 chance' still fails in CheckAllUsed with an unexpected
        // 'chance'.
        if (i == npos || i + 1 >= tokens_.size()) {
            if (required) Fail(std::string("'") + verb() + "' needs '" + std::string(key) + " <value>'");
            return std::nullopt;
        }
        used_[i] = used_[i + 1] = true;
        return tokens_[i + 1];
    }
    // Returns nothing both for an absent optional key and for a bad value, so callers keep their
    // default in either case. They need not tell the two apart, since a bad value has already
    // recorded an error that rejects the design.
    std::optional<float> Number(std::string_view key, bool required, float lo, float hi) {
        auto v = Value(key, required);
        if (!v) return std::nullopt;
        float f = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), f);
        // from_chars stops at the first character it cannot use, so '12abc' is caught by the end
        // pointer. It also accepts 'nan' and 'inf'; NaN would pass the range test below, as its
        // comparisons are all false.
        if (ec != std::errc() || p != v->data() + v->size() || !std::isfinite(f)) {
            Fail("'" + std::string(key) + "' is not a number: '" + *v + "'");
            return std::nullopt;
        }
        if (f < lo || f > hi) {
            // A stream prints a limit such as 0.05 in short form, where std::to_string would give
            // 0.050000.
            std::ostringstream s;
            s << "'" << key << "' " << f << " is outside " << lo << ".." << hi;
            Fail(s.str());
            return std::nullopt;
        }
        return f;
    }
    std::optional<int> Integer(std::string_view key, bool required, int lo, int hi) {
        auto v = Value(key, required);
        if (!v) return std::nullopt;
        int n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        // The end pointer check also refuses fractions: for '1.5' parsing stops at the dot.
        if (ec != std::errc() || p != v->data() + v->size()) {
            Fail("'" + std::string(key) + "' is not a whole number: '" + *v + "'");
            return std::nullopt;
        }
        if (n < lo || n > hi) {
            Fail("'" + std::string(key) + "' " + std::to_string(n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return std::nullopt;
        }
        return n;
    }
    std::optional<int> Lane(bool required = true) { return Integer("lane", required, -1, 1); }
    // A bare flag; marks it used.
    bool Flag(std::string_view word) {
        size_t i = IndexOf(word);
        if (i == npos) return false;
        used_[i] = true;
        return true;
    }
    // Marks the words after the verb as read. Parsers call it before looking up keys, where they
    // can, so that a positional word is not mistaken for a key of the same spelling.
    void UsePositional(size_t count) {
        for (size_t i = 1; i <= count && i < tokens_.size(); ++i) used_[i] = true;
    }
    // Every token must have been read; anything left is a typo worth reporting.
    void CheckAllUsed() {
        // Starts at 1 because the verb is never marked. A repeated key ends up here too: in 'z 10
        // z 20' the first pair is read and the second 'z' is reported.
        for (size_t i = 1; i < tokens_.size(); ++i)
            if (!used_[i]) {
                Fail("unexpected '" + tokens_[i] + "' in '" + verb() + "'");
                return;
            }
    }
    void Fail(const std::string& message) {
        // Keeps the first message. Parsers go on after a failure with default values, and errors
        // that merely follow from those must not hide the cause.
        if (error_.empty()) error_ = where_ + ": " + message;
    }
    const std::string& error() const { return error_; }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t IndexOf(std::string_view key) const {
        // Passes over tokens already read, so a word taken as a value or positional is not found
        // again as a key. The search is by spelling and ignores order, which lets a design write
        // its pairs in any sequence.
        for (size_t i = 1; i < tokens_.size(); ++i)
            if (!used_[i] && tokens_[i] == key) return i;
        return npos;
    }
    std::vector<std::string> tokens_;
    std::string where_;
    // One flag per token, so checking what was read stays linear in a long 'alt' line.
    std::vector<bool> used_;
    std::string error_;
};

std::vector<std::string> Tokenize(std::string_view line) {
    // A '#' starts a comment wherever it stands, even inside a word, so no token can contain one.
    size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // The test drops the empty token that trailing blanks would leave. A carriage return
        // counts as a blank, so files with Windows line ends read the same.
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// Accepts one capital letter and one to seven digits: 'C1' and 'B0123456' pass, while 'C', 'c1'
// and 'C1a' do not.
bool IsCode(std::string_view s) {
    if (s.size() < 2 || s.size() > 8 || s[0] < 'A' || s[0] > 'Z') return false;
    return std::all_of(s.begin() + 1, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Three outcomes: yes, no and not understood. Callers must test whether there is a value before
// using it, as a valid 'no' holds false.
std::optional<bool> YesNo(const std::string& s) {
    if (s == "yes" || s == "true") return true;
    if (s == "no" || s == "false") return false;
    return std::nullopt;
}

// Checks that need the whole design: extents, overlaps, ramps leading onto trains.
std::string CheckWhole(const SegmentDesign& d) {
    // Runs after the last line has been read, so 'length' may come after the entries it limits,
    // and a train after the ramp that leads to it. Returns the first problem found, or an empty
    // string when there is none. The 1e-3 margins absorb float rounding in sums such as z +
    // length.
    auto at = [&](int line) { return d.file + ":" + std::to_string(line) + ": "; };
    for (const ObstacleEntry& o : d.obstacles)
        if (o.z < 0 || o.farEnd() > d.length + 1e-3f)
            return at(o.line) + ObstacleKindName(o.kind) + " runs past the segment (0.." + std::to_string(static_cast<int>(d.length)) + ")";
    // Compares each pair once and blames the later entry, naming the line of the earlier one.
    // Ranges that merely touch are allowed: a barrier at z 10 with length 1 ends at 11, so another
    // may start at 11 in that lane but not at 10.5.
    for (size_t i = 0; i < d.obstacles.size(); ++i)
        for (size_t j = i + 1; j < d.obstacles.size(); ++j) {
            const ObstacleEntry& a = d.obstacles[i];
            const ObstacleEntry& b = d.obstacles[j];
            if (a.lane != b.lane) continue;
            // A falling object lands where it may, but never on top of another obstacle.
            if (a.z < b.farEnd() - 1e-3f && b.z < a.farEnd() - 1e-3f)
                return at(b.line) + ObstacleKindName(b.kind) + " overlaps the " + ObstacleKindName(a.kind) + " of line " + std::to_string(a.line);
        }
    for (const ObstacleEntry& r : d.obstacles) {
        if (r.kind != ObstacleKind::Ramp) continue;
        // A ramp at z 10 with length 8 ends at 18, so the train must start less than 0.5 from
        // there. The overlap test above has already refused a train starting clearly before 18,
        // which leaves a gap of up to half a unit. A moving train does not count.
        bool leads = std::any_of(d.obstacles.begin(), d.obstacles.end(), [&](const ObstacleEntry& t) {
            return t.kind == ObstacleKind::Train && t.lane == r.lane && std::fabs(t.z - r.farEnd()) < 0.5f;
        });
        if (!leads) return at(r.line) + "a ramp must lead straight onto a standing train in its lane";
    }
    for (const CoinRowEntry& c : d.coins)
        if (c.z + c.step * static_cast<float>(c.count - 1) > d.length + 1e-3f) return at(c.line) + "coin row runs past the segment";
    for (const PickupEntry& p : d.pickups)
        if (p.z > d.length) return at(p.line) + "pickup lies past the segment";
    for (const MusicZoneEntry& m : d.music)
        if (m.z > d.length) return at(m.line) + "music zone lies past the segment";
    for (const DecoEntry& x : d.decorations)
        if (x.z + x.length > d.length + 1e-3f) return at(x.line) + "decoration runs past the segment";
    return {};
}

// What a design reads into as its statements go by.
struct DesignParse {
    // Refers to the design owned by ParseDesign, so it must not outlive that call. The parsers add
    // their entries even after a failure, which does no harm because ParseDesign then discards the
    // design.
    SegmentDesign& d;
    int line = 0;
    bool haveLength = false;
};

void ParseCode(Statement& st, DesignParse& p) {
    st.UsePositional(1);
    std::string c = st.Word(0);
    if (!IsCode(c)) st.Fail("code '" + c + "' is not a capital letter followed by digits");
    else if (!p.d.code.empty()) st.Fail("second 'code' line");
    else p.d.code = c;
}

void ParseLength(Statement& st, DesignParse& p) {
    st.UsePositional(1);
    float f = 0;
    std::string w = st.Word(0);
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), f);
    if (ec != std::errc() || end != w.data() + w.size() || f < 20 || f > 300) {
        st.Fail("length must be a number from 20 to 300");
        return;
    }
    p.d.length = f;
    // Recorded apart from the value so that ParseDesign can report a missing 'length' line,
    // instead of CheckWhole measuring entries against 0.
    p.haveLength = true;
}

// "menu", "twoside" and "restart": yes or no.
void ParseSwitch(Statement& st, DesignParse& p) {
    st.UsePositional(1);
    auto v = YesNo(st.Word(0));
    if (!v) st.Fail("'" + st.verb() + "' takes yes or no");
    else if (st.verb() == "menu") p.d.supportMenu = *v;
    else if (st.verb() == "restart") p.d.restartOnResume = *v;
    else p.d.twoSide = *v;
}

void ParseAlt(Statement& st, DesignParse& p) {
    // Read first so that 'chance' and its number are marked as used; the loop below then takes
    // codes up to that word. 'alt B2 B3 chance 40' gives the alternatives B2 and B3 with
    // percentRan 40.
    auto chance = st.Integer("chance", true, 0, 100);
    std::vector<std::string>& alts = p.d.alternatives;
    for (size_t i = 1; i < st.size(); ++i) {
        const std::string& w = st.tokens()[i];
        if (w == "chance") break;
        if (!IsCode(w)) {
            st.Fail("alternative '" + w + "' is not a segment code");
            break;
        }
        alts.push_back(w);
    }
    st.UsePositional(alts.size());
    if (alts.empty()) st.Fail("'alt' names no alternative");
    if (chance) p.d.percentRan = *chance;
}

void ParseMusic(Statement& st, DesignParse& p) {
    st.UsePositional(1);
    MusicZoneEntry m;
    m.line = p.line;
    m.theme = ThemeFromName(st.Word(0));
    // A missing word reads as an empty string, which matches no theme, so it fails here as well.
    if (m.theme < 0) st.Fail("unknown theme '" + st.Word(0) + "'");
    if (auto z = st.Number("z", true, 0, 300)) m.z = *z;
    p.d.music.push_back(m);
}

// "low", "high", "train", "moving", "pillar" and "ramp".
void ParseObstacle(Statement& st, DesignParse& p) {
    ObstacleEntry o;
    o.line = p.line;
    const std::string& verb = st.verb();
    // The final case stands for 'ramp', the one verb left of the six that kStatements sends here.
    // A new obstacle verb added to the table alone would silently become a ramp.
    o.kind = verb == "low"      ? ObstacleKind::LowBarrier
           : verb == "high"     ? ObstacleKind::HighBarrier
           : verb == "train"    ? ObstacleKind::Train
           : verb == "moving"   ? ObstacleKind::MovingTrain
           : verb == "pillar"   ? ObstacleKind::Pillar
                                : ObstacleKind::Ramp;
    bool barrier = o.kind == ObstacleKind::LowBarrier || o.kind == ObstacleKind::HighBarrier;
    if (auto l = st.Lane()) o.lane = *l;
    if (auto z = st.Number("z", true, 0, 300)) o.z = *z;
    bool optionalLength = barrier || o.kind == ObstacleKind::Pillar;
    // Barriers may be 0.5 to 4 long and pillars 1.5 to 6, both optional; trains and ramps must
    // give a length from 6 to 120.
    float minLength = barrier ? 0.5f : o.kind == ObstacleKind::Pillar ? 1.5f : 6.0f;
    float maxLength = barrier ? 4.0f : o.kind == ObstacleKind::Pillar ? 6.0f : 120.0f;
    if (auto len = st.Number("length", !optionalLength, minLength, maxLength)) o.length = *len;
    else if (barrier) o.length = 1.0f;
    // 'speed' is looked up for moving trains alone, so on another obstacle it stays unread and
    // CheckAllUsed reports it.
    if (o.kind == ObstacleKind::MovingTrain) {
        if (auto s = st.Number("speed", true, 0.05f, 1.0f)) o.speed = *s;
    }
    // A length of 0 can only mean that none was read, since the smallest one accepted for a pillar
    // is 1.5.
    if (o.kind == ObstacleKind::Pillar && o.length == 0) o.length = 3.0f;
    // Must come before 'else', because the checks below compare o.chance with 100, the value it
    // keeps when no chance is given.
    if (auto c = st.Integer("chance", false, 0, 100)) o.chance = *c;
    if (auto e = st.Value("else", false)) {
        if (!barrier) st.Fail("only barriers take 'else'");
        else if (*e == "coins") o.instead = InsteadKind::Coins;
        else if (*e == "low") o.instead = InsteadKind::LowBarrier;
        else if (*e == "high") o.instead = InsteadKind::HighBarrier;
        else if (*e == "none") o.instead = InsteadKind::None;
        else st.Fail("'else' takes coins, low, high or none");
        // The replacement shows when the draw against chance fails, which cannot happen at 100.
        // 'low lane 0 z 40 chance 60 else coins' passes; without 'chance 60' it is refused.
        if (o.chance == 100) st.Fail("'else' without a chance below 100 never shows");
    } else if (o.chance < 100 && !barrier) {
        st.Fail("only barriers may have a chance to be left out");
    }
    p.d.obstacles.push_back(o);
}

// "falling snow|ice|pillar lane L z Z [length N] [trigger D]": lands at z, set off when the
// runner comes within `trigger` of it.
void ParseFalling(Statement& st, DesignParse& p) {
    st.UsePositional(1);
    ObstacleEntry o;
    o.line = p.line;
    o.kind = ObstacleKind::Falling;
    const std::string what = st.Word(0);
    if (what == "snow") o.falling = FallingKind::SnowFall;
    else if (what == "ice") o.falling = FallingKind::FallingBlockIce;
    else if (what == "pillar") o.falling = FallingKind::BreakingPillarIce;
    else st.Fail("'falling' takes snow, ice or pillar");
    if (auto l = st.Lane()) o.lane = *l;
    if (auto z = st.Number("z", true, 0, 300)) o.z = *z;
    // The default depends on the kind, so the kind has to be settled first: 1.2 for a breaking
    // pillar, 3 for snow and ice. A given length from 1 to 8 replaces it.
    o.length = o.falling == FallingKind::BreakingPillarIce ? 1.2f : 3.0f;
    if (auto len = st.Number("length", false, 1.0f, 8.0f)) o.length = *len;
    o.trigger = 60;
    if (auto t = st.Number("trigger", false, 20.0f, 120.0f)) o.trigger = *t;
    p.d.obstacles.push_back(o);
}

void ParseCoins(Statement& st, DesignParse& p) {
    CoinRowEntry c;
    c.line = p.line;
    if (auto l = st.Lane()) c.lane = *l;
    if (auto z = st.Number("z", true, 0, 300)) c.z = *z;
    if (auto n = st.Integer("count", true, 1, 60)) c.count = *n;
    if (auto s = st.Number("step", false, 1.0f, 20.0f)) c.step = *s;
    // Stops at the first height word it finds, so a row naming two, such as 'arc roof', leaves
    // 'roof' unread and is refused.
    if (st.Flag("arc")) c.height = CoinHeight::Arc;
    else if (st.Flag("roof")) c.height = CoinHeight::Roof;
    else if (st.Flag("air")) c.height = CoinHeight::Air;
    else st.Flag("ground");
    p.d.coins.push_back(c);
}

void ParsePickup(Statement& st, DesignParse& p) {
    st.UsePositional(1);
    PickupEntry e;
    e.line = p.line;
    std::string kind = st.Word(0);
    if (std::optional<TypeItems> item = PickupKind(kind)) e.typeItem = static_cast<int>(*item);
    else st.Fail("unknown pickup '" + kind + "'");
    if (auto l = st.Lane()) e.lane = *l;
    if (auto z = st.Number("z", true, 0, 300)) e.z = *z;
    if (auto c = st.Integer("chance", false, 0, 100)) e.chance = *c;
    e.air = st.Flag("air");
    p.d.pickups.push_back(e);
}

void ParseDeco(Statement& st, DesignParse& p) {
    st.UsePositional(1);
    DecoEntry x;
    x.line = p.line;
    std::string kind = st.Word(0);
    if (kind == "arch") x.kind = DecoKind::Arch;
    else if (kind == "tunnel") x.kind = DecoKind::Tunnel;
    else if (kind == "platform") x.kind = DecoKind::Platform;
    else if (kind == "water") x.kind = DecoKind::Water;
    else if (kind == "plaza") x.kind = DecoKind::Plaza;
    else st.Fail("unknown decoration '" + kind + "'");
    // Without 'side' the entry keeps 0, the same value that 'both' gives.
    if (auto s = st.Value("side", false)) {
        if (*s == "left") x.side = -1;
        else if (*s == "right") x.side = 1;
        else if (*s == "both") x.side = 0;
        else st.Fail("'side' takes left, right or both");
    }
    if (auto z = st.Number("z", true, 0, 300)) x.z = *z;
    // An arch may leave out its length, which then stays 0; CheckWhole in that case tests just its
    // z.
    bool needsLength = x.kind != DecoKind::Arch;
    if (auto len = st.Number("length", needsLength, 1, 300)) x.length = *len;
    p.d.decorations.push_back(x);
}

void ParseCollider(Statement& st, DesignParse& p) {
    ColliderEntry c;
    c.line = p.line;
    if (auto v = st.Number("x", true, -20, 20)) c.x = *v;
    if (auto v = st.Number("y", true, -10, 30)) c.y = *v;
    if (auto v = st.Number("z", true, 0, 300)) c.z = *v;
    if (auto v = st.Number("sx", true, 0.1f, 40)) c.sx = *v;
    if (auto v = st.Number("sy", true, 0.1f, 40)) c.sy = *v;
    if (auto v = st.Number("sz", true, 0.1f, 300)) c.sz = *v;
    // As with coin heights, naming both words leaves 'terrain' unread and fails. Naming neither
    // gives terrain.
    if (st.Flag("barrier")) c.terrain = false;
    else st.Flag("terrain");
    p.d.colliders.push_back(c);
}

// Every statement a design may hold, by its first word (content/segments/README.md).
struct StatementKind {
    std::string_view verb;
    void (*parse)(Statement&, DesignParse&);
};
// Searched by verb, so row order does not matter. Where several verbs share a parser, the parser
// tells them apart through st.verb(), so a new row may need a new branch there.
constexpr StatementKind kStatements[] = {
    {"code", ParseCode},         {"length", ParseLength},     {"menu", ParseSwitch},      {"twoside", ParseSwitch},      {"restart", ParseSwitch},
    {"alt", ParseAlt},           {"music", ParseMusic},       {"low", ParseObstacle},     {"high", ParseObstacle},
    {"train", ParseObstacle},    {"moving", ParseObstacle},   {"ramp", ParseObstacle},    {"coins", ParseCoins},
    {"pillar", ParseObstacle},   {"falling", ParseFalling},
    {"pickup", ParsePickup},     {"deco", ParseDeco},         {"collider", ParseCollider},
};

std::string ReadFile(const fs::path& p, bool* ok) {
    std::string text;
    *ok = engine::Files::Read(p.string(), engine::Files::kContentLimit, text, "Track") == engine::Files::ReadStatus::Ok;
    return text;
}

} // namespace

// These words go into CheckWhole's messages. For kinds a design can write as an obstacle they
// equal its verb, so the author sees the word from the file.
const char* ObstacleKindName(ObstacleKind kind) {
    switch (kind) {
    case ObstacleKind::LowBarrier: return "low";
    case ObstacleKind::HighBarrier: return "high";
    case ObstacleKind::Train: return "train";
    case ObstacleKind::MovingTrain: return "moving";
    case ObstacleKind::Ramp: return "ramp";
    case ObstacleKind::Pillar: return "pillar";
    case ObstacleKind::Falling: return "falling";
    case ObstacleKind::Wall: return "wall";
    case ObstacleKind::Block: return "collider";
    }
    return "?";
}

const char* FallingKindName(FallingKind kind) {
    switch (kind) {
    case FallingKind::SnowFall: return "snow";
    case FallingKind::FallingBlockIce: return "ice";
    case FallingKind::BreakingPillarIce: return "pillar";
    }
    return "?";
}

// Tries the letters in theme order and returns the first found anywhere in the text. A well-formed
// code has a single letter, so at most one can match; a letter outside the table gives -1.
int ThemeOfCode(std::string_view code) {
    for (int t = 0; t < 6; ++t)
        if (code.find(kThemeLetters[t]) != std::string_view::npos) return t;
    return -1;
}

// Returns null for a number outside 0 to 5, including the -1 that the two lookups give for 'not
// found', so check it before making a string of it.
const char* ThemeName(int theme) { return theme >= 0 && theme < 6 ? kThemeNames[theme] : nullptr; }

int ThemeFromName(std::string_view name) {
    for (int t = 0; t < 6; ++t)
        if (name == kThemeNames[t]) return t;
    return -1;
}

std::optional<SegmentDesign> SegmentLibrary::ParseDesign(std::string_view text, const std::string& fileName, std::string* error) {
    SegmentDesign d;
    d.file = fileName;
    DesignParse parse{d};
    std::string err;
    size_t pos = 0;
    // Stops at the first error, so a design reports one problem at a time. The <= lets an empty
    // text through once; a last line without a line break is handled because end is then set to
    // the text size.
    while (pos <= text.size() && err.empty()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++parse.line;
        std::vector<std::string> tokens = Tokenize(raw);
        if (tokens.empty()) {
            if (end == text.size()) break;
            continue;
        }
        Statement st(std::move(tokens), fileName + ":" + std::to_string(parse.line));
        auto kind = std::find_if(std::begin(kStatements), std::end(kStatements),
                                 [&](const StatementKind& k) { return k.verb == st.verb(); });
        if (kind == std::end(kStatements)) st.Fail("unknown statement '" + st.verb() + "'");
        else kind->parse(st, parse);
        // Checked only when the parser found no fault, as a parser that failed may have left good
        // tokens unread.
        if (st.error().empty()) st.CheckAllUsed();
        err = st.error();
    }
    if (err.empty() && d.code.empty()) err = fileName + ":1: no 'code' line";
    if (err.empty() && !parse.haveLength) err = fileName + ":1: no 'length' line";
    if (err.empty()) err = CheckWhole(d);
    if (!err.empty()) {
        if (error) *error = err;
        return std::nullopt;
    }
    return d;
}

std::vector<SceneList> SegmentLibrary::ParseScenes(std::string_view text, const std::string& fileName, std::vector<std::string>* errors) {
    std::vector<SceneList> out;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::vector<std::string> t = Tokenize(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (t.empty()) continue;
        std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        // The size test must come before t[2] is read. Four words is the least a line can have:
        // 'scene', a name, the kind and one code.
        if (t[0] != "scene" || t.size() < 4 || (t[2] != "normal" && t[2] != "bonus")) {
            if (errors) errors->push_back(where + "expected 'scene <name> normal|bonus <codes...>'");
            continue;
        }
        SceneList s;
        s.name = t[1];
        s.bonus = t[2] == "bonus";
        bool ok = true;
        for (size_t i = 3; i < t.size(); ++i) {
            if (!IsCode(t[i])) {
                if (errors) errors->push_back(where + "'" + t[i] + "' is not a segment code");
                ok = false;
                break;
            }
            s.codes.push_back(t[i]);
        }
        // One malformed code drops the whole line, not just that position, while the lines after
        // it are still read. A well-formed code without a design is dealt with later, in Load.
        if (ok) out.push_back(std::move(s));
    }
    return out;
}

SegmentLibrary SegmentLibrary::Load(const std::string& segmentsDir) {
    SegmentLibrary lib;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(segmentsDir, ec), end; !ec && it != end; it.increment(ec))
        // Not only regular files: anything else named .seg is refused by the read, which says so.
        if (it->path().extension() == ".seg" && !it->is_directory(ec)) files.push_back(it->path());
    if (ec || files.empty()) {
        std::string msg = "no segment designs found in " + segmentsDir;
        LOGE("Track") << msg;
        lib.errors_.push_back(msg);
    }
    // Directory order is not specified. Sorting by path makes the same file win each time two
    // designs claim one code, and keeps the order of designs and messages stable.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        bool ok = false;
        std::string text = ReadFile(p, &ok);
        std::string name = p.lexically_relative(segmentsDir).generic_string();
        if (ec || name.empty()) name = p.filename().string();
        name = "segments/" + name;
        if (!ok) {
            std::string msg = name + ": cannot be read";
            LOGW("Track") << msg << "; left out";
            lib.errors_.push_back(msg);
            continue;
        }
        std::string err;
        auto design = ParseDesign(text, name, &err);
        if (!design) {
            LOGW("Track") << err << "; design left out";
            lib.errors_.push_back(err);
            continue;
        }
        // The first file in path order keeps the code. Find depends on codes being unique, as it
        // returns the first match.
        if (lib.Find(design->code)) {
            std::string msg = name + ":1: code " + design->code + " is already used by " + lib.Find(design->code)->file;
            LOGW("Track") << msg << "; design left out";
            lib.errors_.push_back(msg);
            continue;
        }
        lib.designs_.push_back(std::move(*design));
    }

    // Reads a scene list and drops the positions without a usable design; false when no normal
    // scene has a position left to lay.
    auto readScenes = [&lib](std::string_view text, const std::string& name) {
        std::vector<std::string> errs;
        // Replaces the whole list, so the second call with the built-in text keeps nothing from a
        // failed first one.
        lib.scenes_ = ParseScenes(text, name, &errs);
        for (const std::string& e : errs) {
            LOGW("Track") << e << "; line skipped";
            lib.errors_.push_back(e);
        }
        int normal = 0;
        for (SceneList& s : lib.scenes_) {
            auto missing = [&](const std::string& c) { return lib.Find(c) == nullptr; };
            // Reports before erasing, once per position, so a code used three times in a scene
            // gives three messages.
            for (const std::string& c : s.codes)
                if (missing(c)) {
                    std::string msg = name + ": scene " + s.name + " names " + c + ", which has no usable design";
                    LOGW("Track") << msg << "; position dropped";
                    lib.errors_.push_back(msg);
                }
            s.codes.erase(std::remove_if(s.codes.begin(), s.codes.end(), missing), s.codes.end());
            // A scene left without codes stays in the list, and NormalScenes and BonusScenes pass
            // over it. Bonus scenes do not count here: a list holding nothing else is still
            // replaced by the built-in one.
            if (!s.bonus && !s.codes.empty()) ++normal;
        }
        return normal > 0;
    };
    fs::path scenesPath = fs::path(segmentsDir) / "scenes.txt";
    bool ok = false;
    std::string text = ReadFile(scenesPath, &ok);
    const std::string name = "segments/scenes.txt";
    if (!ok || !readScenes(text, name)) {
        // Without a scene list no track is laid and every run ends at once: the list the game
        // shipped with still names the designs that did load.
        std::string msg = name + (ok ? ": no normal scene can be laid" : ": cannot be read");
        LOGE("Track") << msg << "; using the scene list built into the game";
        lib.errors_.push_back(msg);
        // The built-in list goes through the same filter, so it too can end up empty, for instance
        // when no design loaded. The library is returned even then.
        if (!readScenes(PackagedContent::SceneList(), name + " (built-in copy)")) LOGE("Track") << "the built-in scene list cannot be laid either";
    }
    LOGI("Track") << lib.designs_.size() << " segment designs, " << lib.scenes_.size() << " scenes";
    return lib;
}

const SegmentLibrary& SegmentLibrary::Shared(const std::string& contentDir) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SegmentLibrary>> cache;
    // Held through the load, so threads asking at the same time wait and the files are read once
    // per directory string. Entries are never removed and sit behind their own pointer, so the
    // returned reference stays valid as the map grows.
    std::lock_guard lock(mutex);
    auto& slot = cache[contentDir];
    if (!slot) slot = std::make_unique<SegmentLibrary>(Load((fs::path(contentDir) / "segments").string()));
    return *slot;
}

// The pointer leads into designs_, so it holds only until AddDesign appends, which may move the
// storage. Null when no design has the code.
const SegmentDesign* SegmentLibrary::Find(std::string_view code) const {
    for (const SegmentDesign& d : designs_)
        if (d.code == code) return &d;
    return nullptr;
}

// Gives positions in scenes_, not a renumbered list: if scenes 0 and 2 are normal and 1 is bonus,
// the result is 0, 2.
std::vector<int> SegmentLibrary::NormalScenes() const {
    std::vector<int> out;
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (!scenes_[i].bonus && !scenes_[i].codes.empty()) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> SegmentLibrary::BonusScenes() const {
    std::vector<int> out;
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].bonus && !scenes_[i].codes.empty()) out.push_back(static_cast<int>(i));
    return out;
}

// A design with a known code is replaced in place, so pointers from Find then show the new
// content. Nothing is checked here, unlike in ParseDesign, and positions that Load dropped from
// the scenes do not come back.
void SegmentLibrary::AddDesign(SegmentDesign design) {
    for (SegmentDesign& d : designs_)
        if (d.code == design.code) {
            d = std::move(design);
            return;
        }
    designs_.push_back(std::move(design));
}
