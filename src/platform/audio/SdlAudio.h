#pragma once
// Sound through SDL2_mixer: a pool of effect sources (mixer channels) with volume, loop and
// pitch, and one music player that loops and crossfades tracks. Clips are addressed by name
// and read from <contentDir>/audio/<name>.wav (or .ogg) on first use, then kept.
//
// Pitch: the mixer has none, so an effect at another pitch is a resampled copy of the clip,
// cached per (clip, pitch rounded to kPitchStep); a coin streak climbing from 0.95 to 1.1
// settles on a handful of copies instead of resampling every coin.
//
// With no sound device (no driver, Mix_OpenAudio fails, or another SdlAudio already holds
// the mixer) the game runs silently: Available() is false, a line is logged once, effects
// return voice 0, and ClipLength still answers from the files' headers.
//
// Every function is for the main thread.
#include <memory>
#include <string>

#include "platform/core/AudioSystem.h"

namespace engine {

class SdlAudio final : public AudioSystem {
public:
    // Sources beyond 255 are not useful on any device and are capped there.
    explicit SdlAudio(std::string contentDir, int effectSources = 16);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Available() const override;
    // Returns at once: a track not yet in memory is decoded on a worker thread and fades in
    // when ready (CurrentMusic names it meanwhile). A missing or undecodable clip is logged
    // once and leaves the current music playing.
    void PlayMusic(const std::string& clip, bool loop = true) override;
    void StopMusic() override;
    std::string CurrentMusic() const override;
    // Plays on the first idle source; 0 when the clip is missing, every source is busy or
    // there is no device. Volume is clamped to 0..1, pitch to 0.25..4 (non-finite: 1).
    int PlayEffect(const std::string& clip, float volume = 1, float pitch = 1, bool loop = false) override;
    void StopEffect(int voice) override;
    // False for 0, for a finished voice and for an id whose source has been reused since.
    bool IsPlaying(int voice) const override;
    void StopAllEffects() override;
    void SetMusicVolume(float v) override;
    void SetEffectsVolume(float v) override;
    // Seconds at pitch 1, from the file header; 0 for a missing or unreadable clip.
    float ClipLength(const std::string& clip) const override;

    // A requested track is still being decoded.
    bool MusicLoading() const;
    // Resampled effect copies currently cached, over every clip.
    int CachedPitchVariants() const;
    // Frames of the cached chunk a PlayEffect with this clip and pitch would use, in the
    // device's rate (0 when unavailable or the clip is missing). Loads like PlayEffect does.
    int EffectFrames(const std::string& clip, float pitch = 1);
    int DeviceRate() const;

    static constexpr float kPitchStep = 0.01f;
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;
    static constexpr float kCrossfadeSeconds = 0.6f;
    static constexpr float kStopFadeSeconds = 0.15f;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
