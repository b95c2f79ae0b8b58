#pragma once
// Sound output. Clips are addressed by name ("audioCoin", "musicCity" ...); the back end finds
// or synthesises them. With no sound device the null back end plays nothing and reports
// lengths from the clip table so timing code still works.
#include <string>

namespace engine {

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    virtual bool Available() const { return false; }
    // Switches the music track (no-op when the same track already plays).
    virtual void PlayMusic(const std::string& clip, bool loop = true) {}
    virtual void StopMusic() {}
    virtual std::string CurrentMusic() const { return {}; }
    // Plays an effect on a free source; returns a voice id (0 when nothing plays).
    // pitch 1 is the clip's own; other values resample.
    virtual int PlayEffect(const std::string& clip, float volume = 1, float pitch = 1, bool loop = false) { return 0; }
    virtual void StopEffect(int voice) {}
    virtual bool IsPlaying(int voice) const { return false; }
    virtual void StopAllEffects() {}
    // 0..1, applied at once to what plays.
    virtual void SetMusicVolume(float v) {}
    virtual void SetEffectsVolume(float v) {}
    virtual float ClipLength(const std::string& clip) const { return 0; }
};

using NullAudio = AudioSystem;

} // namespace engine
