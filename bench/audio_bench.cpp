// Costs on the sound path: resampling a coin for a new pitch (paid once per pitch step),
// a cached pitched play (paid per coin), and the music mixer's share of one audio block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/audio/MusicMixer.h"
#include "platform/audio/PcmResampler.h"
#include "platform/audio/SdlAudio.h"

namespace {

std::vector<int16_t> Tone(size_t frames, int channels) {
    std::vector<int16_t> s(frames * size_t(channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(8000 * std::sin(double(i / size_t(channels)) * 0.06));
    return s;
}

void BM_ResampleCoin(benchmark::State& state) {
    // The coin clip as the device holds it: 0.4 s of 22.05 kHz stereo.
    const auto clip = Tone(8820, 2);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PcmResampler::Resample(clip.data(), 8820, 2, 1.07f));
}
BENCHMARK(BM_ResampleCoin);

void BM_MixMusicBlockDuringCrossfade(benchmark::State& state) {
    engine::MusicMixer mixer(2, 22050);
    for (const char* name : {"a", "b"}) {
        auto t = std::make_shared<engine::MusicMixer::Track>();
        t->name = name;
        t->samples = Tone(22050 * 30, 2);
        mixer.Play(t, true, 1000.0f); // a fade longer than the run keeps both voices busy
    }
    // One device block: 512 frames, 23 ms of sound.
    std::vector<int16_t> block(512 * 2);
    for (auto _ : state) {
        std::fill(block.begin(), block.end(), int16_t(0));
        mixer.Mix(block.data(), 512);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_MixMusicBlockDuringCrossfade);

void BM_PlayCoinOnThePitchRamp(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudio audio(std::string(LANEDASH_SOURCE_DIR) + "/content");
    if (!audio.Available()) {
        state.SkipWithError("no audio device");
        return;
    }
    float pitch = 0.95f;
    for (auto _ : state) {
        const int v = audio.PlayEffect("audioCoin", 1, pitch);
        audio.StopEffect(v);
        pitch = pitch >= 1.1f ? 0.95f : std::min(1.1f, pitch + 0.04f);
    }
}
BENCHMARK(BM_PlayCoinOnThePitchRamp);

} // namespace
