/*
 * Ties each developer scene's name to the function that builds it, so that the world can later
 * start one by that name.
 */
#include "scenes/ToolScenes.h"

#include "platform/core/World.h"
#include "scenes/AnimViewerScene.h"
#include "scenes/DemoScene.h"
#include "scenes/RunnerSandboxScene.h"
#include "scenes/UiSampleScene.h"

void RegisterToolScenes(engine::World& world) {
    world.RegisterScene("Demo", BuildDemoScene);
    world.RegisterScene("AnimViewer", BuildAnimViewerScene);
    world.RegisterScene("UiSample", BuildUiSampleScene);
    world.RegisterScene("RunnerSandbox", BuildRunnerSandboxScene);
}
