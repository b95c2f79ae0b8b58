#pragma once
// The developer's scenes, started with `lanedash --scene NAME` (or `--anim-viewer`): "Demo"
// (the renderer's stand-in track), "UiSample" (the UI toolkit), "AnimViewer" (every character
// clip and particle effect) and "RunnerSandbox" (the runner, camera and chaser on a scratch
// floor). They are not part of the shipped game: the app links them in only when built with
// LANEDASH_TOOL_SCENES.
namespace engine {
class World;
}

void RegisterToolScenes(engine::World& world);
