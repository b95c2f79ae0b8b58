#pragma once
// Silence: the sound of a world nobody gave a back end (the headless game, most tests). Nothing
// plays, no music is current, every effect gets voice 0 and no clip has a length.
#include "platform/core/AudioSystem.h"

namespace engine {

class NullAudio : public AudioSystem {
public:
    bool Available() const override { return false; }
    void PlayMusic(const std::string&, bool = true) override {}
    void StopMusic() override {}
    std::string CurrentMusic() const override { return {}; }
    int PlayEffect(const std::string&, float = 1, float = 1, bool = false) override { return 0; }
    void StopEffect(int) override {}
    bool IsPlaying(int) const override { return false; }
    void StopAllEffects() override {}
    void SetMusicVolume(float) override {}
    void SetEffectsVolume(float) override {}
    float ClipLength(const std::string&) const override { return 0; }
};

} // namespace engine
