// Scratch entry point for looking at the demo scene before the game's own main wires it:
//   gl_demo [--screenshot SECONDS:PATH[,...]] [--quit-after SECONDS] [--size WxH]
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/DemoScene.h"
#include "app/WindowRunner.h"
#include "platform/core/World.h"

int main(int argc, char** argv) {
    WindowOptions opts;
    opts.pauseOnFocusLoss = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--screenshot") ParseScreenshotList(argv[i + 1], opts.screenshots);
        else if (a == "--quit-after") opts.quitAfter = std::atof(argv[i + 1]);
        else if (a == "--size") std::sscanf(argv[i + 1], "%dx%d", &opts.width, &opts.height);
    }
    engine::World world;
    BuildDemoScene(world);
    return RunWindowed(world, opts);
}
