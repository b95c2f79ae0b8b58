#include "platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/ClipFileInfo.h"
#include "platform/audio/MusicMixer.h"
#include "platform/audio/PcmResampler.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Audio";
// The rate content/audio is written at.
constexpr int kClipRate = 22050;
// A coin streak uses about five pitches; several clips at a few pitches each fit well
// within this, and an effect played at random pitches cannot grow the cache without bound.
constexpr size_t kMaxPitchVariants = 48;
// The current track, the one fading out and the next one likely to come back.
constexpr size_t kMaxMusicTracks = 3;
// One SDL_mixer per process: a second SdlAudio runs silent instead of fighting the first.
bool gMixerTaken = false;

// SDL_mixer's loaders are not safe to run on two threads at once: SDL picks its sample format
// converters on first use with no lock, and two tracks decoding together then sometimes failed
// with "No conversion from source format to float available", leaving a good clip marked
// unplayable for the rest of the session. Every decode, the effects' on the main thread and
// the music's on the loaders, goes through this one lock.
std::mutex gDecodeMutex;

Mix_Chunk* LoadClip(const std::string& path) {
    std::lock_guard<std::mutex> lock(gDecodeMutex);
    return Mix_LoadWAV(path.c_str());
}

bool IsClipName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

int MixerVolume(float voice, float master) { return int(std::lround(Clamp01(voice) * Clamp01(master) * MIX_MAX_VOLUME)); }

void SDLCALL MixMusicHook(void* udata, Uint8* stream, int len) {
    auto* mixer = static_cast<MusicMixer*>(udata);
    mixer->Mix(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t)) / mixer->Channels());
}

} // namespace

struct SdlAudio::Impl {
    struct Variant {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
        uint64_t lastUse = 0;
    };
    struct Effect {
        Mix_Chunk* base = nullptr;
        std::map<int, Variant> variants; // by pitch in kPitchStep units
    };
    struct Source {
        int voice = 0;
        float volume = 1;
        Mix_Chunk* chunk = nullptr;
    };

    std::string audioDir;
    bool available = false;
    int rate = 0;
    int channels = 0;
    std::vector<Source> sources;
    std::unordered_map<std::string, Effect> effects;
    int variantCount = 0;
    uint64_t useCounter = 0;
    int generation = 0;

    std::unique_ptr<MusicMixer> music;
    std::list<std::shared_ptr<const MusicMixer::Track>> tracks; // decoded, most recent first
    std::string requestedMusic; // what the game asked for last; "" after StopMusic
    float musicVolume = 1;
    float effectsVolume = 1;

    // Tracks are decoded on worker threads: a 30 s track takes ~10 ms to read and convert,
    // a stall the player would see at a theme change. The newest request wins; a load that
    // finishes after a newer request only joins the cache.
    struct LoadResult {
        std::string clip;
        std::shared_ptr<const MusicMixer::Track> track; // null: failed, see error
        std::string error;
    };
    std::mutex loadMutex;          // guards latestRequest and finished
    uint64_t latestRequest = 0;
    std::vector<LoadResult> finished;
    std::vector<std::future<void>> loads;
    std::multiset<std::string> loading; // one entry per load in flight (main thread)

    mutable std::unordered_set<std::string> reported;
    std::unordered_set<std::string> unplayable; // missing or undecodable: not looked up again
    mutable std::unordered_map<std::string, float> lengths;

    // Logs a problem with one clip the first time only: the same missing clip is asked for
    // every coin, and a log line per frame would drown everything else.
    void ReportOnce(const std::string& clip, const std::string& what) const {
        if (reported.insert(clip).second) LOGW(kTag) << "clip '" << clip << "' " << what;
    }

