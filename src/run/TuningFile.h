#pragma once
// The reader of the game's tuning files (content/runner.json, content/tuning.json and the theme
// palettes in content/themes.json): JSON with comments, values addressed by dotted keys
// ("runner.jumpNormalHeight"). Every problem is logged under one tag ("Tuning") with the file
// and line: a file that is missing or not valid JSON, a value of the wrong type or outside its
// sane range, a key that appears twice, a key nothing reads (a typo would otherwise pass
// unnoticed). A rejected value leaves the caller's built-in value in place, so a broken file
// never leaves the game without a complete, sane set.
//
// Each tuning struct lists its values once, as a TuningFields visit; the same list loads the
// file and lets a test compare the built-in values with the shipped ones.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Mathf.h"

// One visit over every value of a tuning struct: its key, the field and its sane range.
class TuningFields {
public:
    virtual ~TuningFields() = default;
    virtual void Value(const char* key, float& field, float lo, float hi) = 0;
    virtual void Value(const char* key, int& field, int lo, int hi) = 0;
    // Three numbers, each within lo..hi.
    virtual void Value(const char* key, engine::vec3& field, float lo, float hi) = 0;
};

class TuningFile : public TuningFields {
public:
    // Reads and parses `path`. A missing file or one that is not valid JSON is logged
    // ("path:line: ...") and reads as empty, so every value keeps its built-in setting.
    explicit TuningFile(const std::string& path);
    ~TuningFile() override;
    TuningFile(const TuningFile&) = delete;
    TuningFile& operator=(const TuningFile&) = delete;

    // True when the file was read and its top level is an object.
    bool loaded() const;
    const std::string& path() const { return path_; }

    // Each value is left unchanged when its key is absent, and logged with the key's line and
    // kept when the value is of the wrong type or outside lo..hi. A whole number also accepts a
    // number with no fraction (4.0).
    void Value(const char* key, float& field, float lo, float hi) override;
    void Value(const char* key, int& field, int lo, int hi) override;
    void Value(const char* key, engine::vec3& field, float lo, float hi) override;
    // A colour: three or four numbers in 0..1 (alpha 1 when three).
    void Colour(const std::string& key, engine::vec4& field);
    // A list of exactly `count` colours; the whole list is kept when any entry is bad.
    void Colours(const std::string& key, engine::vec4* field, size_t count);
    // A text from a closed set; the index into `choices`, kept when the text is not one of them.
    void Choice(const std::string& key, int& field, const std::vector<std::string>& choices);

    // The member names of the object at `key` ("" is the top level), in file order; an absent
    // key or one that is not an object gives none.
    std::vector<std::string> Members(const std::string& key) const;
    bool Has(const std::string& key) const;
    // Logs "path:line: message" at the line of `key` (the file alone when the key is absent).
    void Warn(const std::string& key, const std::string& message) const;
    // Logs each key of the file that nothing has asked for (once per key).
    void ReportUnread();
    // "path:line" of `key`, or the path alone when the key is absent.
    std::string Where(const std::string& key) const;

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};
