#pragma once
// The music player: whole tracks held as device-format PCM, mixed by the audio thread, with
// a short crossfade when the track changes so a theme switch mid-run never clicks or leaves
// a gap. Kept free of SDL so the fades can be checked sample by sample without a device.
//
// Threads: Stop/SetVolume/IsPlaying/Current are for the main thread; Play comes from the
// main thread or from a track loader the moment its track is decoded (the caller orders its
// Play calls, so the newest request is the last one made); Mix runs on the audio thread. One
// mutex guards the voices; callers hold it only to swap state. The audio thread never drops
// the last reference to a track, so big buffers are freed off it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class MusicMixer {
public:
    struct Track {
        std::string name;
        std::vector<int16_t> samples; // interleaved, in the mixer's channel count
        int channels = 2;
        size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    };

    MusicMixer(int channels, int sampleRate);

    // Starts `track` from its beginning. Whatever plays fades out over fadeSeconds while the
    // new track fades in over the same time; from silence the new track starts at once.
    void Play(std::shared_ptr<const Track> track, bool loop, float fadeSeconds);
    // Fades everything out over fadeSeconds (0 cuts at once).
    void Stop(float fadeSeconds);
    // 0..1 (clamped), heard from the next mixed block on.
    void SetVolume(float volume);
    float Volume() const { return volume_.load(std::memory_order_relaxed); }
    int Channels() const { return channels_; }
    // The newest track is still sounding: false after Stop and after a one-shot track ends.
    bool IsPlaying() const;
    std::shared_ptr<const Track> Current() const;

    // Adds `frames` frames of music into `out` (interleaved, saturating).
    void Mix(int16_t* out, int frames);

private:
    static constexpr int kVoices = 4;
    struct Voice {
        std::shared_ptr<const Track> track;
        size_t frame = 0;
        bool loop = true;
        bool active = false;
        float gain = 0;   // the fade envelope, 0..1
        float target = 0;
        float step = 0;   // envelope change per frame
    };

    float StepFor(float seconds) const;
    void ReleaseIdleLocked();

    const int channels_;
    const int sampleRate_;
    mutable std::mutex mutex_;
    Voice voices_[kVoices];
    int current_ = -1;
    std::atomic<float> volume_{1.0f};
};

} // namespace engine