    std::string Resolve(const std::string& clip) const {
        if (!IsClipName(clip)) {
            ReportOnce(clip, "is not a plain clip name; nothing plays");
            return {};
        }
        std::error_code ec;
        for (const char* ext : {".wav", ".ogg"}) {
            std::string path = audioDir + "/" + clip + ext;
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
        ReportOnce(clip, "not found in " + audioDir + "; nothing plays");
        return {};
    }

    Mix_Chunk* BaseChunk(const std::string& clip) {
        auto it = effects.find(clip);
        if (it != effects.end()) return it->second.base;
        if (unplayable.count(clip)) return nullptr;
        const std::string path = Resolve(clip);
        if (path.empty()) {
            unplayable.insert(clip);
            return nullptr;
        }
        Mix_Chunk* chunk = Files::Check(path, Files::kMediaLimit, "Audio") == Files::ReadStatus::Ok ? LoadClip(path) : nullptr;
        if (!chunk || chunk->alen == 0) {
            ReportOnce(clip, std::string("cannot be decoded (") + Mix_GetError() + "); nothing plays");
            if (chunk) Mix_FreeChunk(chunk);
            unplayable.insert(clip);
            return nullptr;
        }
        effects[clip].base = chunk;
        return chunk;
    }

    bool ChunkIsPlaying(const Mix_Chunk* chunk) const {
        for (size_t ch = 0; ch < sources.size(); ++ch)
            if (sources[ch].chunk == chunk && Mix_Playing(int(ch))) return true;
        return false;
    }

    void EvictOneVariant() {
        Effect* owner = nullptr;
        std::map<int, Variant>::iterator victim;
        for (auto& [name, effect] : effects) {
            for (auto it = effect.variants.begin(); it != effect.variants.end(); ++it) {
                if (ChunkIsPlaying(it->second.chunk)) continue;
                if (!owner || it->second.lastUse < victim->second.lastUse) {
                    owner = &effect;
                    victim = it;
                }
            }
        }
        if (!owner) return;
        Mix_FreeChunk(victim->second.chunk);
        owner->variants.erase(victim);
        --variantCount;
    }

    Mix_Chunk* EffectChunk(const std::string& clip, float pitch) {
        Mix_Chunk* base = BaseChunk(clip);
        if (!base) return nullptr;
        if (!std::isfinite(pitch)) pitch = 1;
        pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
        const int key = int(std::lround(pitch / kPitchStep));
        if (key == int(std::lround(1.0f / kPitchStep))) return base;

        Effect& effect = effects[clip];
        auto it = effect.variants.find(key);
        if (it != effect.variants.end()) {
            it->second.lastUse = ++useCounter;
            return it->second.chunk;
        }
        if (size_t(variantCount) >= kMaxPitchVariants) EvictOneVariant();
        const size_t frames = base->alen / sizeof(int16_t) / size_t(channels);
        Variant v;
        v.pcm = PcmResampler::Resample(reinterpret_cast<const int16_t*>(base->abuf), frames, channels, float(key) * kPitchStep);
        v.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(v.pcm.data()), Uint32(v.pcm.size() * sizeof(int16_t)));
        if (!v.chunk) {
            LOGW(kTag) << "cannot make a pitched copy of '" << clip << "': " << Mix_GetError();
            return base;
        }
        v.lastUse = ++useCounter;
        ++variantCount;
        // The map node keeps the vector (and so the chunk's buffer) where it is.
        return effect.variants.emplace(key, std::move(v)).first->second.chunk;
    }

