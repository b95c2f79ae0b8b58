#pragma once
// Support commands for a player's saved state.
//
//   lanedash state [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SS]
//     Runs the start-up steps of a launch (so it counts as one) and prints one JSON object with
//     the restored registry, the launch count, the new-day flags, the language selections and
//     the snapshot record.
//   lanedash prefs list|get KEY|set KEY VALUE [--int] [--data-dir DIR]
//     Reads or writes raw entries of the settings store. `set` writes no integrity twin, so a
//     checked value set this way restores as its default; it keeps an existing entry's type
//     unless --int is given. Never creates a store.
//
// Both take argv without the program name and the command word is argv[0] ("state", "prefs").
// They print to `out` and `err` and return the process exit code.
#include <iosfwd>
#include <string>

namespace engine {
class KeyValueStore;
}

constexpr const char* kPrefsFileName = "prefs.sqlite";

int RunStateCommand(int argc, char** argv);
int RunPrefsCommand(int argc, char** argv);
int RunStateCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
int RunPrefsCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
