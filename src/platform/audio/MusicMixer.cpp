/*
 * Mixes up to four fading tracks into 16-bit output. Play and Stop set each voice's target and
 * step under the mutex; Mix then moves the gains frame by frame, adds the samples and marks
 * finished voices inactive. Their tracks stay referenced until the next Play or Stop releases them
 * on the calling thread. The volume is an atomic outside the mutex, applied on top of the fades.
 */
#include "platform/audio/MusicMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Long enough to hide the step of a hard start, short enough to hear as "at once".
constexpr float kDeclickSeconds = 0.01f;
} // namespace

MusicMixer::MusicMixer(int channels, int sampleRate)
    : channels_(channels > 0 ? channels : 1), sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

float MusicMixer::StepFor(float seconds) const {
    // Written as a negated test so NaN also takes the one-frame jump; 0.01 s at 44100 Hz gives
    // 1/441 per frame.
    if (!(seconds > 0)) return 1.0f;
    return 1.0f / (seconds * float(sampleRate_));
}

void MusicMixer::ReleaseIdleLocked() {
    for (int i = 0; i < kVoices; ++i)
        if (!voices_[i].active) voices_[i].track.reset();
}

void MusicMixer::Play(std::shared_ptr<const Track> track, bool loop, float fadeSeconds) {
    if (!track || track->Frames() == 0 || track->channels != channels_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    bool audible = false;
    for (auto& v : voices_) {
        if (!v.active) continue;
        audible = audible || v.gain > 0;
        v.target = 0;
        // The step covers a full 0-to-1 swing, so a voice caught at gain 0.5 is silent after half
        // of fadeSeconds.
        v.step = StepFor(fadeSeconds);
    }
    int slot = -1;
    for (int i = 0; i < kVoices && slot < 0; ++i)
        if (!voices_[i].active) slot = i;
    if (slot < 0) {
        // Rapid switching filled every slot: reuse the quietest fading voice.
        slot = 0;
        for (int i = 1; i < kVoices; ++i)
            if (voices_[i].gain < voices_[slot].gain) slot = i;
    }
    Voice& v = voices_[slot];
    v.track = std::move(track);
    v.frame = 0;
    v.loop = loop;
    v.active = true;
    v.gain = 0;
    v.target = 1;
    v.step = StepFor(audible ? fadeSeconds : kDeclickSeconds);
    current_ = slot;
    ReleaseIdleLocked();
}

void MusicMixer::Stop(float fadeSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (!v.active) continue;
        if (fadeSeconds > 0) {
            v.target = 0;
            v.step = StepFor(fadeSeconds);
        } else {
            v.active = false;
        }
    }
    // Cleared even while voices still fade, so IsPlaying and Current report nothing during the
    // fade-out.
    current_ = -1;
    ReleaseIdleLocked();
}

void MusicMixer::SetVolume(float volume) {
    // clamp would pass NaN through, and it would then reach the sample arithmetic in Mix.
    if (!std::isfinite(volume)) volume = 0;
    volume_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

bool MusicMixer::IsPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_ >= 0 && voices_[current_].active;
}

std::shared_ptr<const MusicMixer::Track> MusicMixer::Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (current_ < 0 || !voices_[current_].active) return nullptr;
    return voices_[current_].track;
}

void MusicMixer::Mix(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    const float volume = volume_.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (!v.active || !v.track) continue;
        const int16_t* src = v.track->samples.data();
        const size_t total = v.track->Frames();
        int16_t* dst = out;
        for (int f = 0; f < frames; ++f, dst += channels_) {
            if (v.frame >= total) {
                // Only the flag changes here; dropping the track could free its buffer on the
                // audio thread.
                if (!v.loop) { v.active = false; break; }
                v.frame = 0;
            }
            if (v.gain != v.target) {
                // min and max stop the gain exactly on target: 0.9 with step 0.25 becomes 1, not
                // 1.15, so the test above ends the fade.
                v.gain = v.gain < v.target ? std::min(v.target, v.gain + v.step) : std::max(v.target, v.gain - v.step);
            }
            if (v.gain <= 0 && v.target <= 0) { v.active = false; break; }
            const float g = v.gain * volume;
            const int16_t* s = src + v.frame * size_t(channels_);
            for (int c = 0; c < channels_; ++c) {
                const int mixed = int(dst[c]) + int(std::lrint(float(s[c]) * g));
                // Clamped after each voice is added: 30000 plus 10000 becomes 32767 rather than
                // wrapping negative.
                dst[c] = int16_t(std::clamp(mixed, -32768, 32767));
            }
            ++v.frame;
        }
    }
}

} // namespace engine
