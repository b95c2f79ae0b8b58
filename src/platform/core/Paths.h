#pragma once
// Where the game keeps its files.
#include <string>

namespace engine::Paths {

// The per-user data folder: $XDG_DATA_HOME/lanedash, else ~/.local/share/lanedash, else
// ./lanedash-data. Not created here.
std::string DefaultDataDir();
// The shipped content folder: $LANEDASH_CONTENT, else "content" beside the executable's
// folder or its parent, else the source tree's content/.
std::string DefaultContentDir();
// Creates the folder and its parents; false (logged) when that fails.
bool EnsureDir(const std::string& dir);
// A new empty folder under the system temporary folder.
std::string MakeTempDir(const std::string& prefix);

} // namespace engine::Paths
