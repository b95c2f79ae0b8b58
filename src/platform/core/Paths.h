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
// Why progress could not be kept in the data folder `dir`, as a phrase that follows the path
// ("is a file, not a folder", "cannot be written: Permission denied"), or "" when it can.
// With `create` a missing folder (and its parents) is made and a probe file is written and
// removed again; without it nothing on the disk is touched and a missing folder is a problem.
std::string DataDirProblem(const std::string& dir, bool create);
// A new empty folder under the system temporary folder.
std::string MakeTempDir(const std::string& prefix);

} // namespace engine::Paths