    std::shared_ptr<const MusicMixer::Track> CachedTrack(const std::string& clip) {
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            if ((*it)->name == clip) {
                tracks.splice(tracks.begin(), tracks, it);
                return tracks.front();
            }
        }
        return nullptr;
    }

    void CacheTrack(std::shared_ptr<const MusicMixer::Track> track) {
        if (CachedTrack(track->name)) return;
        tracks.push_front(std::move(track));
        while (tracks.size() > kMaxMusicTracks) tracks.pop_back();
    }

    // Runs on a worker thread: reads only the file and the mixer's fixed output format.
    static LoadResult DecodeTrack(const std::string& clip, const std::string& path, int channels) {
        LoadResult r{clip, nullptr, {}};
        if (Files::Check(path, Files::kMediaLimit, "Audio") != Files::ReadStatus::Ok) {
            r.error = "it is not a readable sound file";
            return r;
        }
        Mix_Chunk* chunk = LoadClip(path);
        if (!chunk || chunk->alen == 0) {
            r.error = chunk ? "it holds no sound" : Mix_GetError();
            if (chunk) Mix_FreeChunk(chunk);
            return r;
        }
        auto track = std::make_shared<MusicMixer::Track>();
        track->name = clip;
        track->channels = channels;
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        track->samples.assign(pcm, pcm + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
        r.track = std::move(track);
        return r;
    }

    void StartLoad(const std::string& clip, const std::string& path, bool loop, uint64_t request) {
        loading.insert(clip);
        loads.push_back(std::async(std::launch::async, [this, clip, path, loop, request] {
            LoadResult r = DecodeTrack(clip, path, channels);
            std::lock_guard<std::mutex> lock(loadMutex);
            if (r.track && request == latestRequest) music->Play(r.track, loop, kCrossfadeSeconds);
            finished.push_back(std::move(r));
        }));
    }

    // Folds finished loads into the cache and reports failures; main thread.
    void Reap() {
        std::vector<LoadResult> done;
        {
            std::lock_guard<std::mutex> lock(loadMutex);
            done.swap(finished);
        }
        for (auto& r : done) {
            if (auto it = loading.find(r.clip); it != loading.end()) loading.erase(it);
            if (r.track) {
                CacheTrack(std::move(r.track));
                continue;
            }
            ReportOnce(r.clip, "cannot be decoded (" + r.error + "); the music stays as it was");
            unplayable.insert(r.clip);
            if (requestedMusic == r.clip) {
                auto current = music->Current();
                requestedMusic = current ? current->name : std::string();
            }
        }
        loads.erase(std::remove_if(loads.begin(), loads.end(),
                                   [](std::future<void>& f) {
                                       return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                   }),
                    loads.end());
    }

    uint64_t NewRequest() {
        std::lock_guard<std::mutex> lock(loadMutex);
        return ++latestRequest;
    }

    int SourceOf(int voice) const {
        if (voice <= 0) return -1;
        const int ch = (voice & 0xFF) - 1;
        if (ch < 0 || size_t(ch) >= sources.size() || sources[size_t(ch)].voice != voice) return -1;
        return ch;
    }

    // The low byte names the source and the rest counts plays, so an id kept after its
    // sound ended never matches the next sound on the same source.
    int NewVoice(int ch) {
        generation = generation % 0x7FFFFF + 1;
        return (generation << 8) | (ch + 1);
    }
};

