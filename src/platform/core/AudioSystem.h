#pragma once
// Sound output. Clips are addressed by name ("audioCoin", "musicCity" ...); the back end finds
// or synthesises them. SdlAudio plays through the sound device (and runs silently, still
// answering clip lengths, when there is none); NullAudio is silence for headless worlds.
#include <string>

namespace engine {

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    // False when nothing can be heard (no device, or the null back end).
    virtual bool Available() const = 0;
    // Switches the music track (no-op when the same track already plays).
    virtual void PlayMusic(const std::string& clip, bool loop = true) = 0;
    virtual void StopMusic() = 0;
    // The track asked for last, or empty when none.
    virtual std::string CurrentMusic() const = 0;
    // Plays an effect on a free source; returns a voice id (0 when nothing plays).
    // pitch 1 is the clip's own; other values resample.
    virtual int PlayEffect(const std::string& clip, float volume = 1, float pitch = 1, bool loop = false) = 0;
    virtual void StopEffect(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void StopAllEffects() = 0;
    // 0..1, applied at once to what plays.
    virtual void SetMusicVolume(float v) = 0;
    virtual void SetEffectsVolume(float v) = 0;
    // Seconds at pitch 1; 0 when the length is not known.
    virtual float ClipLength(const std::string& clip) const = 0;
};

} // namespace engine
