#pragma once
// The shipped segment designs and scene lists, read from content/segments/ at start-up.
//
// A design file ("*.seg") is plain text, one statement per line, "#" to the end of a line is a
// comment; content/segments/README.md describes every statement. A file with any error is
// left out whole and the error is logged with its file and line; the game goes on with the
// others. "scenes.txt" lists the scenes in index order; a code whose design is missing is
// dropped from its scene (logged) so the chain never meets an empty position.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/SegmentDesign.h"

class SegmentLibrary {
public:
    // Reads every design below `segmentsDir` and its "scenes.txt". Never throws; problems are
    // logged and collected in errors().
    static SegmentLibrary Load(const std::string& segmentsDir);
    // The library of the content folder, read once per process and per folder.
    static const SegmentLibrary& Shared(const std::string& contentDir);

    // Parses one design; nullopt with "file:line: message" in `error` when it is malformed.
    static std::optional<SegmentDesign> ParseDesign(std::string_view text, const std::string& fileName, std::string* error);
    // Parses scenes.txt; bad lines are reported in `errors` and skipped.
    static std::vector<SceneList> ParseScenes(std::string_view text, const std::string& fileName, std::vector<std::string>* errors);

    const std::vector<SegmentDesign>& designs() const { return designs_; }
    const std::vector<SceneList>& scenes() const { return scenes_; }
    const std::vector<std::string>& errors() const { return errors_; }
    const SegmentDesign* Find(std::string_view code) const;
    std::vector<int> NormalScenes() const;
    std::vector<int> BonusScenes() const;

    // Adds designs and scenes built in code (tests); a code already present is replaced.
    void AddDesign(SegmentDesign design);
    void AddScene(SceneList scene) { scenes_.push_back(std::move(scene)); }

private:
    std::vector<SegmentDesign> designs_;
    std::vector<SceneList> scenes_;
    std::vector<std::string> errors_;
};

// The theme a segment code belongs to, by the letters of the theme codes ("C", "H", "G", "B",
// "D", "I", tested in that order); -1 when it has none (the bonus road).
int ThemeOfCode(std::string_view code);
// A theme's name as the content files write it ("BeachExhibition" ...); nullptr when out of range.
const char* ThemeName(int theme);
int ThemeFromName(std::string_view name);
