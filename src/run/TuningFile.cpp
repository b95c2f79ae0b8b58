/*
 * Loads a commented JSON file and hands out its values by dotted key, checking each against its
 * range and naming the file line in its warnings. The constructor parses the text with nlohmann
 * and then scans the same text again with KeyIndex, because the parsed tree keeps neither line
 * numbers, duplicates nor file order. The Value, Colour, Colours and Choice readers go through
 * Lookup, write the caller's field on success and log through Warn otherwise. They also note the
 * key in asked, which ReportUnread compares with the scanned leaves, so that call belongs after
 * the last reader.
 */
#include "run/TuningFile.h"

#include "platform/core/Files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Log.h"

namespace {

using nlohmann::json;

constexpr const char* kTag = "Tuning";

int LineOfOffset(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Where each member key of the text sits: its dotted path, its line (the last one when it is
// written twice, as the parser keeps the last value) and how often it appears. Arrays are
// values as a whole; nothing inside them is indexed. Runs only on text the parser accepted.
class KeyIndex {
public:
    struct Key {
        int line = 0;
        int count = 0;
    };

    explicit KeyIndex(const std::string& text) { Scan(text); }
    const Key* Find(const std::string& path) const {
        auto it = keys_.find(path);
        return it == keys_.end() ? nullptr : &it->second;
    }
    // Paths whose value is not an object, in file order.
    const std::vector<std::string>& leaves() const { return leaves_; }
    const std::map<std::string, Key>& keys() const { return keys_; }

private:
    struct Frame {
        std::string path;
        std::string member;  // the path of the member whose value comes next
    };

    // Two flags tell a member name from a string value: '{' and ',' set expectKey, ':' sets
    // expectValue. For {"a": {"b": 1}} the inner '{' opens a frame with path "a", the name b is
    // recorded as "a.b", and the digit 1 adds "a.b" to leaves_.
    void Scan(const std::string& t) {
        std::vector<Frame> objects;
        int line = 1;
        int opaque = 0;          // depth inside an array value
        bool expectKey = false;  // inside an object, before a member's name
        bool expectValue = false;
        for (size_t i = 0; i < t.size(); ++i) {
            char c = t[i];
            if (c == '\n') {
                ++line;
                continue;
            }
            // Stops just before the newline, so the next round still counts it. A "//" inside a
            // string never reaches this test, since the string branch consumes the whole string.
            if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
                while (i + 1 < t.size() && t[i + 1] != '\n') ++i;
                continue;
            }
            // The newlines inside a block comment are skipped by this loop, so it has to count
            // them itself or later keys would get too low a line.
            if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
                for (i += 2; i + 1 < t.size() && !(t[i] == '*' && t[i + 1] == '/'); ++i)
                    if (t[i] == '\n') ++line;
                ++i;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) continue;
            if (c == '"') {
                std::string s;
                for (++i; i < t.size() && t[i] != '"'; ++i) {
                    // Steps over the backslash so that an escaped quote does not end the string
                    // early.
                    if (t[i] == '\\' && i + 1 < t.size()) ++i;
                    s += t[i];
                }
                if (opaque == 0 && expectKey && !objects.empty()) {
                    Frame& f = objects.back();
                    f.member = f.path.empty() ? s : f.path + "." + s;
                    Key& k = keys_[f.member];
                    k.line = line;
                    ++k.count;
                    expectKey = false;
                } else if (opaque == 0 && expectValue) {
                    Leaf(objects);
                    expectValue = false;
                }
                continue;
            }
            // For [[1], 2] the depth goes 1, 2, 1, 0, and normal scanning resumes after the last
            // bracket. Brackets inside strings do not disturb it, as strings are consumed before
            // this point.
            if (opaque > 0) {
                if (c == '[' || c == '{') ++opaque;
                if (c == ']' || c == '}') --opaque;
                continue;
            }
            switch (c) {
            case ':': expectValue = true; break;
            case ',': expectKey = true; break;
            case '{':
                // The new object's path is the member its parent has just named; the outermost
                // object gets the empty path, so its members carry no leading dot.
                objects.push_back({objects.empty() ? std::string() : objects.back().member, {}});
                expectKey = true;
                expectValue = false;
                break;
            case '}':
                // Back to the parent's frame; a ',' after the brace then makes the next string a
                // key again.
                if (!objects.empty()) objects.pop_back();
                expectKey = false;
                break;
            case '[':
                if (expectValue) Leaf(objects);
                expectValue = false;
                opaque = 1;
                break;
            default:
                // A number, true, false or null; the rest of the word follows unexamined.
                if (expectValue) Leaf(objects);
                expectValue = false;
                break;
            }
        }
    }
    void Leaf(const std::vector<Frame>& objects) {
        if (!objects.empty() && !objects.back().member.empty()) leaves_.push_back(objects.back().member);
    }

    std::map<std::string, Key> keys_;
    // A key written twice is listed twice here.
    std::vector<std::string> leaves_;
};

// "runner.jumpNormalHeight" gives two parts. An empty key gives one empty part, and a trailing dot
// adds an empty last part, because the loop also runs when start equals the size.
std::vector<std::string> Split(const std::string& key) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= key.size()) {
        size_t dot = key.find('.', start);
        if (dot == std::string::npos) dot = key.size();
        parts.push_back(key.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

// The text of a parse error after nlohmann's own prefix and position, which the caller gives
// as file:line instead.
std::string ParseMessage(const json::parse_error& e) {
    std::string what = e.what();
    size_t column = what.find("column ");
    size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

struct TuningFile::Impl {
    std::string text;
    json root = json::object();
    bool loaded = false;
    // Stays null until the file has parsed to an object; Where, Members and ReportUnread test for
    // that.
    std::unique_ptr<KeyIndex> index;
    // Keys a reader has requested, present in the file or not, plus the leaves ReportUnread has
    // already named.
    std::set<std::string> asked;
    // Paths Lookup has reported as not being objects. ReportUnread leaves them out, so the same
    // member is not logged a second time as unknown.
    mutable std::set<std::string> warnedSections;
};

TuningFile::TuningFile(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
    if (engine::Files::Read(path, engine::Files::kContentLimit, impl_->text, kTag) != engine::Files::ReadStatus::Ok) {
        // root is still the empty object here, so each later lookup finds nothing and the callers'
        // fields stay as they are.
        LOGW(kTag) << path << " cannot be read; using built-in values";
        return;
    }
    try {
        // The last two arguments make the parser throw on errors and skip comments.
        impl_->root = json::parse(impl_->text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        // The byte index is 1-based and points at the character that did not fit.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        LOGW(kTag) << path << ":" << LineOfOffset(impl_->text, at) << ": not valid JSON (" << ParseMessage(e)
                   << "); using built-in values";
        impl_->root = json::object();
        return;
    } catch (const json::exception& e) {
        // A number too large for a double, such as 1e999, ends up here: it raises out_of_range,
        // which is no parse_error and has no byte position to turn into a line.
        LOGW(kTag) << path << ": not readable as JSON (" << e.what() << "); using built-in values";
        impl_->root = json::object();
        return;
    }
    if (!impl_->root.is_object()) {
        LOGW(kTag) << path << ":1: the top level is not an object; using built-in values";
        impl_->root = json::object();
        return;
    }
    impl_->loaded = true;
    // The index has to exist before the first Warn, which looks up the key's line in it.
    impl_->index = std::make_unique<KeyIndex>(impl_->text);
    for (const auto& [key, k] : impl_->index->keys())
        if (k.count > 1) Warn(key, key + " is written " + std::to_string(k.count) + " times; the last one counts");
}

// Defined here, where Impl is complete, since unique_ptr needs the full type to delete it.
TuningFile::~TuningFile() = default;

bool TuningFile::loaded() const { return impl_->loaded; }

namespace {

// The value at a dotted key, or nullptr. A step through something that is not an object is
// reported once per such member.
const json* Lookup(const json& root, const std::string& key, const TuningFile& file, std::set<std::string>& warned) {
    // With "a": 5 in the file and the key "a.b", the walk reaches 5, sees that it is no object
    // before looking for b, and warns at the line of "a". A merely absent step returns nullptr
    // silently, as leaving a value out is allowed.
    const json* at = &root;
    std::string walked;
    for (const std::string& part : Split(key)) {
        if (!at->is_object()) {
            if (warned.insert(walked).second)
                file.Warn(walked, walked + " is not an object; the values under it keep their built-in settings");
            return nullptr;
        }
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
        walked = walked.empty() ? part : walked + "." + part;
    }
    return at;
}

} // namespace

void TuningFile::Value(const char* key, float& field, float lo, float hi) {
    impl_->asked.insert(key);
    const json* v = Lookup(impl_->root, key, *this, impl_->warnedSections);
    if (!v) return;
    std::ostringstream msg;
    if (!v->is_number()) {
        msg << key << " is not a number; keeping " << field;
    } else {
        // The range is tested on the double, before narrowing to float; both ends are included.
        double d = v->get<double>();
        if (std::isfinite(d) && d >= lo && d <= hi) {
            field = static_cast<float>(d);
            return;
        }
        msg << key << " = " << d << " is outside " << lo << ".." << hi << "; keeping " << field;
    }
    Warn(key, msg.str());
}

void TuningFile::Value(const char* key, int& field, int lo, int hi) {
    impl_->asked.insert(key);
    const json* v = Lookup(impl_->root, key, *this, impl_->warnedSections);
    if (!v) return;
    std::ostringstream msg;
    if (!v->is_number()) {
        msg << key << " is not a number; keeping " << field;
    } else {
        // Read as a double so that 4.0 passes while 4.5 is refused. The range test comes before
        // the cast, which therefore always fits an int.
        double d = v->get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) {
            msg << key << " = " << d << " is not a whole number; keeping " << field;
        } else if (d < lo || d > hi) {
            msg << key << " = " << d << " is outside " << lo << ".." << hi << "; keeping " << field;
        } else {
            field = static_cast<int>(d);
            return;
        }
    }
    Warn(key, msg.str());
}

namespace {

// The size is checked before anything is written, so out needs room for maxCount floats. A bad
// entry may leave earlier ones already written, hence callers pass a scratch array and copy it
// only on success.
bool Numbers(const json& v, size_t minCount, size_t maxCount, float lo, float hi, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        double d = v[i].get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

} // namespace

void TuningFile::Value(const char* key, engine::vec3& field, float lo, float hi) {
    impl_->asked.insert(key);
    const json* v = Lookup(impl_->root, key, *this, impl_->warnedSections);
    if (!v) return;
    float n[3];
    if (Numbers(*v, 3, 3, lo, hi, n)) {
        field = engine::vec3(n[0], n[1], n[2]);
        return;
    }
    std::ostringstream msg;
    msg << key << " needs three numbers in " << lo << ".." << hi << "; keeping the built-in value";
    Warn(key, msg.str());
}

void TuningFile::Colour(const std::string& key, engine::vec4& field) { Colours(key, &field, 0); }

void TuningFile::Colours(const std::string& key, engine::vec4* field, size_t count) {
    // count 0: a single colour rather than a list.
    impl_->asked.insert(key);
    const json* v = Lookup(impl_->root, key, *this, impl_->warnedSections);
    if (!v) return;
    auto colour = [](const json& c, engine::vec4& out) {
        // With three numbers the fourth slot is not touched, which is how alpha stays 1.
        float n[4] = {0, 0, 0, 1};
        if (!Numbers(c, 3, 4, 0, 1, n)) return false;
        out = engine::vec4(n[0], n[1], n[2], n[3]);
        return true;
    };
    if (count == 0) {
        engine::vec4 c;
        if (colour(*v, c)) field[0] = c;
        else Warn(key, key + " needs a colour: three or four numbers in 0..1; keeping the built-in one");
        return;
    }
    // Filled first and copied to field only when each entry was good; a bad third colour must not
    // leave the first two replaced.
    std::vector<engine::vec4> list(count);
    bool ok = v->is_array() && v->size() == count;
    for (size_t i = 0; ok && i < count; ++i) ok = colour((*v)[i], list[i]);
    if (!ok) {
        Warn(key, key + " needs " + std::to_string(count) + " colours of three or four numbers in 0..1; keeping the built-in ones");
        return;
    }
    for (size_t i = 0; i < count; ++i) field[i] = list[i];
}

// The match is exact, including case. A value that is not a string falls through to the same
// warning, where dump() shows it as written in JSON.
void TuningFile::Choice(const std::string& key, int& field, const std::vector<std::string>& choices) {
    impl_->asked.insert(key);
    const json* v = Lookup(impl_->root, key, *this, impl_->warnedSections);
    if (!v) return;
    if (v->is_string())
        for (size_t i = 0; i < choices.size(); ++i)
            if (v->get<std::string>() == choices[i]) {
                field = static_cast<int>(i);
                return;
            }
    std::string list;
    for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + c;
    // The field may hold an index outside choices, so it is checked before it is used to name the
    // kept choice.
    std::string keep = field >= 0 && field < static_cast<int>(choices.size()) ? choices[static_cast<size_t>(field)] : "?";
    Warn(key, key + " " + v->dump() + " is not one of " + list + "; keeping " + keep);
}

std::vector<std::string> TuningFile::Members(const std::string& key) const {
    const json* v = key.empty() ? &impl_->root : Lookup(impl_->root, key, *this, impl_->warnedSections);
    std::vector<std::string> out;
    if (!v || !v->is_object() || !impl_->index) return out;
    // In file order (the parsed object is sorted by name), from the key index.
    std::string prefix = key.empty() ? "" : key + ".";
    std::vector<std::pair<int, std::string>> found;
    for (const auto& [path, k] : impl_->index->keys()) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        // For key "a" the path "a.b" leaves "b", a direct member, while "a.b.c" leaves "b.c" and
        // is passed over because of its dot.
        std::string rest = path.substr(prefix.size());
        if (rest.find('.') == std::string::npos) found.emplace_back(k.line, rest);
    }
    std::sort(found.begin(), found.end());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// Asking does not count as reading: the key is not added to asked, so ReportUnread can still name
// it.
bool TuningFile::Has(const std::string& key) const {
    std::set<std::string> quiet;
    return Lookup(impl_->root, key, *this, quiet) != nullptr;
}

std::string TuningFile::Where(const std::string& key) const {
    const KeyIndex::Key* k = impl_->index ? impl_->index->Find(key) : nullptr;
    return k ? path_ + ":" + std::to_string(k->line) : path_;
}

void TuningFile::Warn(const std::string& key, const std::string& message) const { LOGW(kTag) << Where(key) << ": " << message; }

// Only leaves are compared, so a misspelt section shows up through the values inside it. The
// insert doubles as the test: it fails for a key already asked for, and it marks a reported one so
// that a second call stays quiet.
void TuningFile::ReportUnread() {
    if (!impl_->index) return;
    for (const std::string& leaf : impl_->index->leaves())
        if (!impl_->warnedSections.count(leaf) && impl_->asked.insert(leaf).second) Warn(leaf, "unknown key " + leaf + "; ignored");
}
