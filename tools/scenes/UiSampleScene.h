#pragma once
// A page that shows off the UI toolkit: a title, currency counters that count up, a pulsing
// play button, switches, a language drop-down, a scrolling mission list with progress bars, a
// radial cooldown and a settings popup that opens and closes with the shared popup animation.
// Left alone it walks through its states (the popup opens after two seconds, closes after
// four, the drop-down opens after five), so timed screenshots catch each of them.
namespace engine {
class World;
}

void BuildUiSampleScene(engine::World& world);