SdlAudio::SdlAudio(std::string contentDir, int effectSources) : impl_(std::make_unique<Impl>()) {
    impl_->audioDir = std::move(contentDir) + "/audio";
    effectSources = std::clamp(effectSources, 1, 255);

    if (gMixerTaken) {
        LOGW(kTag) << "another audio back end holds the sound device; this one stays silent";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        LOGW(kTag) << "no sound device (" << SDL_GetError() << "); the game plays silently";
        return;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) LOGD(kTag) << "no Ogg decoder: " << Mix_GetError();
    // The device runs at the clips' own rate, so loading a clip needs no rate conversion
    // (converting a 30 s track to 44.1 kHz took about 60 ms, a visible stall at a theme
    // change). Only the format is pinned: the music hook and the resampler work in 16 bits.
    if (Mix_OpenAudioDevice(kClipRate, AUDIO_S16SYS, 2, 512, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) < 0) {
        LOGW(kTag) << "no sound device (" << Mix_GetError() << "); the game plays silently";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&impl_->rate, &format, &impl_->channels);
    if (format != AUDIO_S16SYS || impl_->channels <= 0) {
        LOGW(kTag) << "sound device opened in an unusable format; the game plays silently";
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(effectSources);
    impl_->sources.resize(size_t(effectSources));
    impl_->music = std::make_unique<MusicMixer>(impl_->channels, impl_->rate);
    Mix_HookMusic(&MixMusicHook, impl_->music.get());
    impl_->available = true;
    gMixerTaken = true;
    LOGI(kTag) << "sound on '" << (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") << "' at "
               << impl_->rate << " Hz, " << impl_->channels << " channels, " << effectSources << " effect sources";
}

SdlAudio::~SdlAudio() {
    if (!impl_->available) return;
    for (auto& f : impl_->loads) f.wait();
    // Unhooking waits for a running mix callback, so the music mixer can go after this.
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [name, effect] : impl_->effects) {
        for (auto& [key, v] : effect.variants) Mix_FreeChunk(v.chunk);
        if (effect.base) Mix_FreeChunk(effect.base);
    }
    impl_->effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerTaken = false;
}

bool SdlAudio::Available() const { return impl_->available; }

void SdlAudio::PlayMusic(const std::string& clip, bool loop) {
    Impl& d = *impl_;
    if (d.available) d.Reap();
    if (clip == d.requestedMusic && !clip.empty()) {
        if (!d.available || d.loading.count(clip)) return;
        auto current = d.music->Current();
        if (current && current->name == clip) return;
    }
    if (d.unplayable.count(clip)) return;
    auto track = d.available ? d.CachedTrack(clip) : nullptr;
    const std::string path = track ? std::string() : d.Resolve(clip);
    if (!track && path.empty()) {
        d.unplayable.insert(clip);
        return;
    }
    d.requestedMusic = clip;
    if (!d.available) return;
    const uint64_t request = d.NewRequest();
    if (track) d.music->Play(std::move(track), loop, kCrossfadeSeconds);
    else d.StartLoad(clip, path, loop, request);
}

void SdlAudio::StopMusic() {
    Impl& d = *impl_;
    d.requestedMusic.clear();
    if (!d.available) return;
    d.NewRequest();
    d.music->Stop(kStopFadeSeconds);
}

std::string SdlAudio::CurrentMusic() const {
    Impl& d = *impl_;
    if (!d.available || d.requestedMusic.empty()) return d.requestedMusic;
    d.Reap();
    if (d.loading.count(d.requestedMusic)) return d.requestedMusic;
    auto current = d.music->Current();
    return current && current->name == d.requestedMusic ? d.requestedMusic : std::string();
}

bool SdlAudio::MusicLoading() const {
    impl_->Reap();
    return !impl_->loading.empty();
}

int SdlAudio::PlayEffect(const std::string& clip, float volume, float pitch, bool loop) {
    Impl& d = *impl_;
    if (!d.available) return 0;
    Mix_Chunk* chunk = d.EffectChunk(clip, pitch);
    if (!chunk) return 0;
    for (size_t ch = 0; ch < d.sources.size(); ++ch) {
        if (Mix_Playing(int(ch))) continue;
        Impl::Source& s = d.sources[ch];
        s.volume = Clamp01(volume);
        s.chunk = chunk;
        Mix_Volume(int(ch), MixerVolume(s.volume, d.effectsVolume));
        if (Mix_PlayChannel(int(ch), chunk, loop ? -1 : 0) < 0) {
            LOGD(kTag) << "cannot play '" << clip << "': " << Mix_GetError();
            s.chunk = nullptr;
            return 0;
        }
        s.voice = d.NewVoice(int(ch));
        return s.voice;
    }
    return 0;
}

void SdlAudio::StopEffect(int voice) {
    const int ch = impl_->SourceOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

bool SdlAudio::IsPlaying(int voice) const {
    const int ch = impl_->SourceOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::StopAllEffects() {
    if (impl_->available) Mix_HaltChannel(-1);
}

void SdlAudio::SetMusicVolume(float v) {
    impl_->musicVolume = Clamp01(v);
    if (impl_->available) impl_->music->SetVolume(impl_->musicVolume);
}

void SdlAudio::SetEffectsVolume(float v) {
    Impl& d = *impl_;
    d.effectsVolume = Clamp01(v);
    if (!d.available) return;
    for (size_t ch = 0; ch < d.sources.size(); ++ch)
        Mix_Volume(int(ch), MixerVolume(d.sources[ch].volume, d.effectsVolume));
}

float SdlAudio::ClipLength(const std::string& clip) const {
    auto it = impl_->lengths.find(clip);
    if (it != impl_->lengths.end()) return it->second;
    const std::string path = impl_->Resolve(clip);
    float seconds = 0;
    if (!path.empty()) {
        if (auto info = ClipFileInfo::Read(path)) seconds = float(info->seconds);
        else impl_->ReportOnce(clip, "has a header that cannot be read; its length counts as 0");
    }
    impl_->lengths[clip] = seconds;
    return seconds;
}

int SdlAudio::CachedPitchVariants() const { return impl_->variantCount; }

int SdlAudio::EffectFrames(const std::string& clip, float pitch) {
    if (!impl_->available) return 0;
    Mix_Chunk* chunk = impl_->EffectChunk(clip, pitch);
    return chunk ? int(chunk->alen / sizeof(int16_t) / size_t(impl_->channels)) : 0;
}

int SdlAudio::DeviceRate() const { return impl_->rate; }

} // namespace engine
