#pragma once
// The keyed text table, read once per process from the tab-separated "MultiLanguageData" file
// of the content folder: the first line names the languages, every further line is a key (the
// English phrase itself) and its text in each language.
#include <memory>
#include <string>
#include <vector>

#include "localisation/Language.h"

namespace Localization {

class TextReader {
public:
    static constexpr const char* kFileExtension = ".tsv";

    std::string resourceFileName = "MultiLanguageData";
    std::string allLangCombinedText;
    std::vector<std::string> splitTextsIntoLines;
    std::vector<Language> allLanguages;
    inline static int numberOfLanguages = 0;

    // The loaded table; nullptr until Load or LoadFromText has run.
    static TextReader* Instance();
    // Reads "<contentDir>/MultiLanguageData.tsv" (the current world's content folder, else the
    // shipped one) and makes it the table. A file that is missing, unreadable or broken (see
    // Parse) is logged as an error and the table built into the game is used instead.
    static TextReader& Load(const std::string& contentDir = "");
    // Makes a table from text (tests, tools).
    static TextReader& LoadFromText(const std::string& text);
    static void Unload();

    // Parses the table. A line with fewer cells than the header ends the reading there
    // (logged, with the file and line); a key seen before keeps its first text. False when the
    // table is broken: no header, a line cut short, or no texts in the first language.
    bool Parse(const std::string& text);

private:
    inline static std::unique_ptr<TextReader> instance_;
};

} // namespace Localization
