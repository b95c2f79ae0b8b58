/*
 * Builds the table of texts per language from tab-separated text and holds one current instance.
 * Load fills a separate reader from the file, or from the packaged table when that fails, and then
 * makes it the current one. Parse splits the text into lines, takes the languages from the first
 * line and fills each from the lines below. The language count is static, so parsing with any
 * reader changes it for all.
 */
#include "localisation/TextReader.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "state/PackagedContent.h"

namespace Localization {
namespace {

// Empty cells are kept so that columns stay aligned: "a\t\tb" gives three cells, and an empty line
// gives one empty cell.
std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t at = line.find('\t', start);
        cells.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return cells;
}

// Only ASCII letters change case; the bytes of other characters pass through as they are.
std::string UpperTrimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    std::string out = s.substr(b, e - b + 1);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

TextReader* TextReader::Instance() { return instance_.get(); }

// Destroys the table, so pointers and references got from Instance or the load methods must not be
// used afterwards.
void TextReader::Unload() {
    instance_.reset();
    numberOfLanguages = 0;
}

TextReader& TextReader::LoadFromText(const std::string& text) {
    instance_ = std::make_unique<TextReader>();
    // The result of Parse is not looked at: a broken text still becomes the table, holding what
    // was read up to the break.
    instance_->Parse(text);
    return *instance_;
}

TextReader& TextReader::Load(const std::string& contentDir) {
    std::string dir = contentDir;
    if (dir.empty())
        if (engine::World* w = engine::World::Current()) dir = w->services().contentDir;
    if (dir.empty()) dir = engine::Paths::DefaultContentDir();
    auto reader = std::make_unique<TextReader>();
    std::string path = dir + "/" + reader->resourceFileName + kFileExtension;
    std::string text;
    engine::Files::ReadStatus status = engine::Files::Read(path, engine::Files::kContentLimit, text, "Language");
    const char* broken = nullptr;
    if (status != engine::Files::ReadStatus::Ok) broken = "cannot be read";
    else if (!reader->Parse(text)) broken = "is broken";
    if (broken) {
        // A table that cannot be read whole would blank labels, the play button's among them:
        // the table the game shipped with has every text.
        LOGE("Language") << "the language table " << path << " " << broken << "; using the table built into the game";
        // Parse empties the lines and languages first, so nothing read from the broken file mixes
        // with the built-in texts.
        if (!reader->Parse(std::string(PackagedContent::LanguageTable())))
            LOGE("Language") << "the built-in language table is broken too; texts may be empty";
    }
    instance_ = std::move(reader);
    return *instance_;
}

bool TextReader::Parse(const std::string& text) {
    allLangCombinedText = text;
    splitTextsIntoLines.clear();
    allLanguages.clear();
    size_t start = 0;
    // The comparison includes the end position, so an empty text yields one empty line, and a text
    // ending in a newline yields an empty last line that the row loop accepts.
    while (start <= text.size()) {
        size_t at = text.find('\n', start);
        std::string line = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // Tolerate a table saved with Windows line ends: the carriage return is not text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        splitTextsIntoLines.push_back(std::move(line));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (splitTextsIntoLines.empty() || splitTextsIntoLines[0].empty()) {
        numberOfLanguages = 0;
        return false;
    }

    std::vector<std::string> header = SplitCells(splitTextsIntoLines[0]);
    // The first header cell stands above the keys and names no language: three cells mean two
    // languages.
    numberOfLanguages = static_cast<int>(header.size()) - 1;
    for (int i = 1; i <= numberOfLanguages; ++i) {
        Language lang;
        lang.name = UpperTrimmed(header[static_cast<size_t>(i)]);
        allLanguages.push_back(std::move(lang));
    }

    bool whole = true;
    for (size_t j = 1; j < splitTextsIntoLines.size(); ++j) {
        std::vector<std::string> cells = SplitCells(splitTextsIntoLines[j]);
        // A row needs the key and one cell per language; surplus cells are ignored. With two
        // languages, a row of two cells stops the reading, while rows already stored stay.
        if (static_cast<int>(cells.size()) < numberOfLanguages + 1) {
            bool finalEmptyLine = j + 1 == splitTextsIntoLines.size() && splitTextsIntoLines[j].empty();
            if (!finalEmptyLine) {
                LOGW("Language") << resourceFileName << kFileExtension << " line " << j + 1 << " has " << cells.size() << " cells, expected "
                                 << numberOfLanguages + 1 << "; the rest of the table is not read";
                whole = false;
            }
            break;
        }
        const std::string& key = cells[0];
        for (int i = 0; i < numberOfLanguages; ++i) {
            Language& lang = allLanguages[static_cast<size_t>(i)];
            if (!lang.HasKey(key)) lang.SetKeyValue(key, cells[static_cast<size_t>(i) + 1]);
        }
    }
    // The first language is every other one's fallback: without its texts the table is no use.
    return whole && numberOfLanguages > 0 && allLanguages[0].HasAnyText();
}

} // namespace Localization
