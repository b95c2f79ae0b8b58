#pragma once
// Where the game keeps its files.
#include <string>

namespace engine::Paths {

// The per-user data folder: $XDG_DATA_HOME/lanedash, else ~/.local/share/lanedash, else
// ./lanedash-data. Not created here.
std::string DefaultDataDir();
// The shipped content folder: FindContentDir with $LANEDASH_CONTENT_DIR and the folder of
// the running executable.
std::string DefaultContentDir();
// The first content folder of, in order: `overrideDir` (when it is a folder), "content"
// beside the executable (`exeDir`; the build tree links one there), and where the install
// rule puts it (../share/lanedash/content from the executable's folder). A folder counts as
// content when it holds segments/ or the language table. None found: logged, and the one
// beside the executable, whose missing files are then reported one by one.
std::string FindContentDir(const std::string& overrideDir, const std::string& exeDir);
// The folder of the running executable; empty when it cannot be told.
std::string ExecutableDir();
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
