/*
 * Switches the looping music when the runner enters a trigger, by mapping the zone's theme to a
 * clip held in the registry.
 */
#include "run/AudioInformation.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/core/Rendering.h"
#include "state/Modules.h"

const std::string& AudioInformation::ThemeClip(::AudioTheme theme) {
    switch (theme) {
    case ::AudioTheme::AudioBeachExb: return Modules::audioPlayBgBeachExb;
    case ::AudioTheme::AudioWaterOnRoad: return Modules::audioPlayBgWaterOnRoad;
    case ::AudioTheme::AudioBeach: return Modules::audioPlayBgBeach;
    case ::AudioTheme::AudioVillage: return Modules::audioPlayBgVillage;
    case ::AudioTheme::AudioCity: return Modules::audioPlayBgCity;
    case ::AudioTheme::AudioSnow: return Modules::audioPlayBgSnow;
    }
    // Reached only by a value outside the enum, such as 6 cast to it, which then shares the
    // AudioBeachExb track.
    return Modules::audioPlayBgBeachExb;
}

void AudioInformation::OnTriggerEnter(engine::Collider* other) {
    if (Modules::statusGame != StatusGame::play || !other || !Modules::mainCharacter) return;
    const engine::Transform* t = other->gameObject()->transform();
    // The collider may sit on a child of the character, so the character and its descendants both
    // count; other objects leave the music alone.
    if (t != Modules::mainCharacter->transform() && !t->IsChildOf(Modules::mainCharacter->transform())) return;
    Modules::mAudioCurrentTheme = ThemeClip(AudioTheme);
    engine::Camera* cam = engine::Camera::Main();
    Modules::PlayAudioClipLoop(Modules::mAudioCurrentTheme, cam ? cam->gameObject() : nullptr);
}
