#pragma once
// The desktop's five simulated advert networks, each with the personality its entry of
// content/desktop_ads.json gives (a missing or broken file or entry is logged and the
// built-in personality used). A scripted run replaces every personality: "complete" fills
// every load at once and every view is watched to the end at once, "close" closes every view
// at once before its end, "fail" fills every load but no view can be played, "none" fills no
// load. The hub is told these adverts need no network.
#include <map>
#include <string>

#include "app/desktop/SimulatedAdNetwork.h"
#include "services/ServiceHub.h"

namespace engine {
class World;
}

// `script` empty: the personalities of the file; otherwise complete, close, fail or none.
void AddDesktopAdverts(engine::World& world, ServiceSeams& seams, const std::string& script);
// The personality every network gets in a scripted run; false for an unknown script.
bool ScriptedAdPersonality(const std::string& script, AdPersonality& out);
// Personalities by network name ("ADMOB") read from a file's text; entries it lacks are absent.
std::map<std::string, AdPersonality> ReadAdPersonalities(const std::string& text, const std::string& sourceName);
