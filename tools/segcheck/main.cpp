// segcheck: proves every shipped segment design and every join between designs passable.
//   segcheck [--content DIR] [--verbose]
// Exit 0 when everything passes, 1 when a design or a join fails, 2 on bad arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Paths.h"
#include "run/RunTuning.h"
#include "run/SegmentLibrary.h"
#include "segcheck/PassabilityChecker.h"

// Loads the tuning and the segment library from one content directory, has CheckLibrary try every
// design and join at five game speeds, then prints the load errors, the failures and a summary
// line. The exit code combines both kinds of error.
int main(int argc, char** argv) {
    std::string content = engine::Paths::DefaultContentDir();
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        // The value is taken whatever it looks like, and a trailing --content without one falls
        // through to the usage error.
        if (!std::strcmp(argv[i], "--content") && i + 1 < argc) content = argv[++i];
        else if (!std::strcmp(argv[i], "--verbose") || !std::strcmp(argv[i], "-v")) verbose = true;
        else {
            std::fprintf(stderr, "usage: segcheck [--content DIR] [--verbose]\n");
            return 2;
        }
    }
    RunTuning tuning = RunTuning::Load(content + "/tuning.json");
    SegmentLibrary library = SegmentLibrary::Load(content + "/segments");
    CheckModel model = CheckModel::FromTuning(tuning);
    std::vector<float> speeds;
    // Five evenly spaced speeds with both ends included: a range of 1 to 3 gives 1, 1.5, 2, 2.5,
    // 3. The minimum must stay first, since the loop duration is measured at the first entry.
    for (int i = 0; i <= 4; ++i) speeds.push_back(tuning.minSpeedGame + (tuning.maxSpeedGame - tuning.minSpeedGame) * i / 4.0f);
    LibraryCheck result = CheckLibrary(library, model, speeds, tuning.maxShowTerrainFront, 60.0f);
    for (const std::string& e : library.errors()) std::printf("error: %s\n", e.c_str());
    for (const std::string& p : result.problems) std::printf("fail: %s\n", p.c_str());
    if (verbose)
        for (const SegmentDesign& d : library.designs()) std::printf("ok: %s (%s, %.0f units)\n", d.code.c_str(), d.file.c_str(), d.length);
    // A library load error fails the run even if every check passed.
    bool ok = result.ok && library.errors().empty();
    std::printf("%d designs, %d joins at speeds %.2f..%.2f: %s\n", result.designs, result.joins, speeds.front(), speeds.back(),
                ok ? "all passable" : "FAILED");
    return ok ? 0 : 1;
}
