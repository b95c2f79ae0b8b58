#pragma once
// Copies of shipped content files built into the program when it is compiled: the fallback the
// game turns to when the file on disk is missing or broken, so a damaged install still lays a
// track and still shows its labels. The files in content/ stay the one place these are edited.
#include <string_view>

namespace PackagedContent {

// content/MultiLanguageData.tsv as shipped.
std::string_view LanguageTable();
// content/segments/scenes.txt as shipped.
std::string_view SceneList();

} // namespace PackagedContent
