#pragma once
// Support commands for a player's saved state.
//
//   lanedash state [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SS]
//     Prints one JSON object with the registry as a launch at that time would restore it (the
//     launch count so far, the new-day flags, the language selections, the snapshot record).
//     Read-only: the launch runs on a copy of the folder's files, so nothing in DIR is written
//     (no launch counted, no day rolled over, no identifier made). A missing or unusable DIR
//     is an error.
//   lanedash prefs list|get KEY|set KEY VALUE [--int] [--raw] [--data-dir DIR]
//     Reads or writes entries of the settings store. `set` of a checked key (SaveCoin ...)
//     writes the value and its integrity twin as the game's save does, bound to DIR's device
//     identifier, and refuses a value the restore could not read back. Other keys keep an
//     existing entry's type unless --int is given. --raw writes the bare entry with no twin
//     (so a checked value restores as its default: for tampering tests). Never creates a store.
//
// Both take argv without the program name and the command word is argv[0] ("state", "prefs").
// They print to `out` and `err` and return the process exit code: 0, 1 when the folder or the
// store cannot be used, 2 for a malformed command or value.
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
