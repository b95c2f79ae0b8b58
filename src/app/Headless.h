#pragma once
// The game without a window or sound, offline, at a fixed 60 Hz: the same scenes as the window,
// driven by an input script or the built-in player, for tests, benchmarks and quick checks.
//
//   lanedash --headless [--seed N] [--now YYYY-MM-DDTHH:MM:SS] [--seconds S] [--input FILE]
//                       [--autoplay [--bot-skill S]] [--skip-guide] [--summary] [--data-dir DIR]
//
// An input file holds lines "SECONDS ACTION" (unscaled seconds since launch; "#" comments),
// actions: play, left, right, up, down, doubletap, tap, pause, resume, back, "press NAME" (the
// shown, interactable button of that object name) and "key NAME" (a key as a desktop player
// presses it). A press of a button that is not there is logged as an error and the run exits 3
// at its end. The summary's "pagesOpen" lists the scene's open pages by name. Without
// --data-dir the run uses a fresh temporary folder, removed at the end. The same seed, input,
// data folder and --now give the same summary, byte for byte. Bad arguments (an --input that is
// not a readable file among them) print the usage and return 2; a --data-dir where progress
// cannot be saved returns 1 before the run, naming the folder.
#include <string>

// argv[0] is the program name; "--headless" itself may be present and is skipped.
int RunHeadless(int argc, char** argv);

// The usage text.
const char* HeadlessUsage();
