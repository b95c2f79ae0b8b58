#pragma once
// A theme music zone: a trigger across the track; when the runner passes it during play, the
// zone's theme track becomes the current music and loops on the main camera.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

enum class AudioTheme { AudioBeachExb = 0, AudioWaterOnRoad = 1, AudioBeach = 2, AudioVillage = 3, AudioCity = 4, AudioSnow = 5 };

class AudioInformation : public engine::Component {
public:
    ::AudioTheme AudioTheme = ::AudioTheme::AudioBeachExb;

    // The registry clip of a theme's track.
    static const std::string& ThemeClip(::AudioTheme theme);

    void OnTriggerEnter(engine::Collider* other) override;
};
