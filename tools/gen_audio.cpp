// Synthesises every sound and music clip the game plays, from code alone: oscillators,
// envelopes, noise, filters, a small reverb and a step sequencer. Writes 22050 Hz mono
// 16-bit WAV files named after the clips plus clips.json, the index the game and its tests
// read. Output is deterministic (fixed seeds), so regenerating gives identical files.
//
//   gen_audio [--out DIR] [--only NAME]...
//
// DIR defaults to the source tree's content/audio.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef LANEDASH_SOURCE_DIR
// Used when the build does not define the source folder; the default output is then
// ./content/audio, relative to the directory the tool is started from.
#define LANEDASH_SOURCE_DIR "."
#endif

namespace {

// Oscillators, filters and the WAV header all take the rate from here. The reverb's delay lines
// are counted in samples, so a new rate would also change its echo times and its character.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

// A small xorshift generator, used in place of the standard distributions because their results
// may differ between libraries. The seed is multiplied and offset so that small seeds give well
// spread states. The order and number of draws are part of the output: one extra draw inside a
// voice changes all later random values taken from the same generator.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { Next(); }
    uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power
    // -53. The result lies from 0 up to but not including 1.
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    float Noise() { return float(Uniform() * 2 - 1); }
};

// Folds in one byte at a time by XOR and multiplication, so a name alone fixes its seed on any
// platform. Renaming a clip, part or drum line therefore changes its noise and timing.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Note 69 is 440 Hz and twelve steps double the frequency, so 81 gives 880 Hz. Fractional notes
// are allowed.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
// Rounds to the nearest sample: 0.02 s becomes 441 samples.
int Samples(double seconds) { return int(std::lround(seconds * kRate)); }

void Ensure(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.0f);
}

// Mixes src into dst and lengthens dst when src runs past its end, so a caller that needs a fixed
// length must resize afterwards. A negative start drops the whole sound instead of its first
// samples, which is why RenderMix clamps its onsets to 0.
void AddAt(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1) {
    const int at = Samples(atSeconds);
    if (at < 0) return;
    Ensure(dst, size_t(at) + src.size());
    for (size_t i = 0; i < src.size(); ++i) dst[size_t(at) + i] += src[i] * gain;
}

// Exponential decay that reaches -60 dB after `t60` seconds.
double Decay(double t, double t60) { return std::exp(-6.907755 * t / t60); }

// Correction for a jump at the phase wrap, where t is the phase in cycles and dt the phase step
// per sample. It differs from zero only within one sample of the wrap: -1 right after it (t = 0),
// close to +1 right before it, fading to 0 at a distance of dt. Saw subtracts it, so at phase 0
// its value is -1 - (-1) = 0, halfway through the jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Band-limited oscillator: the saw and pulse carry polyBLEP corrections, so high notes do
// not fold back into harsh aliases at this low sample rate.
struct Osc {
    // Position within the cycle, from 0 to 1, kept between calls. Because it is carried on and not
    // computed from time, the frequency may change at each sample without a click.
    double phase = 0;
    double Sine(double hz) { return Step(hz, std::sin(kTwoPi * phase)); }
    double Tri(double hz) {
        double v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        return Step(hz, v);
    }
    double Saw(double hz) {
        const double dt = hz / kRate;
        double v = 2 * phase - 1 - PolyBlep(phase, dt);
        return Step(hz, v);
    }
    // A pulse has two jumps, up at phase 0 and down at `width`, and each needs its own correction.
    // The second uses the phase measured from the falling edge: with width 0.25 and phase 0.1, p2
    // is -0.15, which wraps to 0.85.
    double Pulse(double hz, double width) {
        const double dt = hz / kRate;
        double v = phase < width ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        double p2 = phase - width;
        if (p2 < 0) p2 += 1;
        v -= PolyBlep(p2, dt);
        return Step(hz, v);
    }
    // Moves the phase on by one sample and hands back the value the caller worked out from the
    // phase before the move. Taking off the floor keeps the phase in range even when the step is
    // longer than a cycle.
    double Step(double hz, double v) {
        phase += hz / kRate;
        phase -= std::floor(phase);
        return v;
    }
};

// Zero-delay-feedback state-variable filter; cutoff may move every sample.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double low = 0, band = 0, high = 0;
    // Advances the filter by one sample and leaves all three outputs ready, with high + k * band +
    // low equal to the input. The cutoff is held below 0.45 of the rate (9922.5 Hz) because the
    // tangent runs to infinity at half the rate, and q has a floor so the division stays finite.
    // ic1 and ic2 are the filter's memory.
    void Run(double x, double cutoff, double q) {
        cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
        const double g = std::tan(kPi * cutoff / kRate);
        const double k = 1.0 / std::max(q, 0.05);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    // Low, High and Band each run the filter once, so call just one of them per sample on a given
    // Svf. To use two outputs of the same input, call Run and read the fields.
    double Low(double x, double c, double q = 0.707) { Run(x, c, q); return low; }
    double High(double x, double c, double q = 0.707) { Run(x, c, q); return high; }
    double Band(double x, double c, double q = 0.707) { Run(x, c, q); return band; }
};

// Filters in place from a silent start. The length stays the same, so any ringing past the end of
// the buffer is lost.
void LowPass(Buffer& b, double cutoff, double q = 0.707) {
    Svf f;
    for (auto& s : b) s = float(f.Low(s, cutoff, q));
}
void HighPass(Buffer& b, double cutoff, double q = 0.707) {
    Svf f;
    for (auto& s : b) s = float(f.High(s, cutoff, q));
}

// Mono Schroeder-Moorer reverb (comb bank into allpasses), tuned for 22050 Hz.
class Reverb {
public:
    // The comb lengths are unequal so that their echoes do not fall together; they run from 558
    // samples (about 25 ms) to 808 (about 37 ms). `size` is the feedback of the combs and must
    // stay below 1, or the tail would grow instead of dying. `damp` is how much of the previous
    // value the low-pass in each loop keeps, so a higher value gives a duller tail.
    Reverb(double size, double damp) : size_(size), damp_(damp) {
        const int combs[] = {558, 594, 638, 678, 711, 745, 778, 808};
        const int passes[] = {278, 220, 170, 112};
        for (int n : combs) combs_.push_back({std::vector<float>(size_t(n), 0.0f), 0, 0});
        for (int n : passes) passes_.push_back({std::vector<float>(size_t(n), 0.0f), 0, 0});
    }
    // Each line is read before it is overwritten, which makes its delay equal to its length. The
    // input is scaled by 0.015 because eight resonating combs are summed: at size 0.82 a steady
    // input builds up to 1 / 0.18, about 5.6 times, in one comb, and 8 * 5.6 * 0.015 comes to
    // about 0.67.
    float Run(float x) {
        float out = 0;
        for (auto& c : combs_) {
            float y = c.buf[c.pos];
            c.store = float(y * (1 - damp_) + c.store * damp_);
            c.buf[c.pos] = float(x * 0.015f + c.store * size_);
            c.pos = (c.pos + 1) % c.buf.size();
            out += y;
        }
        // The allpasses run one after another, each feeding the next. They multiply the number of
        // echoes while leaving the balance of frequencies as the combs made it.
        for (auto& a : passes_) {
            float y = a.buf[a.pos];
            a.buf[a.pos] = out + y * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            out = y - out;
        }
        return out;
    }

private:
    // One circular delay line. `store` is the memory of the comb's low-pass; the allpasses leave
    // it at 0.
    struct Line {
        std::vector<float> buf;
        size_t pos;
        float store;
    };
    double size_, damp_;
    std::vector<Line> combs_, passes_;
};

// Returns the reverberated sound alone, without the input. `tail` adds samples of silence at the
// end of the input so the lines can ring out; with 0 the ringing is cut at the input's length.
Buffer ApplyReverb(const Buffer& in, double size, double damp, size_t tail = 0) {
    Reverb r(size, damp);
    Buffer out(in.size() + tail, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) out[i] = r.Run(i < in.size() ? in[i] : 0.0f);
    return out;
}

// Returns the repeats alone. The first comes back at full level and untouched; later ones have
// passed through the low-pass and the feedback, so with 0.38 they have levels of about 1, 0.38 and
// 0.14, each duller than the last. The line holds at least one sample, which keeps the modulo
// valid for very short times.
Buffer ApplyEcho(const Buffer& in, double seconds, double feedback, double tone) {
    const size_t d = size_t(std::max(1, Samples(seconds)));
    Buffer out(in.size(), 0.0f);
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    Svf lp;
    for (size_t i = 0; i < in.size(); ++i) {
        float y = line[pos];
        out[i] = y;
        line[pos] = float(in[i] + lp.Low(y, tone) * feedback);
        pos = (pos + 1) % d;
    }
    return out;
}

// An empty or silent buffer gives 0, and the callers test for that before they divide or take a
// logarithm.
double Rms(const Buffer& b) {
    if (b.empty()) return 0;
    double s = 0;
    for (float v : b) s += double(v) * v;
    return std::sqrt(s / double(b.size()));
}

double Peak(const Buffer& b) {
    double p = 0;
    for (float v : b) p = std::max(p, double(std::fabs(v)));
    return p;
}

// Soft knee above `knee`: peaks are rounded off instead of clipping, and nothing reaches 1.
float SoftLimit(float x, float knee = 0.75f) {
    const float a = std::fabs(x);
    if (a <= knee) return x;
    // The part above the knee is squeezed into the room left below 0.98. The curve starts with
    // slope 1, so there is no corner at the knee. With knee 0.75 an input of 1.2 gives 0.75 + 0.23
    // * tanh(0.45 / 0.23), about 0.97.
    const float room = 0.98f - knee;
    const float y = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -y : y;
}

// A plain gain, so the shape of the wave is kept, unlike in Master. A peak of 1.5 with a target of
// 0.6 gives a factor of 0.4. Silence is returned as it is, since there is no peak to divide by.
void NormalizePeak(Buffer& b, double peak) {
    const double p = Peak(b);
    if (p <= 0) return;
    const float g = float(peak / p);
    for (auto& v : b) v *= g;
}

// Sets loudness by RMS, then rounds off the few peaks that would pass the limit.
void Master(Buffer& b, double rmsDb) {
    const double r = Rms(b);
    if (r <= 0) return;
    // Turns decibels into a linear level: -17 dB is about 0.141. The limiter runs after this gain
    // and can only lower samples, so the finished RMS is at or slightly below the target.
    const float g = float(std::pow(10.0, rmsDb / 20.0) / r);
    for (auto& v : b) v = SoftLimit(v * g);
}

// Ramps reach exactly 0 at the first and last sample, so a clip starts and stops without a click.
// Both lengths are held to the buffer's size; in a very short buffer the ramps overlap and
// multiply. A time of 0 skips that side.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const int fi = std::min<int>(Samples(inSeconds), int(b.size()));
    const int fo = std::min<int>(Samples(outSeconds), int(b.size()));
    for (int i = 0; i < fi; ++i) b[size_t(i)] *= float(i) / float(fi);
    for (int i = 0; i < fo; ++i) b[b.size() - 1 - size_t(i)] *= float(i) / float(fo);
}

// Instruments. Each renders one note into a fresh buffer starting at the note's onset;
// `dur` is how long the key is held, and the release rings on after it.

struct NoteCtx {
    // What an instrument needs to know about one note: frequency, held time in seconds and
    // loudness. The generator is a reference to the one shared by a part's notes, so each note
    // continues its sequence and the context must not outlive it.
    double hz;
    double dur;
    float vel;
    Rng& rng;
};

using Instrument = std::function<Buffer(const NoteCtx&)>;

// Level of a linear attack, decay, sustain and release envelope at time t. The release starts from
// the level reached when the key was let go, not from the sustain level: with an attack of 0.1 s
// and a note held for 0.05 s it falls from 0.5. Without that, short notes would jump at the moment
// of release. The attack, decay and release times must be above 0.
double Adsr(double t, double dur, double a, double d, double s, double r) {
    double level;
    if (t < a) level = t / a;
    else if (t < a + d) level = 1 - (1 - s) * (t - a) / d;
    else level = s;
    if (t > dur) {
        double held = dur < a ? dur / a : (dur < a + d ? 1 - (1 - s) * (dur - a) / d : s);
        level = held * std::max(0.0, 1 - (t - dur) / r);
    }
    return level;
}

// Karplus-Strong string: a noise burst circulating in a tuned delay line with a gentle
// averaging filter. The loop delay is fractional (interpolated) so high notes stay in tune.
Buffer Pluck(const NoteCtx& n, double brightness, double sustain, double release = 0.08) {
    const double len = n.dur + release;
    // A string that has died away needs no more samples, so a long held note is cut shortly after
    // its ring time.
    const int total = Samples(std::min(len, sustain * 1.2 + release));
    Buffer out(size_t(std::max(total, 1)), 0.0f);
    const double delay = kRate / n.hz - 0.5; // the averaging filter adds the other half sample
    // Three spare slots leave room for the interpolated read beside the write position. At 440 Hz
    // the delay is 50.11 - 0.5 = 49.61 samples, which makes a line of 52.
    const int size = int(delay) + 3;
    std::vector<double> line(size_t(size), 0.0);
    Svf shape;
    // The pluck itself is one loop's worth of noise. Filtering it first sets the tone of the whole
    // note, with a cutoff from 800 Hz at brightness 0 to 6800 Hz at brightness 1.
    for (int i = 0; i < int(delay); ++i) line[size_t(i)] = shape.Low(n.rng.Noise(), 800 + 6000 * brightness);
    // Per-pass loss so the string rings about `sustain` seconds whatever its pitch.
    const double loss = std::pow(10.0, -3.0 / (sustain * n.hz));
    int write = int(delay);
    double prev = 0;
    for (int i = 0; i < total; ++i) {
        // The read point trails the write point by the fractional delay and wraps around the line.
        // On the first sample at 440 Hz it is 49 - 49.61 = -0.61, which becomes 51.39, a mix of
        // slots 51 and 0.
        double rp = write - delay;
        if (rp < 0) rp += size;
        const int a = int(rp);
        const double frac = rp - a;
        const double y = line[size_t(a)] * (1 - frac) + line[size_t((a + 1) % size)] * frac;
        // Averaging with the previous output dulls the string a little on each trip, high partials
        // first. The loss then sets the ring time: with a sustain of 0.7 s at 440 Hz there are 308
        // trips, and their losses multiply to one thousandth, which is -60 dB.
        line[size_t(write)] = (y + prev) * 0.5 * loss;
        prev = y;
        write = (write + 1) % size;
        const double t = double(i) / kRate;
        const double env = t > n.dur ? std::max(0.0, 1 - (t - n.dur) / release) : 1.0;
        out[size_t(i)] = float(y * env * n.vel);
    }
    return out;
}

// Frequency modulation with carrier and modulator at the same pitch. The modulation depth falls
// over time and scales with velocity, so a note starts bright and mellows, and soft notes are
// duller as well as quieter. A short, slightly out-of-tune high partial adds the strike.
Buffer EPiano(const NoteCtx& n) {
    const double tail = 0.35;
    const int total = Samples(n.dur + tail);
    Buffer out(static_cast<size_t>(total));
    // Higher notes die sooner: 3.5 s up to 200 Hz, 1.5 s at 1000 Hz and the floor of 1.2 s from
    // 1120 Hz.
    const double t60 = std::clamp(3.5 - (n.hz - 200) / 400, 1.2, 3.5);
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double index = 1.6 * n.vel * Decay(t, 0.9);
        const double mod = std::sin(kTwoPi * n.hz * t);
        double v = std::sin(kTwoPi * n.hz * t + index * mod);
        v += 0.12 * std::sin(kTwoPi * n.hz * 7.02 * t) * Decay(t, 0.12);
        double env = std::min(1.0, t / 0.003) * Decay(t, t60);
        if (t > n.dur) env *= std::max(0.0, 1 - (t - n.dur) / tail);
        out[size_t(i)] = float(v * env * n.vel * 0.5);
    }
    return out;
}

// Additive struck bar or bell: partial ratios, their levels and ring times.
Buffer Struck(const NoteCtx& n, const std::vector<std::array<double, 3>>& partials, double ringScale, double release = 0.2) {
    double longest = 0;
    for (auto& p : partials) longest = std::max(longest, p[2] * ringScale);
    // The note ends at its release or when its longest partial has rung out, whichever comes
    // first.
    const double len = std::min(n.dur + release, longest);
    const int total = Samples(len + 0.01);
    Buffer out(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (auto& p : partials) {
            const double f = n.hz * p[0];
            // Partials above 9922.5 Hz are left out, because beyond half the sample rate they
            // would fold back as false low tones. At 1200 Hz a partial of ratio 8.93 would lie at
            // 10716 Hz and is skipped.
            if (f > kRate * 0.45) continue;
            v += p[1] * std::sin(kTwoPi * f * t) * Decay(t, p[2] * ringScale);
        }
        double env = std::min(1.0, t / 0.002);
        if (t > n.dur) env *= std::max(0.0, 1 - (t - n.dur) / release);
        const double fadeEnd = std::min(1.0, (len - t) / 0.01);
        out[size_t(i)] = float(v * env * fadeEnd * n.vel * 0.45);
    }
    return out;
}

Buffer Marimba(const NoteCtx& n) {
    Buffer b = Struck(n, {{1, 1, 0.9}, {3.93, 0.22, 0.25}, {9.2, 0.05, 0.08}}, 1.0, 0.15);
    // Some 3.6 ms of fading noise for the knock of the mallet. The count is held to the buffer's
    // length.
    for (int i = 0; i < std::min<int>(80, int(b.size())); ++i) b[size_t(i)] += n.rng.Noise() * 0.08f * n.vel * float(1 - i / 80.0);
    return b;
}

Buffer SteelPan(const NoteCtx& n) {
    const double tail = 0.25;
    const int total = Samples(std::min(n.dur + tail, 1.6));
    Buffer out(static_cast<size_t>(total));
    double ph[4] = {0, 0, 0, 0};
    // The two partials near the octave lie slightly apart and beat: for a 440 Hz note they are at
    // 880 and about 885.3 Hz, some five beats a second.
    const double ratios[4] = {1, 2.0, 2.012, 3.0};
    const double levels[4] = {1, 0.55, 0.25, 0.22};
    const double rings[4] = {1.5, 0.8, 0.9, 0.35};
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // The strike starts 1.2 percent sharp and settles within about 50 ms. As the pitch moves,
        // the phases are accumulated sample by sample; taking the sine of frequency times time
        // would bend the pitch by the wrong amount.
        const double bend = 1 + 0.012 * Decay(t, 0.05);
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            ph[k] += n.hz * ratios[k] * bend / kRate;
            v += levels[k] * std::sin(kTwoPi * ph[k]) * Decay(t, rings[k]);
        }
        double env = std::min(1.0, t / 0.004);
        if (t > n.dur) env *= std::max(0.0, 1 - (t - n.dur) / tail);
        const double end = std::min(1.0, (double(total) / kRate - t) / 0.01);
        out[size_t(i)] = float(v * env * end * n.vel * 0.4);
    }
    return out;
}

// Settings for Subtractive. Times are in seconds and vibrato depth is in semitones. The filter
// opens from `cutoff` by up to `envAmount`, following the loudness envelope and the velocity, so a
// louder moment is also brighter.
struct LeadShape {
    int voices = 2;
    double detuneCents = 8;
    double attack = 0.01, decay = 0.2, sustain = 0.7, release = 0.15;
    double cutoff = 2500, envAmount = 2500, q = 1.0;
    double vibratoDepth = 0.0, vibratoDelay = 0.25, vibratoRate = 5.5;
    double pulseWidth = 0; // 0: saw; otherwise pulse of this width
    double glideFrom = 0;  // semitones below the note at the onset (a brass scoop)
};

Buffer Subtractive(const NoteCtx& n, const LeadShape& s) {
    const int total = Samples(n.dur + s.release);
    Buffer out(size_t(std::max(total, 1)));
    std::vector<Osc> osc(size_t(s.voices));
    // Random starting phases keep the detuned voices from beginning in step, which would give each
    // note the same hollow sweep. One number is drawn per voice, so a change to `voices` shifts
    // the later draws of the part.
    for (auto& o : osc) o.phase = n.rng.Uniform();
    Svf f;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double env = Adsr(t, n.dur, s.attack, s.decay, s.sustain, s.release);
        double vib = 0;
        if (s.vibratoDepth > 0 && t > s.vibratoDelay)
            vib = s.vibratoDepth * std::min(1.0, (t - s.vibratoDelay) / 0.3) * std::sin(kTwoPi * s.vibratoRate * t);
        const double scoop = s.glideFrom > 0 ? -s.glideFrom * Decay(t, 0.06) : 0;
        double v = 0;
        for (int k = 0; k < s.voices; ++k) {
            // Spreads the voices evenly from -1 to 1, and a single voice stays in the middle. With
            // two voices and 8 cents of detune they sit 8 cents below and 8 cents above the note.
            const double spread = s.voices > 1 ? (double(k) / (s.voices - 1) - 0.5) * 2 : 0;
            const double hz = n.hz * std::pow(2.0, (spread * s.detuneCents / 100 + vib + scoop) / 12.0);
            v += s.pulseWidth > 0 ? osc[size_t(k)].Pulse(hz, s.pulseWidth) : osc[size_t(k)].Saw(hz);
        }
        // Detuned voices add up in power and not in amplitude, so dividing by the square root
        // keeps the level about the same for any number of voices.
        v /= std::sqrt(double(s.voices));
        // With the brass settings at full envelope and velocity 0.8, the cutoff is 700 + 3200 *
        // 0.8 = 3260 Hz.
        const double cut = s.cutoff + s.envAmount * env * n.vel;
        out[size_t(i)] = float(f.Low(v, cut, s.q) * env * n.vel * 0.35);
    }
    return out;
}

Buffer Organ(const NoteCtx& n) {
    const double release = 0.05;
    const int total = Samples(n.dur + release);
    Buffer out(static_cast<size_t>(total));
    // Harmonic number and level of each sine. There is no decay, so the sound holds for as long as
    // the key does. A harmonic above 9922.5 Hz is skipped; the sixth drops out for notes above
    // about 1654 Hz.
    const double bars[5][2] = {{1, 1}, {2, 0.6}, {3, 0.35}, {4, 0.25}, {6, 0.12}};
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (auto& b : bars)
            if (n.hz * b[0] < kRate * 0.45) v += b[1] * std::sin(kTwoPi * n.hz * b[0] * t);
        double env = std::min(1.0, t / 0.004);
        if (t > n.dur) env *= std::max(0.0, 1 - (t - n.dur) / release);
        out[size_t(i)] = float(v * env * n.vel * 0.22);
    }
    return out;
}

Buffer Accordion(const NoteCtx& n) {
    const double release = 0.08;
    const int total = Samples(n.dur + release);
    Buffer out(static_cast<size_t>(total));
    Osc a, b, c;
    Svf f;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // The second reed is tuned 0.45 percent sharp and beats against the first, about twice a
        // second at 440 Hz. The third sounds an octave above.
        double v = a.Pulse(n.hz, 0.3) + 0.8 * b.Pulse(n.hz * 1.0045, 0.32) + 0.35 * c.Saw(n.hz * 2);
        double env = Adsr(t, n.dur, 0.025, 0.1, 0.85, release) * (1 + 0.06 * std::sin(kTwoPi * 5.8 * t));
        out[size_t(i)] = float(f.Low(v, 2600, 0.8) * env * n.vel * 0.2);
    }
    return out;
}

Buffer Whistle(const NoteCtx& n) {
    const double release = 0.08;
    const int total = Samples(n.dur + release);
    Buffer out(static_cast<size_t>(total));
    Osc o;
    Svf breath;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double vib = t > 0.15 ? 0.18 * std::min(1.0, (t - 0.15) / 0.2) * std::sin(kTwoPi * 5.2 * t) : 0;
        // The note begins 0.6 semitones flat and slides up within about 50 ms. Together with the
        // late vibrato this moves the pitch at each sample, so the tone comes from an Osc that
        // keeps its phase.
        const double scoop = -0.6 * Decay(t, 0.05);
        const double hz = n.hz * std::pow(2.0, (vib + scoop) / 12.0);
        // Noise passed through a narrow band around the note's own pitch, so the breath follows
        // the tune.
        double v = o.Sine(hz) + 0.04 * breath.Band(n.rng.Noise(), hz, 3);
        double env = Adsr(t, n.dur, 0.03, 0.1, 0.85, release);
        out[size_t(i)] = float(v * env * n.vel * 0.4);
    }
    return out;
}

Buffer Flute(const NoteCtx& n) {
    const double release = 0.12;
    const int total = Samples(n.dur + release);
    Buffer out(static_cast<size_t>(total));
    Osc o, o2;
    Svf breath;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double vib = t > 0.25 ? 0.12 * std::min(1.0, (t - 0.25) / 0.3) * std::sin(kTwoPi * 4.8 * t) : 0;
        const double hz = n.hz * std::pow(2.0, vib / 12.0);
        // The breath sits an octave above the note and dies away within 0.3 s, leaving a puff at
        // the onset and a clean tone after it.
        double v = o.Sine(hz) + 0.18 * o2.Tri(hz * 2) + 0.09 * breath.Band(n.rng.Noise(), hz * 2, 1.5) * Decay(t, 0.3);
        double env = Adsr(t, n.dur, 0.06, 0.15, 0.8, release);
        out[size_t(i)] = float(v * env * n.vel * 0.38);
    }
    return out;
}

// Three detuned oscillators behind a slowly moving low-pass. With an attack of 0.35 s and a
// release of 0.9 s, one chord is still fading while the next swells, so chord changes overlap and
// leave no gap.
Buffer Pad(const NoteCtx& n, double cutoff, bool triangle) {
    const double release = 0.9;
    const int total = Samples(n.dur + release);
    Buffer out(static_cast<size_t>(total));
    Osc o[3];
    for (auto& x : o) x.phase = n.rng.Uniform();
    Svf f;
    // Offsets in semitones, uneven on purpose: at 440 Hz they are about -2.3 and +2.5 Hz, so the
    // two outer voices beat against the middle one at different rates.
    const double det[3] = {-0.09, 0.0, 0.1};
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            const double hz = n.hz * std::pow(2.0, det[k] / 12.0);
            v += triangle ? o[k].Tri(hz) : o[k].Saw(hz);
        }
        const double env = Adsr(t, n.dur, 0.35, 0.4, 0.8, release);
        const double c = cutoff * (1 + 0.15 * std::sin(kTwoPi * 0.3 * t));
        out[size_t(i)] = float(f.Low(v / 3, c, 0.8) * env * n.vel * 0.3);
    }
    return out;
}

Buffer SubBass(const NoteCtx& n) {
    const double release = 0.06;
    const int total = Samples(n.dur + release);
    Buffer out(static_cast<size_t>(total));
    Osc o, o2;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = o.Sine(n.hz) + 0.25 * o2.Tri(n.hz * 2);
        // The saturation adds harmonics above the fundamental. It comes before the envelope, so
        // the tone stays the same while the note fades; in SynthBass the order is the reverse.
        v = std::tanh(1.4 * v);
        const double env = Adsr(t, n.dur, 0.006, 0.25, 0.75, release);
        out[size_t(i)] = float(v * env * n.vel * 0.55);
    }
    return out;
}

// A single filtered voice with a sine at the same pitch added for weight. A pulseWidth of 0
// selects the saw in Subtractive. The sine uses the same 0.05 s release as the voice, so both end
// with the buffer.
Buffer SynthBass(const NoteCtx& n, double cutoff, double envAmount, double pulseWidth) {
    LeadShape s;
    s.voices = 1;
    s.attack = 0.003;
    s.decay = 0.18;
    s.sustain = 0.55;
    s.release = 0.05;
    s.cutoff = cutoff;
    s.envAmount = envAmount;
    s.q = 1.2;
    s.pulseWidth = pulseWidth;
    Buffer b = Subtractive(n, s);
    Osc sub;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        b[i] += float(0.3 * sub.Sine(n.hz) * Adsr(t, n.dur, 0.003, 0.2, 0.7, 0.05) * n.vel);
    }
    // Runs on the finished note, so its loud start is driven harder than its tail.
    for (auto& v : b) v = float(std::tanh(v * 1.5));
    return b;
}

// Three voices that scoop up from 0.8 semitones below. The low base cutoff with a large envelope
// amount makes the sound open up as the note swells.
Buffer Brass(const NoteCtx& n) {
    LeadShape s;
    s.voices = 3;
    s.detuneCents = 10;
    s.attack = 0.03;
    s.decay = 0.25;
    s.sustain = 0.75;
    s.release = 0.12;
    s.cutoff = 700;
    s.envAmount = 3200;
    s.q = 0.9;
    s.vibratoDepth = 0.12;
    s.vibratoDelay = 0.3;
    s.glideFrom = 0.8;
    return Subtractive(n, s);
}

Buffer Fiddle(const NoteCtx& n) {
    LeadShape s;
    s.voices = 2;
    s.detuneCents = 5;
    s.attack = 0.05;
    s.decay = 0.2;
    s.sustain = 0.85;
    s.release = 0.12;
    s.cutoff = 1800;
    s.envAmount = 1400;
    s.q = 1.4;
    s.vibratoDepth = 0.2;
    s.vibratoDelay = 0.12;
    s.vibratoRate = 6.0;
    return Subtractive(n, s);
}

// Drums and percussion. `vel` scales loudness; each returns the whole hit.

Buffer Kick(Rng& rng, float vel, double punch = 1.0) {
    const int total = Samples(0.45);
    Buffer out(static_cast<size_t>(total));
    double phase = 0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // The pitch drops quickly to 46 Hz, from 166 Hz at punch 1 and from 178 Hz at 1.1. The
        // sweep is what gives the thump.
        const double hz = 46 + 120 * punch * Decay(t, 0.12);
        phase += hz / kRate;
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.42);
        // Noise over the first 60 samples, under 3 ms, adds the click of the beater.
        if (i < 60) v += rng.Noise() * 0.35 * (1 - i / 60.0);
        out[size_t(i)] = float(std::tanh(1.8 * v) * vel * 0.9);
    }
    return out;
}

Buffer Snare(Rng& rng, float vel, double tone = 185, double snap = 0.16) {
    const int total = Samples(0.3);
    Buffer out(static_cast<size_t>(total));
    Svf hp;
    double ph1 = 0, ph2 = 0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // Two tones at a ratio of 1.78, which is not a whole number, sound like a drum skin and
        // not like a note. The high-passed noise stands for the wires, and `snap` sets how long it
        // rings.
        ph1 += tone * (1 + 0.2 * Decay(t, 0.02)) / kRate;
        ph2 += tone * 1.78 / kRate;
        const double body = (std::sin(kTwoPi * ph1) + 0.5 * std::sin(kTwoPi * ph2)) * Decay(t, 0.1);
        const double noise = hp.High(rng.Noise(), 1200) * Decay(t, snap);
        out[size_t(i)] = float((0.55 * body + 0.75 * noise) * vel * 1.1);
    }
    return out;
}

Buffer Clap(Rng& rng, float vel) {
    const int total = Samples(0.3);
    Buffer out(static_cast<size_t>(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double env = 0;
        // Three slaps 11 ms apart. Taking the largest envelope and not the sum lets the level fall
        // between them, so they are heard as separate hands; a weaker, longer tail follows from 30
        // ms.
        for (double onset : {0.0, 0.011, 0.022}) if (t >= onset) env = std::max(env, Decay(t - onset, 0.03));
        if (t >= 0.03) env = std::max(env, 0.6 * Decay(t - 0.03, 0.2));
        out[size_t(i)] = float(bp.Band(rng.Noise(), 1300, 1.1) * env * vel * 2.2);
    }
    return out;
}

// Six detuned square partials, the classic metallic cymbal recipe, plus noise.
Buffer Metal(Rng& rng, float vel, double ring, double hpCut, double noiseMix) {
    // A little longer than the ring time. By 1.2 times the ring the sound is down by some 72 dB,
    // so the cut is not heard.
    const int total = Samples(std::min(2.5, ring * 1.2 + 0.02));
    Buffer out(static_cast<size_t>(total));
    const double base[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double ph[6];
    for (auto& p : ph) p = rng.Uniform();
    Svf hp, hp2;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (int k = 0; k < 6; ++k) {
            ph[k] += base[k] * 2.4 / kRate;
            ph[k] -= std::floor(ph[k]);
            // Plain squares without the edge correction of Osc::Pulse: what folds back joins a
            // sound that has no clear pitch in any case.
            v += ph[k] < 0.5 ? 1 : -1;
        }
        v = v / 6 * (1 - noiseMix) + rng.Noise() * noiseMix;
        // Two filters in a row make the cut twice as steep, which removes the low tones of the
        // squares and leaves the hiss.
        const double filtered = hp2.High(hp.High(v, hpCut), hpCut);
        const double env = std::min(1.0, t / 0.0015) * Decay(t, ring);
        out[size_t(i)] = float(filtered * env * vel * 0.5);
    }
    return out;
}

Buffer HatClosed(Rng& rng, float vel) { return Metal(rng, vel * 3.5f, 0.06, 7000, 0.5); }
Buffer HatOpen(Rng& rng, float vel) { return Metal(rng, vel * 2.5f, 0.35, 6500, 0.5); }
Buffer Crash(Rng& rng, float vel) { return Metal(rng, vel * 0.9f, 1.8, 4000, 0.7); }

Buffer Shaker(Rng& rng, float vel) {
    const int total = Samples(0.09);
    Buffer out(static_cast<size_t>(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // A 12 ms rise instead of a sharp start makes the beads sound like a sweep and not like a
        // tap.
        const double env = std::min(1.0, t / 0.012) * Decay(t, 0.07);
        out[size_t(i)] = float(bp.Band(rng.Noise(), 6000, 1.2) * env * vel * 1.4);
    }
    return out;
}

Buffer Tambourine(Rng& rng, float vel) {
    const int total = Samples(0.25);
    Buffer out(static_cast<size_t>(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double env = 0;
        // Four close, uneven onsets for the jingles. As in Clap the largest envelope wins, so they
        // do not pile up.
        for (double onset : {0.0, 0.008, 0.019, 0.027}) if (t >= onset) env = std::max(env, Decay(t - onset, 0.12));
        out[size_t(i)] = float(bp.Band(rng.Noise(), 7200, 2.0) * env * vel * 1.0);
    }
    return out;
}

Buffer SleighBells(Rng& rng, float vel) {
    const int total = Samples(0.22);
    Buffer out(size_t(total), 0.0f);
    // Seven short tinkles, each with a random start within 35 ms and a random pitch. The draws are
    // made anew for each hit, so repeated hits differ slightly.
    for (int k = 0; k < 7; ++k) {
        const double onset = rng.Range(0, 0.035);
        const double hz = rng.Range(3800, 7800);
        const int start = Samples(onset);
        for (int i = start; i < total; ++i) {
            const double t = double(i - start) / kRate;
            out[size_t(i)] += float(std::sin(kTwoPi * hz * t) * Decay(t, 0.09) * vel * 0.18);
        }
    }
    return out;
}

Buffer Rim(Rng& rng, float vel) {
    const int total = Samples(0.06);
    Buffer out(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // Two fixed tones with a 35 ms decay. The noise on the next line lasts only about 6 ms and
        // serves as the contact click.
        double v = 0.8 * std::sin(kTwoPi * 1650 * t) + 0.6 * std::sin(kTwoPi * 480 * t);
        v = v * Decay(t, 0.035) + rng.Noise() * Decay(t, 0.006) * 0.6;
        out[size_t(i)] = float(v * vel * 1.0);
    }
    return out;
}

Buffer Conga(Rng& rng, float vel, double hz) {
    const int total = Samples(0.35);
    Buffer out(static_cast<size_t>(total));
    double phase = 0;
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // The skin starts a quarter above its pitch and settles within 20 ms: a 220 Hz drum begins
        // at 275 Hz.
        phase += hz * (1 + 0.25 * Decay(t, 0.02)) / kRate;
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.3) + bp.Band(rng.Noise(), 2200, 1.0) * Decay(t, 0.015);
        out[size_t(i)] = float(v * vel * 0.6);
    }
    return out;
}

Buffer FrameDrum(Rng& rng, float vel) {
    const int total = Samples(0.45);
    Buffer out(static_cast<size_t>(total));
    double phase = 0;
    Svf lp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        phase += (78 + 40 * Decay(t, 0.04)) / kRate;
        // A falling low tone under a short burst of dull noise, which stands for the beater on the
        // skin.
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.38) + lp.Low(rng.Noise(), 900) * Decay(t, 0.05) * 0.8;
        out[size_t(i)] = float(std::tanh(1.3 * v) * vel * 0.75);
    }
    return out;
}

Buffer Brush(Rng& rng, float vel) {
    const int total = Samples(0.25);
    Buffer out(static_cast<size_t>(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double env = std::min(1.0, t / 0.02) * Decay(t, 0.2);
        out[size_t(i)] = float(bp.Band(rng.Noise(), 3200, 0.6) * env * vel * 1.3);
    }
    return out;
}

Buffer Tom(Rng& rng, float vel, double hz) {
    const int total = Samples(0.4);
    Buffer out(static_cast<size_t>(total));
    double phase = 0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        // The pitch falls from one and a half times hz down to hz, so a tom at 160 Hz starts at
        // 240.
        phase += hz * (1 + 0.5 * Decay(t, 0.08)) / kRate;
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.35) + rng.Noise() * Decay(t, 0.01) * 0.3;
        out[size_t(i)] = float(std::tanh(1.2 * v) * vel * 0.7);
    }
    return out;
}

// Notation. A bar is a string of "<pitch><octave>-<units>" tokens ("F#5-2", "Bb4-4") and
// rests ("r-4"); units are a fixed fraction of a beat. '>' before a note accents it, '<'
// softens it. Each bar must fill the bar exactly, or generation stops with the bar named.

struct Ev {
    // One note, in beats from the start of the loop. RenderMix turns beats into seconds, so the
    // same list serves at any tempo.
    double beat;
    double len;
    double midi;
    float vel;
};

// Reads a letter and its sharps or flats, and moves i past them so the caller can go on from
// there. The letter must be A to G, as it indexes the table directly. The result is not wrapped:
// "Cb" gives -1, which ParsePitch needs to land in the right octave.
int PitchClass(const std::string& s, size_t& i) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int pc = base[std::toupper(s[i]) - 'A'];
    ++i;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
        pc += s[i] == '#' ? 1 : -1;
        ++i;
    }
    return pc;
}

// C4 is 60 and A4 is 69, matching MidiHz. "F#5" gives 12 * 6 + 6 = 78, and "Cb4" gives 59, just
// below C4.
int ParsePitch(const std::string& s) {
    size_t i = 0;
    const int pc = PitchClass(s, i);
    const int octave = std::atoi(s.c_str() + i);
    return 12 * (octave + 1) + pc;
}

// Ends the whole program with status 2. Being marked noreturn, it can stand where a value would
// otherwise have to be returned.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "gen_audio: %s\n", what.c_str());
    std::exit(2);
}

std::vector<Ev> Bars(const std::vector<std::string>& bars, double beatsPerBar, double unitBeats, float vel,
                     const std::string& where, double startBar = 0) {
    std::vector<Ev> out;
    for (size_t b = 0; b < bars.size(); ++b) {
        std::istringstream in(bars[b]);
        std::string tok;
        double pos = 0;
        while (in >> tok) {
            float v = vel;
            if (tok[0] == '>') { v *= 1.2f; tok.erase(0, 1); }
            else if (tok[0] == '<') { v *= 0.7f; tok.erase(0, 1); }
            // Splits at the last dash: the pitch stands before it and the length after it. A token
            // without a dash, or with nothing in front of it, stops the run.
            const auto dash = tok.rfind('-');
            if (dash == std::string::npos || dash == 0) Fail(where + ": bad token '" + tok + "'");
            const double units = std::atof(tok.c_str() + dash + 1);
            const std::string pitch = tok.substr(0, dash);
            // A rest adds no note but still moves the position on. With four beats to the bar and
            // units of 0.25, a "G5-2" that follows two units in the second bar starts at beat 4 +
            // 0.5 = 4.5 and lasts 0.5 beats.
            if (pitch != "r") out.push_back({(startBar + double(b)) * beatsPerBar + pos * unitBeats, units * unitBeats, double(ParsePitch(pitch)), v});
            pos += units;
        }
        // Catches a miscounted bar here, where otherwise later bars would still start on time and
        // the slip would only be heard. The tolerance allows for rounding, and the reported number
        // counts from 1 and includes startBar.
        if (std::fabs(pos * unitBeats - beatsPerBar) > 1e-6)
            Fail(where + ": bar " + std::to_string(size_t(startBar) + b + 1) + " lasts " + std::to_string(pos * unitBeats) + " beats");
    }
    return out;
}

struct Chord {
    int root = 0;              // pitch class
    int bass = 0;              // pitch class of the bass note (slash chords)
    std::vector<int> tones;    // semitones above the root
};

// Splits a name into root, quality and an optional bass after a slash. "Bb/D" gives root 10, an
// empty quality (a major triad) and bass 2. Without a slash the bass is the root. A quality that
// is not in the table ends the run.
Chord ParseChord(const std::string& name) {
    Chord c;
    size_t i = 0;
    c.root = PitchClass(name, i);
    std::string rest = name.substr(i);
    std::string quality = rest;
    c.bass = c.root;
    const auto slash = rest.find('/');
    if (slash != std::string::npos) {
        quality = rest.substr(0, slash);
        size_t j = 0;
        const std::string b = rest.substr(slash + 1);
        c.bass = PitchClass(b, j);
    }
    static const std::map<std::string, std::vector<int>> kinds = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},   {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},  {"m7b5", {0, 3, 6, 10}},  {"sus4", {0, 5, 7}},    {"sus2", {0, 2, 7}},
        {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"9", {0, 4, 7, 10, 14}}, {"6", {0, 4, 7, 9}},
        {"dim", {0, 3, 6}},
    };
    auto it = kinds.find(quality);
    if (it == kinds.end()) Fail("unknown chord '" + name + "'");
    c.tones = it->second;
    // PitchClass may return a value outside 0 to 11, for example -1 for "Cb", so both notes are
    // brought back into range.
    c.bass = ((c.bass % 12) + 12) % 12;
    c.root = ((c.root % 12) + 12) % 12;
    return c;
}

// A song: tempo, metre and one chord string per bar ("G", "C/E", or "G D" for two halves).
struct Song {
    std::string name;
    double bpm;
    double beatsPerBar;
    std::vector<std::string> chordBars;
    int Bars() const { return int(chordBars.size()); }
    // The number of chord bars sets the length of the loop. A beat is whatever beatsPerBar counts,
    // and in SongVillage that is an eighth note.
    double LoopBeats() const { return beatsPerBar * Bars(); }
    double Spb() const { return 60.0 / bpm; }

    Chord At(double beat) const {
        // Beats past the end take the last bar, and beats before the start the first, so a lookup
        // at the very edge of the loop still finds a chord.
        const int bar = std::clamp(int(beat / beatsPerBar), 0, Bars() - 1);
        std::istringstream in(chordBars[size_t(bar)]);
        std::vector<std::string> parts;
        std::string p;
        while (in >> p) parts.push_back(p);
        const double within = beat - bar * beatsPerBar;
        // Divides the bar evenly among its chords: in "G A" with six beats, beats 0 to 3 take G
        // and the rest take A. The min guards against rounding at the end of the bar. Each bar
        // string must name at least one chord.
        const size_t idx = std::min(parts.size() - 1, size_t(within / (beatsPerBar / double(parts.size()))));
        return ParseChord(parts[idx]);
    }
};

// The lowest note of pitch class pc that is not below `low`. For C (0) and low 55 the remainder is
// -7, corrected to 5, which gives 60. The extra + 12 is needed because % keeps the sign of a
// negative number.
int NearestAtOrAbove(int pc, int low) {
    int m = low + ((pc - low) % 12 + 12) % 12;
    return m;
}

// The chord's tones as notes from `low` upwards, voiced close and kept near the last voicing.
std::vector<int> Voicing(const Chord& c, int low, int count, std::vector<int>* previous) {
    std::vector<int> base;
    for (int t : c.tones) base.push_back(NearestAtOrAbove((c.root + t) % 12, low));
    std::sort(base.begin(), base.end());
    std::vector<int> best;
    double bestCost = 1e9;
    // Tries each inversion by lifting the lowest notes an octave, then fills up with octave copies
    // until there are `count` notes. When the chord has more tones than that, the resize drops the
    // highest ones.
    for (size_t inv = 0; inv < base.size(); ++inv) {
        std::vector<int> v = base;
        for (size_t k = 0; k < inv; ++k) v[k] += 12;
        std::sort(v.begin(), v.end());
        while (int(v.size()) < count) v.push_back(v[v.size() - base.size()] + 12);
        v.resize(size_t(count));
        // The cost is the total movement from the last voicing; without one, it is the distance of
        // the lowest note from low + 4. With low 57 and three notes, F starts as 60 65 69, since
        // 60 is nearest to 61. A following C then stays at 60 64 67, a movement of 0 + 1 + 2 = 3.
        double cost = 0;
        if (previous && !previous->empty()) {
            for (size_t k = 0; k < v.size() && k < previous->size(); ++k) cost += std::abs(v[k] - (*previous)[k]);
        } else {
            cost = std::abs(v.front() - low - 4);
        }
        if (cost < bestCost) { bestCost = cost; best = v; }
    }
    // The choice depends on the voicing before it, so calls must follow the order of the music.
    // Steps lists its hits bar by bar, which gives Arp and Comp that order.
    if (previous) *previous = best;
    return best;
}

// Step patterns, one string per bar (cycled), the step length set by the string length.
// Drums: 'X' accent, 'x' hit, 'o' soft, 'g' ghost. Bass: 'R' bass note, '3' '5' '7' chord
// tones above it, '8' octave, 'b' a step below (approach). Arps: digits index the voicing.
// Comps: 'x' the whole chord. In every pattern '-' holds the previous note and '.' rests.
float StepVel(char c) {
    switch (c) {
        case 'X': return 1.15f;
        case 'x': return 1.0f;
        case 'o': return 0.55f;
        case 'g': return 0.3f;
        // Symbols that are not drum letters, such as 'R' or a digit, give 0. FromSteps reads that
        // as a note at normal loudness, while a drum line would stay silent there.
        default: return 0.0f;
    }
}

// One sounding step: its start and length in beats, and the symbol that tells the caller what to
// play.
struct StepHit {
    double beat;
    double len;
    char sym;
};

std::vector<StepHit> Steps(const Song& song, const std::vector<std::string>& bars, double swing,
                           const std::map<int, std::string>& overrides = {}) {
    std::vector<StepHit> hits;
    for (int bar = 0; bar < song.Bars(); ++bar) {
        auto ov = overrides.find(bar);
        // An override replaces the pattern of one bar, counted from 0. The cycle goes on by bar
        // number, so the bars after it keep the pattern they would have had.
        const std::string& p = ov != overrides.end() ? ov->second : bars[size_t(bar) % bars.size()];
        // Sixteen symbols in a bar of four beats are steps of 0.25, and eight symbols are steps of
        // 0.5.
        const double step = song.beatsPerBar / double(p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            const char c = p[i];
            if (c == '-' || c == '.') continue;
            // Counts the dashes that follow to get the length: in "R-.R" the first note lasts two
            // steps. The search stops at the end of the string, so a note cannot be held into the
            // next bar.
            size_t j = i + 1;
            while (j < p.size() && p[j] == '-') ++j;
            double beat = bar * song.beatsPerBar + double(i) * step;
            // Swing delays every second step by a fraction of a step and leaves its length alone.
            // At 0.3 on half-beat steps, the offbeat comes 0.15 beats late.
            if (i % 2 == 1) beat += swing * step;
            hits.push_back({beat, double(j - i) * step, c});
        }
    }
    return hits;
}

// Arrangement: parts are lists of note events; rendering plays the loop three times and keeps
// the middle pass, so reverb tails and held notes from the end of the loop are already
// ringing at its start, and a short blend at the seam leaves no step when it wraps.

struct Part {
    Part(std::string n, Instrument i, std::vector<Ev> ev, float g = 1, float rev = 0.2f, float ech = 0)
        : name(std::move(n)), instrument(std::move(i)), notes(std::move(ev)), gain(g), reverb(rev), echo(ech) {}
    std::string name;
    Instrument instrument;
    std::vector<Ev> notes;
    float gain = 1;
    float reverb = 0.2f;
    float echo = 0;
    // The largest random shift of a note's onset either way, in seconds.
    double humanize = 0.004;
    // Optional processing of the part's whole track, before its gain and its reverb and echo
    // sends. The constructor does not take it, so it is set afterwards.
    std::function<void(Buffer&, double loopSeconds)> post;
};

struct DrumHit {
    double beat;
    float vel;
    // Renders the sound anew for each hit, so the noise in repeated hits is not identical.
    std::function<Buffer(Rng&, float)> voice;
};

struct DrumPart {
    std::string name;
    std::vector<DrumHit> hits;
    float gain = 1;
    float reverb = 0.1f;
};

// All that RenderMix needs for one piece. The song functions below fill it in; what they leave
// alone keeps these defaults.
struct Mix {
    Song song;
    std::vector<Part> parts;
    std::vector<DrumPart> drums;
    double reverbSize = 0.82;
    double reverbDamp = 0.3;
    // Delay of the echo in beats, so it follows the tempo: 0.75 beats at 118 beats a minute is
    // about 0.38 s.
    double echoBeats = 0.75;
    double rmsDb = -17;
    std::vector<double> sidechainBeats; // pumps parts that ask for it
};

std::vector<Ev> FromSteps(const std::vector<StepHit>& hits, const std::function<std::vector<double>(const StepHit&)>& pitches,
                          float vel, double legato = 0.9) {
    std::vector<Ev> out;
    for (auto& h : hits) {
        // Drum-style letters scale the loudness, and any other symbol plays at `vel`. The callback
        // may return several pitches, which then start together as a chord. Legato shortens the
        // notes so that repeated ones are heard apart.
        const float v = StepVel(h.sym) > 0 ? StepVel(h.sym) * vel : vel;
        for (double m : pitches(h)) out.push_back({h.beat, h.len * legato, m, v});
    }
    return out;
}

std::vector<Ev> BassLine(const Song& song, const std::vector<std::string>& bars, int low, float vel, double swing = 0,
                         const std::map<int, std::string>& overrides = {}) {
    auto hits = Steps(song, bars, swing, overrides);
    return FromSteps(hits, [&](const StepHit& h) {
        // Steps fall exactly on chord changes. The tiny offset keeps rounding from picking the
        // chord before.
        const Chord c = song.At(h.beat + 1e-6);
        const int root = NearestAtOrAbove(c.bass, low);
        // Places a chord tone at or above the bass note. For "C/E" from low 36 the bass is E at
        // 40: '5' finds G at 43, while '3' is E itself and stays at 40.
        auto tone = [&](size_t idx, int fallback) {
            return idx < c.tones.size() ? NearestAtOrAbove((c.root + c.tones[idx]) % 12, root) : fallback;
        };
        int m = root;
        switch (h.sym) {
            case '3': m = tone(1, root + 12); break;
            case '5': m = tone(2, root + 7); break;
            // A plain triad has no seventh, so '7' plays the octave there.
            case '7': m = c.tones.size() > 3 ? tone(3, root + 12) : root + 12; break;
            case '8': m = root + 12; break;
            case 'b': m = root - 2; break;
            default: break;
        }
        return std::vector<double>{double(m)};
    }, vel, 0.92);
}

std::vector<Ev> Arp(const Song& song, const std::vector<std::string>& bars, int low, float vel, double swing = 0) {
    auto hits = Steps(song, bars, swing);
    // Carries the voicing from hit to hit. The lambda may hold it by reference because FromSteps
    // calls it before returning. A repeated chord costs nothing to keep, so the voicing stays put
    // until the harmony changes.
    std::vector<int> prev;
    return FromSteps(hits, [&](const StepHit& h) {
        const Chord c = song.At(h.beat + 1e-6);
        auto v = Voicing(c, low, 6, &prev);
        // The voicing has six notes, so a triad spans two octaves and the digits 0 to 5 climb
        // through it. Higher symbols stay on the top note.
        const int idx = std::clamp(h.sym - '0', 0, 5);
        return std::vector<double>{double(v[size_t(idx)])};
    }, vel, 0.95);
}

std::vector<Ev> Comp(const Song& song, const std::vector<std::string>& bars, int low, int count, float vel,
                     double legato = 0.95, double swing = 0) {
    auto hits = Steps(song, bars, swing);
    std::vector<int> prev;
    return FromSteps(hits, [&](const StepHit& h) {
        // Plays the whole voicing at once. It leads on from the last chord in the same way as in
        // Arp, so inner notes move as little as possible.
        auto v = Voicing(song.At(h.beat + 1e-6), low, count, &prev);
        return std::vector<double>(v.begin(), v.end());
    }, vel, legato);
}

std::vector<DrumHit> DrumLine(const Song& song, const std::vector<std::string>& bars, std::function<Buffer(Rng&, float)> voice,
                              float vel, double swing = 0, const std::map<int, std::string>& overrides = {}) {
    std::vector<DrumHit> out;
    // The length of a step is not used, as a drum hit rings for its own time. One pattern letter
    // therefore means one whole hit.
    for (auto& h : Steps(song, bars, swing, overrides)) out.push_back({h.beat, StepVel(h.sym) * vel, voice});
    return out;
}

// Moves each note by `steps` degrees of the scale (a diatonic harmony line).
std::vector<Ev> Diatonic(std::vector<Ev> notes, const std::vector<int>& scale, int steps, float velScale) {
    for (auto& n : notes) {
        const int m = int(n.midi);
        const int pc = ((m % 12) + 12) % 12;
        int degree = 0;
        // Looks up the note's place in the scale. A note outside the scale counts as degree 0, so
        // the melody should keep to the scale.
        for (size_t i = 0; i < scale.size(); ++i) if (scale[i] == pc) degree = int(i);
        int octave = m / 12;
        int d = degree + steps;
        // Leaving the scale at either end changes the octave. In D major, listed from C#, two
        // steps below F#5 (78, degree 3) is degree 1, which is D5 (74). From D5 the degree becomes
        // -1 and wraps to 6 one octave lower, which is B4 (71).
        while (d < 0) { d += int(scale.size()); --octave; }
        while (d >= int(scale.size())) { d -= int(scale.size()); ++octave; }
        int target = octave * 12 + scale[size_t(d)];
        if (steps < 0 && target > m) target -= 12;
        if (steps > 0 && target < m) target += 12;
        n.midi = target;
        n.vel *= velScale;
    }
    return notes;
}

std::vector<Ev> Transpose(std::vector<Ev> notes, double semitones, float velScale = 1) {
    for (auto& n : notes) { n.midi += semitones; n.vel *= velScale; }
    return notes;
}

std::vector<Ev> Join(std::initializer_list<std::vector<Ev>> lists) {
    std::vector<Ev> out;
    for (auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

Buffer RenderMix(const Mix& m, uint64_t seed) {
    const double spb = m.song.Spb();
    const double loop = m.song.LoopBeats() * spb;
    const size_t loopN = size_t(Samples(loop));
    // Room for three passes plus 4 s, so that notes held past the last bar still fit.
    const size_t total = loopN * 3 + size_t(Samples(4.0));
    Buffer dry(total, 0.0f), verb(total, 0.0f), echo(total, 0.0f);
    Rng rng(seed);

    for (const auto& part : m.parts) {
        Buffer bus(total, 0.0f);
        // Each part has its own random sequence, derived from its name. Adding or removing a part
        // leaves the timing of the others as it was, while two parts with the same name would
        // share one sequence.
        Rng prng(seed ^ Hash(part.name));
        for (int pass = 0; pass < 3; ++pass) {
            for (const auto& n : part.notes) {
                const double onset = (n.beat + pass * m.song.LoopBeats()) * spb + prng.Range(-part.humanize, part.humanize);
                const float vel = float(n.vel * prng.Range(0.92, 1.05));
                NoteCtx ctx{MidiHz(n.midi), n.len * spb, vel, prng};
                Buffer note = part.instrument(ctx);
                // The random shift can put a note at beat 0 slightly before the start, and AddAt
                // would drop it altogether, so the onset is held at 0.
                AddAt(bus, note, std::max(0.0, onset));
            }
        }
        // AddAt may have lengthened the track, and the loops below index all buffers up to
        // `total`.
        bus.resize(total);
        // Runs before the sends, so a pumped part pumps in its reverb and echo too.
        if (part.post) part.post(bus, loop);
        for (size_t i = 0; i < total; ++i) {
            const float s = bus[i] * part.gain;
            dry[i] += s;
            verb[i] += s * part.reverb;
            echo[i] += s * part.echo;
        }
    }
    for (const auto& dp : m.drums) {
        Buffer bus(total, 0.0f);
        Rng drng(seed ^ Hash(dp.name));
        for (int pass = 0; pass < 3; ++pass) {
            for (const auto& h : dp.hits) {
                // Steps of zero loudness are skipped before any number is drawn for them.
                if (h.vel <= 0) continue;
                const double onset = (h.beat + pass * m.song.LoopBeats()) * spb + drng.Range(-0.002, 0.002);
                AddAt(bus, h.voice(drng, float(h.vel * drng.Range(0.93, 1.04))), std::max(0.0, onset));
            }
        }
        bus.resize(total);
        for (size_t i = 0; i < total; ++i) {
            const float s = bus[i] * dp.gain;
            dry[i] += s;
            verb[i] += s * dp.reverb;
        }
    }
    // All parts share one reverb and one echo, fed through their own send levels. That puts them
    // in the same room and costs one pass in place of one per part.
    Buffer wet = ApplyReverb(verb, m.reverbSize, m.reverbDamp);
    Buffer echoed = ApplyEcho(echo, m.echoBeats * spb, 0.38, 2500);
    Buffer full(total);
    for (size_t i = 0; i < total; ++i) full[i] = dry[i] + wet[i] * 0.9f + echoed[i] * 0.5f;
    // A low cut keeps the sub from piling up on phone speakers and removes any DC.
    HighPass(full, 32);

    // The middle pass: the first one lacks the tails of a pass before it, and in the third the
    // music runs out.
    Buffer out(full.begin() + long(loopN), full.begin() + long(2 * loopN));
    const size_t blend = size_t(Samples(0.02));
    for (size_t j = 0; j < blend; ++j) {
        const float w = float(j + 1) / float(blend + 1);
        // Over the last 20 ms the middle pass fades into the same spot at the end of the first
        // pass. The sample that follows there is full[loopN], which is out[0], so the wave runs on
        // smoothly when the player jumps back to the start.
        const size_t at = loopN - blend + j;
        out[at] = full[loopN + at] * (1 - w) + full[at] * w;
    }
    // Comes after the cut, so loudness is measured on exactly what is played.
    Master(out, m.rmsDb);
    return out;
}

// Pumps a bus down on each kick so a dense pad breathes with the beat.
std::function<void(Buffer&, double)> Sidechain(std::vector<double> beats, double spb, double loopBeats, double depth) {
    return [beats, spb, loopBeats, depth](Buffer& bus, double) {
        // The beats belong to one loop, while the track holds three, so the onsets are laid out
        // for each pass.
        std::vector<double> onsets;
        for (int pass = 0; pass < 3; ++pass)
            for (double b : beats) onsets.push_back((b + pass * loopBeats) * spb);
        std::sort(onsets.begin(), onsets.end());
        size_t k = 0;
        // Far enough in the past that nothing is pushed down before the first kick.
        double last = -10;
        for (size_t i = 0; i < bus.size(); ++i) {
            const double t = double(i) / kRate;
            while (k < onsets.size() && onsets[k] <= t) last = onsets[k++];
            const double since = t - last;
            // The level drops at once on the kick and recovers with a time constant of 90 ms. With
            // depth 0.65 the gain is 0.35 on the beat and about 0.93 after 0.2 s. After half a
            // second the remaining dip is dropped.
            const double g = 1 - depth * std::exp(-since / 0.09) * (since < 0.5 ? 1 : 0);
            bus[i] *= float(g);
        }
    };
}

Instrument Inst(Buffer (*fn)(const NoteCtx&)) { return fn; }

// The builders here copy their settings into the returned function, because it is called long
// after the song function that made it has ended.
Instrument PluckInst(double brightness, double sustain, double release = 0.08) {
    return [=](const NoteCtx& n) { return Pluck(n, brightness, sustain, release); };
}

Instrument BellInst(double ringScale) {
    return [=](const NoteCtx& n) {
        // The ratios 2.76, 5.40 and 8.93 are the overtones of a free metal bar. They are not whole
        // multiples of the note, which gives the clang; the higher ones also fade sooner.
        return Struck(n, {{1, 1, 2.2}, {2.76, 0.35, 0.9}, {5.40, 0.16, 0.45}, {8.93, 0.07, 0.2}}, ringScale, 0.3);
    };
}

Instrument CelestaInst() {
    return [](const NoteCtx& n) { return Struck(n, {{1, 1, 1.6}, {2, 0.3, 0.8}, {3, 0.12, 0.4}, {4.2, 0.05, 0.2}}, 1.0, 0.25); };
}

Instrument VibesInst() {
    return [](const NoteCtx& n) {
        Buffer b = Struck(n, {{1, 1, 2.4}, {4.0, 0.22, 0.5}, {10.0, 0.04, 0.1}}, 1.0, 0.4);
        // A swell of 25 percent, five times a second, in place of the motor of a vibraphone. It
        // starts afresh with each note.
        for (size_t i = 0; i < b.size(); ++i) b[i] *= float(1 + 0.25 * std::sin(kTwoPi * 5.0 * double(i) / kRate));
        return b;
    };
}

Instrument PadInst(double cutoff, bool triangle) {
    return [=](const NoteCtx& n) { return Pad(n, cutoff, triangle); };
}

// Takes the shape by value, so a song can go on changing its local LeadShape for the next part.
Instrument LeadInst(LeadShape s) {
    return [=](const NoteCtx& n) { return Subtractive(n, s); };
}

Instrument SynthBassInst(double cutoff, double env, double width) {
    return [=](const NoteCtx& n) { return SynthBass(n, cutoff, env, width); };
}

std::function<Buffer(Rng&, float)> Hit(Buffer (*fn)(Rng&, float)) { return fn; }

// The beats that really sound, in the form Sidechain takes.
std::vector<double> HitBeats(const std::vector<DrumHit>& hits) {
    std::vector<double> b;
    for (auto& h : hits) if (h.vel > 0) b.push_back(h.beat);
    return b;
}

// Sunny boardwalk festival: F major, steel pan over marimba, soca-flavoured drums.
Mix SongBeachExhibition() {
    Mix m;
    // Name, tempo, beats per bar and one chord entry per bar. Sixteen bars of four beats at 118
    // make a loop of about 32.5 s. The melody should have as many bars: Bars checks the length of
    // each bar but does not compare their number with the chords.
    m.song = {"audioPlayBgBeachExb", 118, 4,
              {"F", "C/E", "Dm", "Bb", "F", "C/E", "Dm", "Bb", "Gm", "C", "F/A", "Bb", "F", "C", "Bb", "C"}};
    const Song& s = m.song;
    auto melody = Bars({
        "C5-2 F5-2 A5-2 G5-2 F5-4 C5-4", "E5-2 G5-2 C6-4 G5-2 E5-2 C5-4", "D5-2 F5-2 A5-2 D6-2 C6-4 A5-4",
        "Bb5-4 A5-2 G5-2 F5-2 D5-2 F5-4", "C5-2 F5-2 A5-2 G5-2 F5-2 G5-2 A5-4", "G5-2 A5-2 C6-4 E6-2 D6-2 C6-4",
        "D6-3 C6-1 A5-2 F5-2 A5-4 G5-4", "F5-4 D5-2 F5-2 G5-8", "Bb5-2 A5-2 G5-2 D5-2 G5-2 A5-2 Bb5-4",
        "C6-2 Bb5-2 A5-2 G5-2 E5-4 C5-4", "A5-2 C6-2 F6-4 E6-2 C6-2 A5-4", "Bb5-2 D6-2 F6-2 D6-2 C6-4 Bb5-2 A5-2",
        "A5-4 G5-2 F5-2 C5-4 F5-4", "G5-2 E5-2 C5-2 E5-2 G5-4 C6-4", "D6-2 C6-2 Bb5-2 A5-2 G5-2 F5-2 D5-4",
        "E5-2 F5-2 G5-4 r-8"}, 4, 0.25, 0.8f, "beach exhibition melody");
    // The numbers after the notes are gain, reverb send and echo send; an echo that is left out is
    // 0.
    m.parts.push_back({"pan", Inst(SteelPan), melody, 0.7f, 0.22f, 0.12f});
    m.parts.push_back({"marimba", Inst(Marimba), Arp(s, {"0.1.2.1.0.1.2.3.", "0.2.1.3.0.2.1.3."}, 60, 0.55f), 0.7f, 0.18f});
    m.parts.push_back({"bass", PluckInst(0.35, 0.7), BassLine(s, {"R-.R..5.R-.8..5."}, 36, 0.9f), 1.1f, 0.05f});
    m.parts.push_back({"pad", PadInst(1400, false), Comp(s, {"x---------------"}, 57, 3, 0.35f, 0.98), 0.5f, 0.35f});
    // Kick has a default argument, and a function pointer cannot carry one, so it needs this small
    // wrapper where Clap and Shaker can be passed directly.
    m.drums.push_back({"kick", DrumLine(s, {"x.....x.x...x..."}, Hit([](Rng& r, float v) { return Kick(r, v); }), 0.95f), 1.0f, 0.05f});
    m.drums.push_back({"clap", DrumLine(s, {"....x.......x..."}, Hit(Clap), 0.7f), 0.8f, 0.2f});
    m.drums.push_back({"shaker", DrumLine(s, {"oxoxoxoxoxoxoxox"}, Hit(Shaker), 0.6f, 0.08), 0.7f, 0.1f});
    m.drums.push_back({"congaHi", DrumLine(s, {"..x...x...x.x..."}, [](Rng& r, float v) { return Conga(r, v, 330); }, 0.55f), 0.8f, 0.15f});
    m.drums.push_back({"congaLo", DrumLine(s, {"...o.....o....x."}, [](Rng& r, float v) { return Conga(r, v, 220); }, 0.6f), 0.8f, 0.15f});
    // The base pattern is all rests, so the toms sound just in the overridden bars, the eighth and
    // the sixteenth, where they lead into the next section.
    m.drums.push_back({"fill", DrumLine(s, {"................"}, [](Rng& r, float v) { return Tom(r, v, 160); }, 0.6f, 0,
                                        {{7, "..........x.x.xx"}, {15, "........x.x.xxxx"}}), 0.8f, 0.2f});
    return m;
}

// Flooded street in the sun: D dorian, half-time groove, electric piano, vibes, water drops.
Mix SongWaterOnRoad() {
    Mix m;
    m.song = {"audioPlayBgWaterOnRoad", 104, 4,
              {"Dm7", "G7", "Dm7", "G7", "Bbmaj7", "C", "Am7", "Dm7", "Gm7", "Am7", "Bbmaj7", "C", "Dm7", "G7", "Bbmaj7", "A7"}};
    const Song& s = m.song;
    auto melody = Bars({
        "r-4 A4-2 C5-2 D5-6 r-2", "E5-2 D5-2 B4-4 G4-6 r-2", "r-4 A4-2 C5-2 D5-2 F5-2 E5-2 D5-2", "C5-4 B4-2 A4-2 G4-8",
        "r-2 F5-2 A5-2 F5-2 E5-4 D5-4", "E5-4 G5-4 E5-4 C5-4", "C5-2 E5-2 G5-2 A5-2 G5-4 E5-4", "D5-8 r-8",
        "Bb4-2 D5-2 F5-4 G5-4 F5-4", "E5-2 G5-2 C5-4 E5-8", "D5-2 F5-2 A5-4 C6-4 A5-4", "G5-4 E5-4 C5-4 E5-4",
        "F5-4 E5-2 D5-2 A4-8", "B4-2 D5-2 F5-4 E5-4 D5-4", "D5-2 F5-2 A5-4 G5-4 F5-4", "E5-4 C#5-4 A4-4 r-4"},
        4, 0.25, 0.75f, "water melody");
    m.parts.push_back({"vibes", VibesInst(), melody, 0.75f, 0.3f, 0.2f});
    m.parts.push_back({"epiano", Inst(EPiano), Comp(s, {"x-------..x-----", "x-----x-------.."}, 55, 4, 0.55f, 0.95, 0.15), 0.65f, 0.25f});
    m.parts.push_back({"bass", Inst(SubBass), BassLine(s, {"R-----.R-.5----.", "R-----..R-5-3---"}, 38, 0.9f, 0.15), 1.0f, 0.0f});
    // Water drops: a rising blip, scattered on pentatonic notes.
    std::vector<Ev> drops;
    // A fixed seed of its own: the drops are part of the composition and come out the same in each
    // pass of the loop.
    Rng dr(7);
    const int penta[5] = {74, 76, 79, 81, 84};
    // Three tries per bar, each kept with a chance of 0.6, make about 29 drops over sixteen bars.
    // The start is rounded down to a sixteenth so that the drops stay on the grid.
    for (int bar = 0; bar < s.Bars(); ++bar)
        for (int k = 0; k < 3; ++k)
            if (dr.Uniform() < 0.6) drops.push_back({bar * 4.0 + std::floor(dr.Range(0, 16)) * 0.25, 0.1, double(penta[dr.Next() % 5]), 0.35f});
    m.parts.push_back({"drops", [](const NoteCtx& n) {
        const int total = Samples(0.12);
        Buffer b(static_cast<size_t>(total));
        double ph = 0;
        for (int i = 0; i < total; ++i) {
            const double t = double(i) / kRate;
            // The pitch climbs to 2.2 times its start within 0.12 s, the upward blip of a drop.
            // The held time of the note is not used.
            ph += n.hz * (1 + 1.2 * t / 0.12) / kRate;
            b[size_t(i)] = float(std::sin(kTwoPi * ph) * Decay(t, 0.1) * std::min(1.0, t / 0.002) * n.vel * 0.5);
        }
        return b;
    }, drops, 0.8f, 0.5f, 0.3f});
    m.drums.push_back({"kick", DrumLine(s, {"x.........x.....", "x.........x...o."}, Hit([](Rng& r, float v) { return Kick(r, v, 0.8); }), 0.9f), 1.0f, 0.05f});
    m.drums.push_back({"snare", DrumLine(s, {"........x.......", "........x.....g."}, Hit([](Rng& r, float v) { return Snare(r, v, 200, 0.2); }), 0.75f), 0.8f, 0.3f});
    m.drums.push_back({"hat", DrumLine(s, {"xoxoxoxo"}, Hit(HatClosed), 0.5f, 0.3), 0.7f, 0.1f});
    m.drums.push_back({"rim", DrumLine(s, {"......o.......o."}, Hit(Rim), 0.5f), 0.6f, 0.25f});
    // One hit per bar, and that hit lasts slightly longer than the bar, so neighbouring bars
    // overlap. The length on the next lines is worked out from 104 beats a minute and has to
    // change together with the song's tempo.
    m.drums.push_back({"rain", DrumLine(s, {"x..............."}, [](Rng& r, float v) {
        // A bar of soft rain: filtered noise with a few droplets in it.
        const int total = Samples(60.0 / 104 * 4 + 0.05);
        Buffer b(static_cast<size_t>(total));
        Svf lp, hp;
        for (int i = 0; i < total; ++i) b[size_t(i)] = float(hp.High(lp.Low(r.Noise(), 3500), 900) * 0.05 * v);
        for (int k = 0; k < 24; ++k) {
            // Starting at least 200 samples before the end keeps the 120 samples of a droplet
            // inside the buffer.
            const int at = int(r.Range(0, total - 200));
            for (int i = 0; i < 120; ++i) b[size_t(at + i)] += float(r.Noise() * Decay(i / double(kRate), 0.004) * 0.12 * v);
        }
        // Short fades hide the joins where one bar of rain meets the next.
        FadeEdges(b, 0.03, 0.03);
        return b;
    }, 1.0f), 0.6f, 0.2f});
    m.echoBeats = 0.75;
    m.rmsDb = -18;
    return m;
}

// Sand and sunshine: G major one-drop reggae, organ bubble, muted guitar skank, whistled tune.
Mix SongBeach() {
    Mix m;
    // Twelve bars at 84 beats a minute last about 34 s. As elsewhere, bar numbers in overrides
    // count from 0, so 11 below is the last bar.
    m.song = {"audioPlayBgBeach", 84, 4, {"G", "C", "D", "C", "G", "Em", "C", "D", "G", "C", "Am", "D"}};
    const Song& s = m.song;
    auto melody = Bars({
        "D5-4 G5-4 B5-2 A5-2 G5-4", "E5-4 G5-2 E5-2 C5-8", "D5-2 F#5-2 A5-4 F#5-4 D5-4", "E5-6 D5-2 C5-4 B4-4",
        "D5-4 G5-4 B5-2 C6-2 B5-4", "B5-2 A5-2 G5-2 E5-2 G5-8", "E5-2 G5-2 A5-4 G5-2 E5-2 C5-4", "D5-8 F#5-4 A5-4",
        "B5-4 A5-2 G5-2 D5-8", "E5-2 G5-2 C6-4 B5-2 A5-2 G5-4", "A5-2 C6-2 E6-4 C6-2 A5-2 E5-4", "F#5-4 A5-4 D5-4 r-4"},
        4, 0.25, 0.75f, "beach melody");
    // The tune is written an octave above where it sounds.
    m.parts.push_back({"whistle", Inst(Whistle), Transpose(melody, -12), 0.75f, 0.3f, 0.15f});
    m.parts.push_back({"organ", Inst(Organ), Comp(s, {"....x-......x-.."}, 55, 3, 0.6f, 0.8), 0.7f, 0.2f});
    // A ring time of 0.12 s and half-length notes keep the strums short and dry on the offbeats.
    m.parts.push_back({"skank", PluckInst(0.8, 0.12, 0.03), Comp(s, {"..x...x...x...x."}, 60, 3, 0.45f, 0.5, 0.1), 0.6f, 0.15f});
    m.parts.push_back({"bass", Inst(SubBass), BassLine(s, {"R---..R-5---3-..", "R---..8-5-..3-R-"}, 38, 0.95f, 0.1), 1.1f, 0.0f});
    // The kick falls on the third beat together with the rim, and the first beat is left empty, as
    // is usual in a one-drop.
    m.drums.push_back({"kick", DrumLine(s, {"........x......."}, Hit([](Rng& r, float v) { return Kick(r, v, 0.7); }), 1.0f), 1.0f, 0.05f});
    m.drums.push_back({"rim", DrumLine(s, {"........x......."}, Hit(Rim), 0.8f), 0.8f, 0.3f});
    m.drums.push_back({"hat", DrumLine(s, {"xoxoxoxo", "xoxoxoxx"}, Hit(HatClosed), 0.55f, 0.22), 0.7f, 0.1f});
    m.drums.push_back({"shaker", DrumLine(s, {"..o...o...o...o."}, Hit(Shaker), 0.5f), 0.6f, 0.1f});
    m.drums.push_back({"fill", DrumLine(s, {"................"}, [](Rng& r, float v) { return Tom(r, v, 140); }, 0.55f, 0,
                                        {{11, "........x.x.x.xx"}}), 0.8f, 0.25f});
    return m;
}

// The village green: a D major jig in 6/8 on accordion and fiddle, guitar strums, frame drum.
// Beats here are eighth notes, six to a bar.
Mix SongVillage() {
    Mix m;
    // At 300 eighth notes a minute a bar of six lasts 1.2 s, and the 24 bars last 28.8 s.
    m.song = {"audioPlayBgVillage", 300, 6,
              {"D", "D", "G", "A", "D", "Bm", "G A", "D", "D", "D", "G", "A", "D", "Bm", "G A", "D",
               "G", "D", "G", "A", "Bm", "G", "Em A", "D"}};
    const Song& s = m.song;
    const std::vector<std::string> tuneA = {
        "A4-1 D5-1 F#5-1 A5-2 F#5-1", "G5-1 F#5-1 E5-1 D5-3", "B4-1 D5-1 G5-1 B5-2 G5-1", "A5-1 G5-1 F#5-1 E5-3",
        "F#5-1 A5-1 D6-1 A5-2 F#5-1", "D5-1 F#5-1 B5-1 A5-2 F#5-1", "G5-2 B5-1 A5-2 C#5-1", "D5-3 A4-1 B4-1 C#5-1"};
    const std::vector<std::string> tuneB = {
        "B5-1 A5-1 G5-1 D5-2 G5-1", "F#5-1 E5-1 D5-1 A4-2 D5-1", "B4-1 D5-1 G5-1 B5-2 D6-1", "C#6-1 B5-1 A5-1 E5-3",
        "F#5-1 B5-1 D6-1 C#6-2 B5-1", "G5-1 B5-1 D6-1 B5-2 G5-1", "E5-2 G5-1 A5-1 G5-1 E5-1", "D5-3 A4-1 B4-1 C#5-1"};
    // The last argument places the eight bars within the song: the first tune starts at bar 0, its
    // repeat at bar 8 and the second tune at bar 16.
    auto a1 = Bars(tuneA, 6, 1, 0.8f, "village A", 0);
    auto a2 = Bars(tuneA, 6, 1, 0.8f, "village A2", 8);
    auto b = Bars(tuneB, 6, 1, 0.85f, "village B", 16);
    // Listed from C# and not from D because Diatonic counts octaves from C; starting at D would
    // put the wrap in the wrong place.
    const std::vector<int> dMajor = {1, 2, 4, 6, 7, 9, 11}; // pitch classes, ascending
    m.parts.push_back({"accordion", Inst(Accordion), Join({a1, a2, b}), 0.8f, 0.2f});
    // The fiddle rests during the first tune, plays a third below in the repeat, and in the second
    // tune plays that same line an octave up, which makes it a sixth above.
    m.parts.push_back({"fiddle", Inst(Fiddle), Join({Diatonic(a2, dMajor, -2, 0.7f), Transpose(Diatonic(b, dMajor, -2, 0.65f), 12)}), 0.7f, 0.3f});
    m.parts.push_back({"guitar", PluckInst(0.6, 0.5, 0.05), Comp(s, {"x.xx.x"}, 52, 4, 0.45f, 0.9), 0.65f, 0.15f});
    m.parts.push_back({"harp", PluckInst(0.9, 1.2), Arp(s, {"012321"}, 62, 0.3f), 0.4f, 0.35f});
    m.parts.push_back({"bass", PluckInst(0.25, 0.9), BassLine(s, {"R-.5-.", "R-.8-."}, 38, 0.9f), 1.2f, 0.05f});
    m.drums.push_back({"bodhran", DrumLine(s, {"x.ox.o", "x.ox.g"}, Hit(FrameDrum), 0.85f), 1.0f, 0.15f});
    m.drums.push_back({"tamb", DrumLine(s, {"..x..x"}, Hit(Tambourine), 0.5f), 0.6f, 0.15f});
    return m;
}

// Night drive downtown: E minor synth-pop, pumping pad, octave bass, arpeggio, saw lead.
Mix SongCity() {
    Mix m;
    m.song = {"audioPlayBgCity", 124, 4,
              {"Em", "C", "G", "D", "Em", "C", "G", "D", "Am", "Em", "C", "D", "Am", "C", "D", "B7"}};
    const Song& s = m.song;
    auto melody = Bars({
        "B4-2 E5-2 G5-2 B5-4 A5-2 G5-4", "E5-2 G5-2 C6-4 B5-2 G5-2 E5-4", "D5-2 G5-2 B5-4 A5-2 G5-2 D5-4", "F#5-4 A5-4 D6-4 A5-4",
        "B5-4 A5-2 G5-2 E5-4 B4-4", "C5-2 E5-2 G5-2 C6-2 B5-4 G5-4", "B5-2 D6-2 G6-4 F#6-2 D6-2 B5-4", "A5-8 F#5-8",
        "A5-2 C6-2 E6-4 C6-2 A5-2 E5-4", "G5-2 B5-2 E6-4 B5-2 G5-2 E5-4", "G5-2 C6-2 E6-2 G6-2 E6-4 C6-4", "F#6-4 D6-4 A5-4 F#5-4",
        "E6-2 C6-2 A5-2 E5-2 A5-4 C6-4", "B5-2 G5-2 E5-2 C5-2 E5-4 G5-4", "F#5-2 A5-2 D6-4 C6-2 A5-2 F#5-4", "D#5-4 F#5-4 A5-4 B5-4"},
        4, 0.25, 0.75f, "city melody");
    LeadShape lead;
    lead.voices = 2;
    lead.detuneCents = 12;
    lead.attack = 0.01;
    lead.decay = 0.3;
    lead.sustain = 0.6;
    lead.release = 0.12;
    lead.cutoff = 1200;
    lead.envAmount = 3000;
    lead.q = 1.3;
    lead.vibratoDepth = 0.15;
    lead.vibratoDelay = 0.3;
    // Built before the other parts because its beats also drive the sidechain of the pad and the
    // bass. Changing this pattern changes their pumping too.
    auto kick = DrumLine(s, {"x...x...x...x..."}, Hit([](Rng& r, float v) { return Kick(r, v, 1.1); }), 1.0f);
    const auto kickBeats = HitBeats(kick);
    m.parts.push_back({"lead", LeadInst(lead), Transpose(melody, -12), 0.8f, 0.2f, 0.3f});
    LeadShape arp;
    arp.voices = 1;
    arp.attack = 0.002;
    arp.decay = 0.12;
    arp.sustain = 0.2;
    arp.release = 0.05;
    arp.cutoff = 900;
    arp.envAmount = 2800;
    arp.q = 1.5;
    arp.pulseWidth = 0.35;
    m.parts.push_back({"arp", LeadInst(arp), Arp(s, {"0123402312340231"}, 64, 0.45f), 0.5f, 0.15f, 0.25f});
    // Made as a named Part so that `post` can be set before it is copied into the mix.
    Part pad{"pad", PadInst(1800, false), Comp(s, {"x---------------"}, 55, 4, 0.45f, 0.98), 0.7f, 0.3f};
    pad.post = Sidechain(kickBeats, s.Spb(), s.LoopBeats(), 0.65);
    m.parts.push_back(pad);
    // Width 0 selects the saw. The bass is pushed down less than the pad (0.35 against 0.65),
    // which makes room for the kick without losing the line.
    Part bass{"bass", SynthBassInst(300, 1400, 0), BassLine(s, {"R8R8R8R8", "R8R8R858"}, 28, 0.85f), 0.9f, 0.0f};
    bass.post = Sidechain(kickBeats, s.Spb(), s.LoopBeats(), 0.35);
    m.parts.push_back(bass);
    m.drums.push_back({"kick", kick, 1.0f, 0.03f});
    m.drums.push_back({"clap", DrumLine(s, {"....x.......x..."}, Hit(Clap), 0.8f), 0.7f, 0.2f});
    // Doubles the clap and adds longer fills in the eighth and last bars.
    m.drums.push_back({"snare", DrumLine(s, {"....x.......x..."}, Hit([](Rng& r, float v) { return Snare(r, v, 190, 0.14); }), 0.6f, 0,
                                         {{7, "....x.......x.xx"}, {15, "....x...x.x.xxxx"}}), 0.6f, 0.2f});
    m.drums.push_back({"hat", DrumLine(s, {"gogxgogxgogxgogx"}, Hit(HatClosed), 0.5f), 0.6f, 0.05f});
    m.drums.push_back({"open", DrumLine(s, {"..x...x...x...x."}, Hit(HatOpen), 0.4f), 0.5f, 0.1f});
    m.drums.push_back({"crash", DrumLine(s, {"................"}, Hit(Crash), 0.7f, 0, {{0, "x..............."}, {8, "x..............."}}), 0.6f, 0.25f});
    m.rmsDb = -16.5;
    return m;
}

// Snowfall: E-flat major, celesta and music box over soft strings, brushes and sleigh bells.
Mix SongSnow() {
    Mix m;
    // The slash chords matter to the bass alone, which steps down Eb, D, C and then to Ab; the
    // chords above are voiced from their root and tones.
    m.song = {"audioPlayBgSnow", 92, 4, {"Eb", "Bb/D", "Cm", "Ab", "Eb/G", "Ab", "Bb", "Bb", "Cm", "Ab", "Eb/Bb", "Bb7"}};
    const Song& s = m.song;
    auto melody = Bars({
        "G5-4 Bb5-4 Eb6-6 D6-2", "D6-4 F6-4 Bb5-8", "C6-4 Eb6-2 D6-2 C6-4 G5-4", "Ab5-6 G5-2 F5-4 Eb5-4",
        "G5-4 Bb5-4 Eb6-4 G6-4", "F6-2 Eb6-2 C6-4 Ab5-4 C6-4", "Bb5-4 D6-4 F6-4 D6-4", "Bb5-12 r-4",
        "Eb6-4 D6-2 C6-2 G5-8", "Ab5-2 C6-2 Eb6-4 D6-2 C6-2 Ab5-4", "G5-4 Bb5-4 Eb6-4 F6-4", "D6-4 Bb5-4 Ab5-4 F5-4"},
        4, 0.25, 0.7f, "snow melody");
    m.parts.push_back({"celesta", CelestaInst(), melody, 0.8f, 0.4f, 0.2f});
    m.parts.push_back({"musicbox", BellInst(0.7), Arp(s, {"0.2.1.3.2.4.3.1.", "0.1.2.3.4.3.2.1."}, 70, 0.3f), 0.45f, 0.45f});
    m.parts.push_back({"strings", PadInst(1500, true), Comp(s, {"x---------------"}, 55, 4, 0.5f, 0.98), 0.8f, 0.45f});
    m.parts.push_back({"bass", Inst(SubBass), BassLine(s, {"R-------5-------", "R-------R---5---"}, 36, 0.75f), 0.9f, 0.05f});
    m.drums.push_back({"kick", DrumLine(s, {"x.......x.x.....", "x.......x......."}, Hit([](Rng& r, float v) { return Kick(r, v, 0.6); }), 0.7f), 0.9f, 0.1f});
    m.drums.push_back({"brush", DrumLine(s, {"....x.......x...", "....x.......x..g"}, Hit(Brush), 0.7f), 0.8f, 0.3f});
    m.drums.push_back({"bells", DrumLine(s, {"xoxoxoxo"}, Hit(SleighBells), 0.6f, 0.1), 0.7f, 0.3f});
    // More feedback than the default 0.82, so the tail rings longer around the sparse notes.
    m.reverbSize = 0.86;
    m.rmsDb = -18;
    return m;
}

// First menu theme: bright and bouncy C major, soft square lead, electric piano offbeats.
Mix SongMenuBright() {
    Mix m;
    // The file name and the random seed come from the entry in AllClips, not from this name.
    m.song = {"audioMenuBackgrond0", 112, 4,
              {"C", "Am", "F", "G", "C", "Am", "Dm", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"}};
    const Song& s = m.song;
    auto melody = Bars({
        "E5-2 G5-2 C6-4 B5-2 G5-2 E5-4", "A5-4 C6-2 A5-2 E5-8", "F5-2 A5-2 C6-4 A5-2 F5-2 C5-4", "D5-2 G5-2 B5-4 A5-2 G5-2 D5-4",
        "E5-2 G5-2 C6-4 D6-2 E6-2 C6-4", "A5-2 C6-2 E6-4 D6-2 C6-2 A5-4", "F5-2 A5-2 D6-4 C6-2 A5-2 F5-4", "G5-8 B5-4 D6-4",
        "C6-4 A5-4 F5-4 A5-4", "B5-4 G5-4 D5-4 G5-4", "G5-2 B5-2 E6-4 D6-2 B5-2 G5-4", "A5-2 C6-2 E6-4 C6-4 A5-4",
        "F5-2 A5-2 C6-2 F6-2 E6-4 C6-4", "D6-2 B5-2 G5-2 B5-2 D6-4 F6-4", "E6-4 C6-4 G5-4 E5-4", "D5-2 E5-2 F5-2 G5-2 B5-4 r-4"},
        4, 0.25, 0.7f, "menu melody");
    LeadShape sq;
    sq.voices = 2;
    sq.detuneCents = 6;
    sq.attack = 0.005;
    sq.decay = 0.25;
    sq.sustain = 0.55;
    sq.release = 0.1;
    sq.cutoff = 1100;
    sq.envAmount = 2200;
    sq.q = 0.9;
    sq.pulseWidth = 0.5;
    sq.vibratoDepth = 0.1;
    m.parts.push_back({"lead", LeadInst(sq), melody, 0.75f, 0.22f, 0.2f});
    m.parts.push_back({"epiano", Inst(EPiano), Comp(s, {"..x-..x-..x-..x-"}, 55, 3, 0.5f, 0.8), 0.6f, 0.2f});
    m.parts.push_back({"bass", PluckInst(0.4, 0.6), BassLine(s, {"R-..R-5.R-..8-5."}, 36, 0.9f), 1.1f, 0.05f});
    // A single bell on the last offbeat of every second bar; the first pattern is a bar of rests.
    m.parts.push_back({"bells", BellInst(0.5), Arp(s, {"................", "..............3."}, 72, 0.3f), 0.5f, 0.4f});
    m.drums.push_back({"kick", DrumLine(s, {"x.......x.x....."}, Hit([](Rng& r, float v) { return Kick(r, v); }), 0.9f), 1.0f, 0.05f});
    m.drums.push_back({"clap", DrumLine(s, {"....x.......x..."}, Hit(Clap), 0.7f), 0.7f, 0.2f});
    m.drums.push_back({"tamb", DrumLine(s, {"..x...x...x...x."}, Hit(Tambourine), 0.45f), 0.6f, 0.1f});
    m.drums.push_back({"hat", DrumLine(s, {"xoxoxoxo"}, Hit(HatClosed), 0.4f, 0.05), 0.5f, 0.05f});
    return m;
}

// Second menu theme: an unhurried A minor lounge groove with flute and electric piano.
Mix SongMenuLounge() {
    Mix m;
    m.song = {"audioMenuBackgrond1", 88, 4,
              {"Am7", "Dm7", "G7", "Cmaj7", "Fmaj7", "Bm7b5", "E7", "E7", "Am7", "Dm7", "Fmaj7", "E7"}};
    const Song& s = m.song;
    auto melody = Bars({
        "E5-4 G5-2 A5-6 r-4", "F5-2 E5-2 D5-2 C5-2 A4-8", "B4-2 D5-2 F5-4 E5-2 D5-2 B4-4", "C5-4 E5-4 G5-8",
        "A5-4 G5-2 F5-2 E5-4 C5-4", "D5-4 F5-4 A5-4 B4-4", "G#4-2 B4-2 D5-4 E5-4 D5-4", "B4-8 r-8",
        "C5-2 E5-2 A5-4 G5-2 E5-2 C5-4", "D5-2 F5-2 A5-4 C6-4 A5-4", "A5-4 G5-2 F5-2 E5-2 C5-2 A4-4", "G#4-4 B4-4 D5-4 E5-4"},
        4, 0.25, 0.7f, "lounge melody");
    m.parts.push_back({"flute", Inst(Flute), melody, 0.75f, 0.35f, 0.15f});
    // Two patterns that alternate, so the chords do not fall in the same places in neighbouring
    // bars.
    m.parts.push_back({"epiano", Inst(EPiano), Comp(s, {"x-----x-----....", "x-------..x-x---"}, 55, 4, 0.5f, 0.95, 0.2), 0.7f, 0.3f});
    m.parts.push_back({"pad", PadInst(900, false), Comp(s, {"x---------------"}, 48, 3, 0.3f, 0.98), 0.9f, 0.4f});
    m.parts.push_back({"bass", Inst(SubBass), BassLine(s, {"R-----5-R---3-5-", "R-------8---5---"}, 33, 0.85f, 0.2), 1.0f, 0.0f});
    m.drums.push_back({"kick", DrumLine(s, {"x.....x...x.....", "x.........x....."}, Hit([](Rng& r, float v) { return Kick(r, v, 0.7); }), 0.8f), 0.9f, 0.05f});
    // The part is called snare but plays the brush voice. The name serves only to seed its timing
    // and noise.
    m.drums.push_back({"snare", DrumLine(s, {"....x.......x..."}, Hit(Brush), 0.8f), 0.8f, 0.3f});
    m.drums.push_back({"hat", DrumLine(s, {"xoxoxoxo"}, Hit(HatClosed), 0.45f, 0.3), 0.5f, 0.1f});
    m.drums.push_back({"rim", DrumLine(s, {"..........o....."}, Hit(Rim), 0.5f), 0.5f, 0.3f});
    m.rmsDb = -18;
    return m;
}

// The bonus road rush: A major at 140, bright square arps and a driving beat.
Mix SongRoadBonus() {
    Mix m;
    // Sixteen bars at 140 beats a minute, a loop of about 27.4 s.
    m.song = {"audioRoadBonus", 140, 4,
              {"A", "F#m", "D", "E", "A", "F#m", "D", "E", "A", "F#m", "D", "E", "D", "E", "C#m", "E"}};
    const Song& s = m.song;
    auto melody = Bars({
        "E5-2 A5-2 C#6-2 E6-2 C#6-2 A5-2 E5-4", "F#5-2 A5-2 C#6-4 A5-2 F#5-2 C#5-4", "D5-2 F#5-2 A5-2 D6-2 C#6-2 A5-2 F#5-4",
        "E5-2 G#5-2 B5-4 E6-4 B5-4", "A5-4 C#6-4 E6-4 A6-4", "F#6-4 E6-4 C#6-4 A5-4", "F#6-2 E6-2 D6-2 A5-2 F#5-4 A5-4",
        "G#5-4 B5-4 E6-8", "C#6-2 B5-2 A5-2 E5-2 A5-4 C#6-4", "C#6-2 A5-2 F#5-2 C#5-2 F#5-4 A5-4", "D6-4 F#6-4 A6-4 F#6-4",
        "E6-2 D6-2 C#6-2 B5-2 G#5-4 E5-4", "D6-2 C#6-2 B5-2 A5-2 F#5-8", "E6-2 D6-2 C#6-2 B5-2 G#5-8", "C#6-4 E6-4 G#6-8",
        "E6-4 D6-2 C#6-2 B5-4 G#5-4"}, 4, 0.25, 0.75f, "bonus melody");
    LeadShape sq;
    sq.voices = 2;
    sq.detuneCents = 7;
    sq.attack = 0.003;
    sq.decay = 0.15;
    sq.sustain = 0.6;
    sq.release = 0.06;
    sq.cutoff = 1500;
    sq.envAmount = 2500;
    sq.q = 0.9;
    sq.pulseWidth = 0.25;
    m.parts.push_back({"lead", LeadInst(sq), Transpose(melody, -12), 0.75f, 0.15f, 0.25f});
    // Starts from the lead's settings and shares its attack, release and filter resonance, so a
    // change to those above reaches both parts.
    LeadShape arp = sq;
    arp.voices = 1;
    arp.pulseWidth = 0.5;
    arp.decay = 0.08;
    arp.sustain = 0.1;
    arp.cutoff = 1000;
    m.parts.push_back({"arp", LeadInst(arp), Arp(s, {"0123012301230123", "3210321032103210"}, 64, 0.45f), 0.45f, 0.1f, 0.2f});
    m.parts.push_back({"bass", SynthBassInst(400, 1800, 0.5), BassLine(s, {"R.R8R.R8R.R8R.58"}, 33, 0.8f), 0.85f, 0.0f});
    m.parts.push_back({"stabs", Inst(Brass), Comp(s, {"x.....x.......x.", "x.....x...x....."}, 57, 3, 0.45f, 0.6), 0.45f, 0.2f});
    m.drums.push_back({"kick", DrumLine(s, {"x...x...x...x..."}, Hit([](Rng& r, float v) { return Kick(r, v, 1.1); }), 1.0f), 1.0f, 0.03f});
    // The last bar builds into a roll that leads back to the crash on the first beat of the loop.
    m.drums.push_back({"snare", DrumLine(s, {"....x.......x..."}, Hit([](Rng& r, float v) { return Snare(r, v, 200, 0.15); }), 0.8f, 0,
                                         {{3, "....x.......x.xx"}, {7, "....x.......xxxx"}, {11, "....x.......x.xx"}, {15, "....x...xxxxXXXX"}}), 0.8f, 0.2f});
    m.drums.push_back({"hat", DrumLine(s, {"xoxoxoxoxoxoxoxo"}, Hit(HatClosed), 0.45f), 0.6f, 0.05f});
    m.drums.push_back({"crash", DrumLine(s, {"................"}, Hit(Crash), 0.7f, 0, {{0, "x..............."}, {8, "x..............."}}), 0.55f, 0.2f});
    m.rmsDb = -16;
    return m;
}

// At least one sample, so that a clip is not empty however short the time.
Buffer Make(double seconds) { return Buffer(size_t(std::max(1, Samples(seconds))), 0.0f); }

// A little room around jingles and fanfares; the tail is kept and faded.
Buffer ApplyReverbMix(const Buffer& dry, float mix) {
    // The reverb gets 0.6 s of extra time. Within the dry sound the two are mixed; after it there
    // is only the tail, so that part is just scaled, and the fade brings it to silence.
    Buffer wet = ApplyReverb(dry, 0.8, 0.35, size_t(Samples(0.6)));
    for (size_t i = 0; i < dry.size(); ++i) wet[i] = dry[i] + wet[i] * mix;
    for (size_t i = dry.size(); i < wet.size(); ++i) wet[i] *= mix;
    FadeEdges(wet, 0, 0.3);
    return wet;
}

template <typename F>
void Fill(Buffer& b, F&& f, double from = 0) {
    // The function receives the time since `from`, not since the start of the buffer. Fill stays
    // within the existing length, whereas Voice and Whoosh lengthen the buffer when needed.
    for (size_t i = size_t(std::max(0, Samples(from))); i < b.size(); ++i) b[i] += float(f(double(i) / kRate - from));
}

// A pitched voice whose frequency and level follow functions of time.
template <typename Freq, typename Amp>
void Voice(Buffer& b, double from, double len, int wave, Freq freq, Amp amp) {
    Osc o;
    const int start = Samples(from);
    const int n = Samples(len);
    Ensure(b, size_t(start + n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // freq and amp are each called once per sample and in order, so they may keep state of
        // their own, as the wobble oscillator in SfxMagnet does.
        const double hz = freq(t);
        double v;
        // 1 is a triangle, 2 a saw, 3 a square and 4 a narrow pulse; 0 and anything else give a
        // sine.
        switch (wave) {
            case 1: v = o.Tri(hz); break;
            case 2: v = o.Saw(hz); break;
            case 3: v = o.Pulse(hz, 0.5); break;
            case 4: v = o.Pulse(hz, 0.25); break;
            default: v = o.Sine(hz); break;
        }
        b[size_t(start + i)] += float(v * amp(t));
    }
}

// Noise through a band-pass whose centre follows `centre(t)`.
template <typename Centre, typename Amp>
void Whoosh(Buffer& b, Rng& rng, double from, double len, double q, Centre centre, Amp amp) {
    Svf f;
    const int start = Samples(from);
    const int n = Samples(len);
    Ensure(b, size_t(start + n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // A higher q narrows the band, which turns the rush of air into something closer to a
        // pitch.
        b[size_t(start + i)] += float(f.Band(rng.Noise(), centre(t), q) * amp(t));
    }
}

// A linear rise multiplied by a decay that already runs from time 0, so a slow attack peaks a
// little below 1.
double Bump(double t, double attack, double t60) { return std::min(1.0, t / attack) * Decay(t, t60); }
// Half a sine wave, and 0 outside its span. It can therefore be shifted by subtracting from t, as
// SfxSwipeDown does.
double Arch(double t, double len) { return t < 0 || t > len ? 0 : std::sin(kPi * t / len); }

void BellNote(Buffer& b, double from, double midi, double ring, float vel) {
    Rng r(uint64_t(midi * 1000));
    NoteCtx n{MidiHz(midi), ring, vel, r};
    // `ring` is the held time and, divided by the 1.4 s of the lowest partial, also the scale, so
    // the lowest partial takes exactly `ring` seconds to fade. Struck draws no random numbers; the
    // generator is there to complete the context.
    AddAt(b, Struck(n, {{1, 1, 1.4}, {2.76, 0.4, 0.6}, {5.4, 0.2, 0.3}, {8.93, 0.08, 0.15}}, ring / 1.4, 0.2), from);
}

void Thud(Buffer& b, Rng& rng, double from, double hz, double t60, float vel) {
    // The tone starts 80 percent above hz and falls at once, which sounds like weight landing. A
    // noise burst of 50 ms on the next line adds the contact.
    Voice(b, from, t60 * 1.1, 0, [&](double t) { return hz * (1 + 0.8 * Decay(t, 0.06)); }, [&](double t) { return Bump(t, 0.002, t60) * vel; });
    Whoosh(b, rng, from, 0.05, 0.8, [](double) { return 900.0; }, [&](double t) { return Decay(t, 0.03) * vel * 0.8; });
}

void Shimmer(Buffer& b, Rng& rng, double from, double len, float vel) {
    // About 40 sparkles per second of length, at random times in the first four fifths so that the
    // last ones can die away.
    for (int k = 0; k < int(len * 40); ++k) {
        const double at = from + rng.Range(0, len * 0.8);
        const double hz = rng.Range(3000, 8000);
        Voice(b, at, 0.12, 0, [=](double) { return hz; }, [=](double t) { return Bump(t, 0.002, 0.1) * vel * 0.15; });
    }
}

void Chord3(Buffer& b, double from, const std::vector<double>& midis, double len, Instrument inst, float vel, uint64_t seed) {
    // One generator runs through all the notes, so voices with random phases differ from note to
    // note. The list may hold any number of notes.
    Rng r(seed);
    for (double m : midis) {
        NoteCtx n{MidiHz(m), len, vel, r};
        AddAt(b, inst(n), from);
    }
}

Buffer SfxCoin(Rng&) {
    Buffer b = Make(0.4);
    // Two square notes, a B and the E above it, which overlap by 10 ms. A faint octave above the
    // second adds sparkle, and the low-pass takes the edge off the squares.
    Voice(b, 0.0, 0.08, 3, [](double) { return 987.8; }, [](double t) { return Bump(t, 0.002, 0.5) * 0.35; });
    Voice(b, 0.07, 0.33, 3, [](double) { return 1318.5; }, [](double t) { return Bump(t, 0.002, 0.32) * 0.4; });
    Voice(b, 0.07, 0.33, 0, [](double) { return 2637.0; }, [](double t) { return Bump(t, 0.002, 0.15) * 0.15; });
    LowPass(b, 6000);
    return b;
}

Buffer SfxDiamond(Rng& rng) {
    Buffer b = Make(0.9);
    const double notes[] = {88, 92, 95, 100};
    // The notes of an E major chord, 55 ms apart. Each rings for 0.6 s, so they blend into the
    // full chord.
    for (int i = 0; i < 4; ++i) BellNote(b, i * 0.055, notes[i], 0.6, 0.7f);
    Shimmer(b, rng, 0.05, 0.6, 0.8f);
    return b;
}

Buffer SfxMagnet(Rng&) {
    Buffer b = Make(0.8);
    Osc mod;
    Voice(b, 0, 0.75, 2, [&](double t) { return 180 * std::pow(2.0, t * 2.2) * (1 + 0.04 * mod.Sine(14)); },
          [](double t) { return Arch(t, 0.75) * (0.6 + 0.4 * std::sin(kTwoPi * 10 * t)) * 0.4; });
    // Runs before the sine is added, so the buzz is dulled while the clear tone on top stays as it
    // is.
    LowPass(b, 2200, 2.0);
    Voice(b, 0, 0.75, 0, [](double t) { return 520 * std::pow(2.0, t * 1.5); }, [](double t) { return Arch(t, 0.75) * 0.25; });
    return b;
}

Buffer SfxUpSkis(Rng& rng) {
    Buffer b = Make(0.8);
    // The centre doubles five times a second, rising from 400 Hz to 3200 Hz over its 0.6 s.
    Whoosh(b, rng, 0, 0.6, 1.5, [](double t) { return 400 * std::pow(2.0, t * 5); }, [](double t) { return Arch(t, 0.6) * 1.2; });
    Voice(b, 0.05, 0.6, 2, [](double t) { return 220 * std::pow(2.0, t * 3.2); }, [](double t) { return Bump(t, 0.03, 0.7) * 0.25; });
    Voice(b, 0.35, 0.4, 0, [](double) { return 1760.0; }, [](double t) { return Bump(t, 0.003, 0.35) * 0.2; });
    LowPass(b, 5000);
    return b;
}

Buffer SfxRocket(Rng& rng) {
    Buffer b = Make(1.5);
    Svf lp, lp2;
    Fill(b, [&](double t) {
        const double cut = 300 + 2400 * Bump(t, 0.12, 1.6);
        // A chance of 0.004 per sample makes about 88 crackles a second.
        const double crackle = rng.Uniform() < 0.004 ? rng.Noise() * 3 : 0;
        // Full level until 1 s, then a straight fade over the remaining half second.
        const double env = std::min(1.0, t / 0.05) * (t < 1.0 ? 1.0 : std::max(0.0, 1 - (t - 1.0) / 0.5));
        return (lp2.Low(lp.Low(rng.Noise(), cut, 0.9), cut * 1.5) + crackle * 0.2) * env * 0.9;
    });
    Voice(b, 0, 1.5, 2, [](double t) { return 55 + 25 * Decay(t, 0.3); }, [](double t) { return Bump(t, 0.03, 1.5) * 0.25; });
    LowPass(b, 4000);
    return b;
}

Buffer SfxCable(Rng& rng) {
    Buffer b = Make(1.4);
    Svf lp;
    Osc saw, putter;
    Fill(b, [&](double t) {
        // The engine climbs from 70 Hz towards 180 Hz, with a slow wobble on top. The next line
        // ties the putter to a third of that speed, so both rise together.
        const double rev = 70 + 110 * (1 - std::exp(-t / 0.35)) + 15 * std::sin(kTwoPi * 2.5 * t);
        const double am = 0.7 + 0.3 * putter.Sine(rev / 3);
        const double env = std::min(1.0, t / 0.06) * (t < 1.0 ? 1.0 : std::max(0.0, 1 - (t - 1.0) / 0.4));
        return lp.Low(saw.Saw(rev) + 0.15 * rng.Noise(), 900 + 800 * t, 1.5) * am * env * 0.6;
    });
    Whoosh(b, rng, 0, 0.5, 1.2, [](double t) { return 500 + 3000 * t; }, [](double t) { return Arch(t, 0.5) * 0.5; });
    return b;
}

Buffer SfxTrampoline(Rng& rng) {
    Buffer b = Make(0.8);
    // The pitch shoots up from 170 Hz towards 430 Hz, and a wobble at 17 Hz that dies away stands
    // for the springing mat.
    Voice(b, 0, 0.75, 1, [](double t) { return (170 + 260 * (1 - std::exp(-t / 0.07))) * (1 + 0.06 * Decay(t, 0.4) * std::sin(kTwoPi * 17 * t)); },
          [](double t) { return Bump(t, 0.004, 0.7) * 0.6; });
    Voice(b, 0, 0.4, 0, [](double t) { return 90 * (1 + 0.5 * Decay(t, 0.05)); }, [](double t) { return Bump(t, 0.002, 0.3) * 0.5; });
    Whoosh(b, rng, 0, 0.05, 1, [](double) { return 1500.0; }, [](double t) { return Decay(t, 0.03) * 0.4; });
    return b;
}

Buffer SfxSwipeMove(Rng& rng) {
    Buffer b = Make(0.22);
    // The arch times its own square root has a softer start and end than the arch alone.
    Whoosh(b, rng, 0, 0.2, 1.8, [](double t) { return 700 + 2200 * (t / 0.2); }, [](double t) { return Arch(t, 0.2) * std::pow(Arch(t, 0.2), 0.5) * 1.5; });
    return b;
}

Buffer SfxSwipeUp(Rng& rng, int variant) {
    Buffer b = Make(0.42);
    // Higher variants last longer and rise further: 0.26, 0.31 and 0.36 s, up to 2900, 3500 and
    // 4100 Hz. Variant 1 adds a voice, and variant 2 a rising tone.
    const double len = 0.26 + 0.05 * variant;
    const double top = 2400 + 600 * variant;
    Whoosh(b, rng, 0, len, 1.6, [=](double t) { return 500 + top * std::pow(t / len, 1.4); }, [=](double t) { return Arch(t, len) * 1.4; });
    if (variant == 1) {
        // A short breathy "hup": a glottal buzz through two vowel formants.
        Buffer voice = Make(0.1);
        Voice(voice, 0, 0.1, 2, [](double t) { return 210 + 60 * t / 0.1; }, [](double t) { return Arch(t, 0.1) * 0.6; });
        Buffer f1 = voice, f2 = voice;
        Svf a, c;
        // Each band works on its own copy of the buzz, so the two formants sit side by side.
        // Filtering one after the other would leave almost nothing.
        for (auto& v : f1) v = float(a.Band(v, 650, 5));
        for (auto& v : f2) v = float(c.Band(v, 1100, 6));
        for (size_t i = 0; i < voice.size(); ++i) voice[i] = f1[i] + 0.6f * f2[i];
        AddAt(b, voice, 0.02, 0.8f);
    }
    if (variant == 2) Voice(b, 0.02, 0.22, 0, [](double t) { return 600 * std::pow(2.0, t * 6); }, [](double t) { return Arch(t, 0.22) * 0.12; });
    return b;
}

Buffer SfxSwipeDown(Rng& rng, int variant) {
    Buffer b = Make(0.45);
    // The centre falls to a fifth, from 2600 Hz to 520 Hz.
    Whoosh(b, rng, 0, 0.28, 1.5, [](double t) { return 2600 * std::pow(0.2, t / 0.28); }, [](double t) { return Arch(t, 0.28) * 1.4; });
    Svf lp;
    // The arch is shifted by 0.1 s, which makes the low rush swell in under the end of the swish.
    Fill(b, [&](double t) { return lp.Low(rng.Noise(), 1200) * Arch(t - 0.1, 0.3) * 0.25; });
    if (variant == 1) Thud(b, rng, 0.22, 70, 0.18, 1.0f);
    return b;
}

Buffer SfxCollider(Rng& rng) {
    Buffer b = Make(0.5);
    Thud(b, rng, 0, 85, 0.22, 0.9f);
    for (int k = 0; k < 4; ++k) {
        const double at = 0.03 + k * 0.045 + rng.Range(0, 0.02);
        // Four short rattles after the blow, each one pitched 400 Hz above the last and placed
        // slightly off an even rhythm.
        Whoosh(b, rng, at, 0.06, 3, [=](double) { return 1800.0 + k * 400; }, [](double t) { return Decay(t, 0.04) * 0.6; });
    }
    return b;
}

Buffer SfxColliderDie(Rng& rng) {
    Buffer b = Make(1.5);
    Voice(b, 0, 1.2, 0, [](double t) { return 38 + 60 * Decay(t, 0.15); }, [](double t) { return Bump(t, 0.002, 0.9) * 0.9; });
    Svf lp;
    Fill(b, [&](double t) { return lp.Low(rng.Noise(), 600 + 3000 * Decay(t, 0.3)) * Bump(t, 0.001, 0.7) * 1.2; });
    // Frequencies without a common base sound like struck metal. The higher ones ring for less
    // time, from 1.2 s down to 0.48 s.
    const double clang[] = {317, 523, 741, 1093, 1517};
    for (int k = 0; k < 5; ++k)
        Voice(b, 0.005, 1.4, 0, [=](double) { return clang[k]; }, [=](double t) { return Bump(t, 0.001, 1.2 - k * 0.18) * 0.18; });
    for (int k = 0; k < 6; ++k) Thud(b, rng, 0.12 + k * rng.Range(0.05, 0.12), rng.Range(120, 260), 0.08, 0.35f);
    // The layers add up to well over full level at the start; the curve rounds them off together
    // and makes the crash denser.
    for (auto& v : b) v = float(std::tanh(v * 1.3));
    return b;
}

Buffer SfxWater(Rng& rng, int variant) {
    const double len = variant == 0 ? 1.0 : 1.4;
    Buffer b = Make(len);
    // The splash darkens as it falls: the centre goes from 3500 Hz to 780 Hz in the first 0.6 s.
    Whoosh(b, rng, 0, len * 0.7, 0.9, [](double t) { return 3200 * std::pow(0.15, t / 0.6) + 300; },
           [=](double t) { return Bump(t, 0.006, variant == 0 ? 0.5 : 0.8) * 1.6; });
    Thud(b, rng, 0, 60, 0.25, variant == 0 ? 0.4f : 0.7f);
    const int bubbles = variant == 0 ? 9 : 16;
    for (int k = 0; k < bubbles; ++k) {
        const double at = rng.Range(0.12, len * 0.8);
        const double hz = rng.Range(400, 1300);
        // Each bubble rises to 3.5 times its pitch within 60 ms, like air closing up in water.
        // Variant 1 has more of them over a longer time.
        Voice(b, at, 0.06, 0, [=](double t) { return hz * (1 + 2.5 * t / 0.06); }, [](double t) { return Bump(t, 0.002, 0.05) * 0.25; });
    }
    return b;
}

Buffer SfxGlass(Rng& rng) {
    Buffer b = Make(1.1);
    Whoosh(b, rng, 0, 0.08, 0.7, [](double) { return 5000.0; }, [](double t) { return Decay(t, 0.05) * 1.5; });
    for (int k = 0; k < 40; ++k) {
        // The product of two random numbers leans towards 0, so most shards fall early and a few
        // trail behind.
        const double at = rng.Range(0, 0.7) * rng.Uniform();
        const double hz = rng.Range(2200, 9000);
        const double ring = rng.Range(0.05, 0.3);
        Voice(b, at, ring, 0, [=](double) { return hz; }, [=](double t) { return Bump(t, 0.0008, ring) * 0.2; });
    }
    return b;
}

Buffer SfxReborn(Rng& rng) {
    Buffer b = Make(1.5);
    const double notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) BellNote(b, i * 0.08, notes[i], 0.9, 0.6f);
    Buffer pad = Make(1.4);
    // The chord is made in a buffer of its own, so it can be scaled as a whole when it is added.
    Chord3(pad, 0.1, {60, 64, 67, 72}, 0.9, PadInst(2400, false), 0.6f, 3);
    AddAt(b, pad, 0, 0.8f);
    Whoosh(b, rng, 0, 1.0, 2, [](double t) { return 800 * std::pow(2.0, t * 3); }, [](double t) { return Arch(t, 1.0) * 0.4; });
    Shimmer(b, rng, 0.3, 0.9, 0.8f);
    return b;
}

Buffer SfxColSkis(Rng& rng) {
    Buffer b = Make(0.7);
    Svf hp;
    Fill(b, [&](double t) { return hp.High(rng.Noise(), 1500) * Bump(t, 0.001, 0.15) * 1.0; });
    // A narrow pulse that slides from 900 Hz down to 198 Hz, for the loss of the board.
    Voice(b, 0.02, 0.45, 4, [](double t) { return 900 * std::pow(0.22, t / 0.45); }, [](double t) { return Bump(t, 0.003, 0.5) * 0.3; });
    Thud(b, rng, 0, 110, 0.15, 0.5f);
    LowPass(b, 6000);
    return b;
}

Buffer SfxButton(Rng& rng) {
    Buffer b = Make(0.09);
    // A tap of 80 ms that falls from 1100 Hz to 700 Hz. The noise on the next line lasts some 4 ms
    // and gives it a hard edge.
    Voice(b, 0, 0.08, 0, [](double t) { return 1100 - 400 * t / 0.08; }, [](double t) { return Bump(t, 0.0008, 0.06) * 0.8; });
    Whoosh(b, rng, 0, 0.01, 1, [](double) { return 4000.0; }, [](double t) { return Decay(t, 0.004) * 0.5; });
    return b;
}

Buffer SfxTapPlay(Rng& rng) {
    Buffer b = Make(0.7);
    BellNote(b, 0.0, 79, 0.4, 0.7f);
    BellNote(b, 0.09, 86, 0.55, 0.8f);
    Whoosh(b, rng, 0, 0.3, 2, [](double t) { return 1200 + 6000 * t; }, [](double t) { return Arch(t, 0.3) * 0.25; });
    return b;
}

Buffer SfxOpenBox(Rng& rng) {
    Buffer b = Make(1.1);
    Thud(b, rng, 0, 180, 0.1, 0.7f);
    Voice(b, 0.0, 0.12, 1, [](double t) { return 320 + 200 * t / 0.12; }, [](double t) { return Arch(t, 0.12) * 0.3; });
    // A run in whole tones with one wider step in the middle: 76 78 80 82, then 85 87 89 91.
    for (int i = 0; i < 8; ++i) BellNote(b, 0.12 + i * 0.045, 76 + i * 2 + (i > 3 ? 1 : 0), 0.5, 0.45f);
    Shimmer(b, rng, 0.15, 0.8, 0.7f);
    return b;
}

Buffer SfxFanfare(Rng& rng, const std::vector<double>& lead, double step, const std::vector<double>& chord, double hold) {
    Buffer b = Make(step * double(lead.size()) + hold + 0.6);
    Rng r(11);
    for (size_t i = 0; i < lead.size(); ++i) {
        // The last lead note is held for `hold`, and the others take 85 percent of a step so that
        // repeated notes stay separate. The chord and the cymbal below enter with that last note:
        // with three notes at 0.12 s, at 0.24 s. The lead needs at least one note.
        NoteCtx n{MidiHz(lead[i]), i + 1 == lead.size() ? hold : step * 0.85, 0.8f, r};
        AddAt(b, Brass(n), double(i) * step);
    }
    Chord3(b, step * double(lead.size() - 1), chord, hold, Inst(Brass), 0.5f, 5);
    Buffer cym = Crash(rng, 0.5f);
    AddAt(b, cym, step * double(lead.size() - 1), 0.6f);
    return ApplyReverbMix(b, 0.25f);
}

Buffer SfxSurprise(Rng& rng) {
    Buffer b = Make(0.75);
    // Two octaves up in 0.4 s, from 420 Hz to 1680 Hz. The thud and the bell that follow are timed
    // to its end.
    Voice(b, 0, 0.4, 0, [](double t) { return 420 * std::pow(2.0, t / 0.4 * 2); }, [](double t) { return Arch(t, 0.4) * 0.45 * (1 + 0.1 * std::sin(kTwoPi * 9 * t)); });
    Thud(b, rng, 0.38, 300, 0.08, 0.5f);
    BellNote(b, 0.4, 93, 0.35, 0.5f);
    return b;
}

Buffer SfxShowMessage(Rng&) {
    Buffer b = Make(0.4);
    Voice(b, 0, 0.15, 1, [](double) { return 659.3; }, [](double t) { return Bump(t, 0.004, 0.2) * 0.5; });
    Voice(b, 0.1, 0.3, 1, [](double) { return 880.0; }, [](double t) { return Bump(t, 0.004, 0.3) * 0.55; });
    return b;
}

Buffer SfxBonusText(Rng& rng) {
    Buffer b = Make(1.2);
    // Ten quick bells, with each third one lowered by a semitone. The last starts at 0.27 s, just
    // ahead of the brass chord at 0.32 s.
    for (int i = 0; i < 10; ++i) BellNote(b, i * 0.03, 72 + i * 2 - (i % 3 == 2 ? 1 : 0), 0.3, 0.35f);
    Chord3(b, 0.32, {72, 76, 79, 84}, 0.5, Inst(Brass), 0.5f, 9);
    Shimmer(b, rng, 0.3, 0.7, 0.7f);
    return b;
}

Buffer SfxEatBonusBox(Rng& rng) {
    Buffer b = Make(0.6);
    Thud(b, rng, 0, 240, 0.06, 0.6f);
    const double n[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) BellNote(b, 0.02 + i * 0.04, n[i], 0.35, 0.55f);
    return b;
}

// A pea whistle: a bright tone with the ball's fast warble, blown in `blasts`.
Buffer PeaWhistle(Rng& rng, const std::vector<std::pair<double, double>>& blasts, double cutoff) {
    // The length follows from the blast that ends last, so the blasts need not be in order.
    double end = 0;
    for (auto& bl : blasts) end = std::max(end, bl.first + bl.second);
    Buffer b = Make(end + 0.1);
    for (auto& [at, len] : blasts) {
        Voice(b, at, len, 0, [](double t) { return 2750 * (1 + 0.035 * std::sin(kTwoPi * 32 * t)); },
              [=](double t) { return std::min(1.0, t / 0.015) * std::min(1.0, (len - t) / 0.03) * (0.75 + 0.25 * std::sin(kTwoPi * 32 * t)) * 0.5; });
        Whoosh(b, rng, at, len, 3, [](double) { return 2750.0; }, [=](double t) { return Arch(t, len) * 0.15; });
    }
    // The cutoff stands for distance. For the far whistle it is 2500 Hz, below the 2750 Hz tone
    // itself, so that one is dulled as well as quieter.
    LowPass(b, cutoff);
    return b;
}

Buffer SfxDailyBonus(Rng& rng) {
    Buffer b = Make(1.8);
    const double mel[] = {84, 88, 91, 96, 91, 96};
    const double at[] = {0, 0.1, 0.2, 0.3, 0.45, 0.55};
    for (int i = 0; i < 6; ++i) BellNote(b, at[i], mel[i], i == 5 ? 1.1 : 0.5, 0.6f);
    Chord3(b, 0.55, {60, 64, 67, 72}, 0.8, PadInst(2600, false), 0.7f, 13);
    Shimmer(b, rng, 0.5, 1.1, 0.8f);
    return b;
}

Buffer SfxLevelFail(Rng&, int variant) {
    if (variant == 0) {
        // Muted trombone, four falling notes, the last one sagging.
        Buffer b = Make(2.6);
        const double notes[] = {67, 66, 65, 64};
        Rng r(21);
        for (int i = 0; i < 4; ++i) {
            NoteCtx n{MidiHz(notes[i]), i == 3 ? 1.3 : 0.38, 0.8f, r};
            LeadShape s;
            s.voices = 2;
            s.attack = 0.04;
            s.sustain = 0.8;
            s.release = 0.2;
            s.cutoff = 500;
            s.envAmount = 1300;
            // Vibrato on the last note alone; it is also held for 1.3 s, against 0.38 s for the
            // others.
            s.vibratoDepth = i == 3 ? 0.35 : 0.0;
            s.vibratoDelay = 0.2;
            s.vibratoRate = 5;
            s.glideFrom = 0.5;
            AddAt(b, Subtractive(n, s), i * 0.45);
        }
        return ApplyReverbMix(b, 0.2f);
    }
    Buffer b = Make(2.0);
    // The second variant falls through an A minor chord on bells and lands on a dark pad of the
    // same chord.
    const double notes[] = {69, 64, 60, 57};
    for (int i = 0; i < 4; ++i) BellNote(b, i * 0.22, notes[i], 0.8, 0.5f);
    Chord3(b, 0.66, {45, 57, 60, 64}, 0.9, PadInst(900, false), 0.7f, 17);
    return ApplyReverbMix(b, 0.3f);
}

Buffer SfxSnowRocks(Rng& rng) {
    Buffer b = Make(2.3);
    Svf lp, hp;
    Fill(b, [&](double t) {
        // One long swell with a slow surge in it. It drives both the deep rumble below 220 Hz and
        // the faint hiss of the snow, so the two move as one mass.
        const double swell = Arch(t, 2.3) * (0.7 + 0.3 * std::sin(kTwoPi * 1.3 * t));
        return lp.Low(rng.Noise(), 220, 0.8) * swell * 2.5 + hp.High(rng.Noise(), 4000) * swell * 0.08;
    });
    for (int k = 0; k < 10; ++k) Thud(b, rng, rng.Range(0.1, 1.8), rng.Range(60, 140), rng.Range(0.1, 0.25), float(rng.Range(0.3, 0.7)));
    return b;
}

Buffer SfxIceBreak(Rng& rng) {
    Buffer b = Make(1.5);
    Whoosh(b, rng, 0, 0.04, 0.6, [](double) { return 3500.0; }, [](double t) { return Decay(t, 0.03) * 2.0; });
    Voice(b, 0, 0.4, 0, [](double t) { return 3100 * (1 - 0.1 * t); }, [](double t) { return Bump(t, 0.0005, 0.3) * 0.25; });
    Thud(b, rng, 0.25, 70, 0.3, 0.7f);
    for (int k = 0; k < 30; ++k) {
        // Splinters start with the thud at 0.25 s and thin out, as the product of two random
        // numbers favours small delays.
        const double at = 0.25 + rng.Range(0, 0.8) * rng.Uniform();
        const double hz = rng.Range(1500, 6000);
        const double ring = rng.Range(0.05, 0.25);
        Voice(b, at, ring, 0, [=](double) { return hz; }, [=](double t) { return Bump(t, 0.0008, ring) * 0.15; });
    }
    return b;
}

Buffer SfxPillar(Rng& rng) {
    Buffer b = Make(1.9);
    for (int k = 0; k < 12; ++k)
        Whoosh(b, rng, rng.Range(0, 0.35), 0.05, 1.2, [](double) { return 1200.0; }, [](double t) { return Decay(t, 0.03) * 0.9; });
    Svf lp;
    // Starts at 0.2 s and counts time from there, so the arch of 1.6 s ends at 1.8 s, just inside
    // the buffer.
    Fill(b, [&](double t) { return lp.Low(rng.Noise(), 300) * Arch(t, 1.6) * 1.5; }, 0.2);
    Thud(b, rng, 0.65, 50, 0.6, 1.0f);
    for (int k = 0; k < 8; ++k) Thud(b, rng, 0.7 + rng.Range(0, 0.8), rng.Range(150, 400), 0.06, 0.3f);
    return b;
}

Buffer SfxHorn(Rng& rng) {
    Buffer b = Make(1.8);
    // Three saws a minor chord apart. After 1.1 s they sag together by up to about 2.4 percent,
    // like a horn running out of air.
    const double tones[] = {311.1, 370.0, 466.2};
    for (double hz : tones) {
        Voice(b, 0, 1.7, 2, [=](double t) { return hz * (t > 1.1 ? 1 - 0.04 * (t - 1.1) : 1.0); },
              [](double t) { return std::min(1.0, t / 0.06) * (t < 1.3 ? 1.0 : std::max(0.0, 1 - (t - 1.3) / 0.4)) * 0.3; });
    }
    LowPass(b, 1600, 1.2);
    Whoosh(b, rng, 0, 1.6, 1, [](double) { return 1200.0; }, [](double t) { return Arch(t, 1.6) * 0.05; });
    return b;
}

Buffer SfxBeep(Rng&, double hz, double len) {
    Buffer b = Make(len + 0.05);
    // Ramps of 5 ms and 40 ms keep the plain tone from clicking at its ends.
    Voice(b, 0, len, 1, [=](double) { return hz; }, [=](double t) { return std::min(1.0, t / 0.005) * std::min(1.0, (len - t) / 0.04) * 0.6; });
    return b;
}

Buffer SfxTick(Rng& rng) {
    Buffer b = Make(0.05);
    // Very short, so that quick repeats do not run into each other.
    Voice(b, 0, 0.04, 0, [](double) { return 2200.0; }, [](double t) { return Bump(t, 0.0005, 0.02) * 0.6; });
    Whoosh(b, rng, 0, 0.02, 2, [](double) { return 3000.0; }, [](double t) { return Decay(t, 0.006) * 0.5; });
    return b;
}

Buffer SfxLand(Rng& rng) {
    Buffer b = Make(0.25);
    Thud(b, rng, 0, 75, 0.15, 0.8f);
    Svf lp;
    Fill(b, [&](double t) { return lp.Low(rng.Noise(), 2000) * Decay(t, 0.08) * 0.4; });
    return b;
}

// One file to make: its name, how to finish it and the function that renders it. Music has a peak
// of 0 because Master has already set its level and Render leaves it alone.
struct ClipDef {
    std::string name;
    bool music;
    double peak; // effects: target peak level, so loud and quiet effects sit right together
    std::function<Buffer(Rng&)> make;
};

std::vector<ClipDef> AllClips() {
    auto music = [](const std::string& name, Mix (*song)()) {
        // The song is put together when the clip is rendered, not when the list is made, so a run
        // with --only does not build the others. Music takes its seed from the name and ignores
        // the generator it is passed.
        return ClipDef{name, true, 0, [song, name](Rng&) { return RenderMix(song(), Hash(name)); }};
    };
    auto fx = [](const std::string& name, double peak, std::function<Buffer(Rng&)> make) { return ClipDef{name, false, peak, make}; };
    std::vector<ClipDef> clips = {
        music("audioMenuBackgrond0", SongMenuBright),
        music("audioMenuBackgrond1", SongMenuLounge),
        music("audioPlayBgBeachExb", SongBeachExhibition),
        music("audioPlayBgWaterOnRoad", SongWaterOnRoad),
        music("audioPlayBgBeach", SongBeach),
        music("audioPlayBgVillage", SongVillage),
        music("audioPlayBgCity", SongCity),
        music("audioPlayBgSnow", SongSnow),
        music("audioRoadBonus", SongRoadBonus),
        fx("audioCoin", 0.6, SfxCoin),
        fx("audioDiamond", 0.7, SfxDiamond),
        fx("audioMagnet", 0.75, SfxMagnet),
        fx("audioUpSkis", 0.8, SfxUpSkis),
        fx("audioRocket", 0.85, SfxRocket),
        fx("audioCable", 0.85, SfxCable),
        fx("audioTrapoline", 0.8, SfxTrampoline),
        fx("audioSwipeMove", 0.55, SfxSwipeMove),
        fx("audioCollider", 0.85, SfxCollider),
        fx("audioColliderDie", 0.9, SfxColliderDie),
        fx("audioBrokenGlass", 0.8, SfxGlass),
        fx("audioParReborn", 0.8, SfxReborn),
        fx("audioParColSkis", 0.8, SfxColSkis),
        fx("audioButton", 0.45, SfxButton),
        fx("audioTapPlay", 0.7, SfxTapPlay),
        fx("audioOpenBox", 0.75, SfxOpenBox),
        fx("audioOpenBoxReward", 0.85, [](Rng& r) { return SfxFanfare(r, {60, 64, 67}, 0.12, {60, 64, 67, 72}, 0.9); }),
        fx("audioSurprise", 0.75, SfxSurprise),
        fx("audioShowMessage", 0.55, SfxShowMessage),
        fx("audioBonusText", 0.8, SfxBonusText),
        fx("audioEatBonusBox", 0.75, SfxEatBonusBox),
        fx("audioPoStart", 0.6, [](Rng& r) { return PeaWhistle(r, {{0.0, 0.22}, {0.3, 0.55}}, 7000); }),
        fx("audioPoNear", 0.65, [](Rng& r) { return PeaWhistle(r, {{0.0, 0.12}, {0.18, 0.14}}, 8000); }),
        fx("audioPoFar", 0.35, [](Rng& r) { return ApplyReverbMix(PeaWhistle(r, {{0.0, 0.45}}, 2500), 0.6f); }),
        fx("audioDailyBonus", 0.8, SfxDailyBonus),
        fx("audioSnowFallWithRocks", 0.85, SfxSnowRocks),
        fx("audioIceFallBreak", 0.85, SfxIceBreak),
        fx("audioPillarBreakFall", 0.9, SfxPillar),
        fx("audioHorn", 0.8, SfxHorn),
        fx("audioCountdown", 0.55, [](Rng& r) { return SfxBeep(r, 880, 0.14); }),
        fx("audioCountdownGo", 0.6, [](Rng& r) { return SfxBeep(r, 1318.5, 0.35); }),
        fx("audioSpinTick", 0.45, SfxTick),
        fx("audioLand", 0.7, SfxLand),
    };
    // The variant is captured by value because the loop variable is gone by the time the clip is
    // rendered. The number at the end of the name has to match the names in ClipLists.
    for (int v = 0; v < 3; ++v) clips.push_back(fx("audioSwipeUp" + std::to_string(v), 0.6, [v](Rng& r) { return SfxSwipeUp(r, v); }));
    for (int v = 0; v < 2; ++v) clips.push_back(fx("audioSwipeDown" + std::to_string(v), 0.6, [v](Rng& r) { return SfxSwipeDown(r, v); }));
    for (int v = 0; v < 2; ++v) clips.push_back(fx("audioFallInToWater" + std::to_string(v), 0.85, [v](Rng& r) { return SfxWater(r, v); }));
    for (int v = 0; v < 2; ++v) clips.push_back(fx("audioLevelFail" + std::to_string(v), 0.8, [v](Rng& r) { return SfxLevelFail(r, v); }));
    clips.push_back(fx("audioHighScore0", 0.85, [](Rng& r) { return SfxFanfare(r, {67, 67, 67, 72}, 0.14, {60, 64, 67, 72, 76}, 1.3); }));
    clips.push_back(fx("audioHighScore1", 0.85, [](Rng& r) { return SfxFanfare(r, {60, 64, 67, 72, 76, 79}, 0.09, {60, 67, 72, 76, 79}, 1.2); }));
    return clips;
}

// The registry's clip lists, by the name of the list.
const std::vector<std::pair<std::string, std::vector<std::string>>>& ClipLists() {
    // The entries must be names from AllClips. They are written to the index as they stand, and
    // nothing compares the two.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
        {"audioMenuBackgrond", {"audioMenuBackgrond0", "audioMenuBackgrond1"}},
        {"audioSwipeUp", {"audioSwipeUp0", "audioSwipeUp1", "audioSwipeUp2"}},
        {"audioSwipeDown", {"audioSwipeDown0", "audioSwipeDown1"}},
        {"audioLevelFail", {"audioLevelFail0", "audioLevelFail1"}},
        {"audioHighScore", {"audioHighScore0", "audioHighScore1"}},
        {"audioFallInToWater", {"audioFallInToWater0", "audioFallInToWater1"}},
    };
    return lists;
}

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { out.put(char(v & 0xFF)); out.put(char(v >> 8)); };
    const uint32_t bytes = uint32_t(b.size() * 2);
    out.write("RIFF", 4);
    // The size field leaves out the first 8 of the header's 44 bytes, hence 36 plus the data.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM, and the second 1 is the number of channels. Then follow the rate, the
    // bytes per second, the bytes per sample and the bits per sample, which must agree with each
    // other.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : b) {
        // Scales by 32767 on both sides, so 1 and -1 become 32767 and -32767 and neither can
        // overflow 16 bits.
        const int s = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(uint16_t(int16_t(s)));
    }
    return bool(out);
}

struct Rendered {
    std::string name;
    bool music;
    double seconds;
    double peak;
    double rmsDb;
};

Rendered Render(const ClipDef& def, const std::string& dir) {
    // The seed comes from the name, so a clip is the same whichever thread renders it and
    // whichever other clips are made in the run.
    Rng rng(Hash(def.name));
    Buffer b = def.make(rng);
    // Effects are finished in a fixed order: remove the offset, trim, fade, then set the peak, so
    // that the target holds for the faded sound. Music skips all of it, since trimming or fading
    // would break the loop.
    if (!def.music) {
        HighPass(b, 25);
        // Trim trailing near-silence so short effects stay short, then close the ends.
        size_t end = b.size();
        while (end > 1 && std::fabs(b[end - 1]) < 1e-4f) --end;
        b.resize(std::max<size_t>(end, 1));
        FadeEdges(b, 0.0015, 0.02);
        NormalizePeak(b, def.peak);
    }
    const std::string path = dir + "/" + def.name + ".wav";
    if (!WriteWav(path, b)) Fail("cannot write " + path);
    const double rms = Rms(b);
    // Silence has no level in decibels, so -120 stands in for it.
    return {def.name, def.music, double(b.size()) / kRate, Peak(b), rms > 0 ? 20 * std::log10(rms) : -120};
}

// Lengths come from the files on disk, so a partial run (--only) still leaves a full index.
void WriteIndex(const std::string& dir, const std::vector<ClipDef>& defs) {
    std::vector<Rendered> all;
    for (const auto& d : defs) {
        std::error_code ec;
        // Assumes the files WriteWav makes: 44 bytes of header, then 2 bytes per sample. A file of
        // 44144 bytes holds 22050 samples, which is 1.000 s.
        const auto size = std::filesystem::file_size(dir + "/" + d.name + ".wav", ec);
        if (ec) Fail("missing " + d.name + ".wav; run without --only first");
        all.push_back({d.name, d.music, double((size - 44) / 2) / kRate, 0, 0});
    }
    std::ofstream out(dir + "/clips.json");
    out << "{\n  \"sampleRate\": " << kRate << ",\n  \"clips\": {\n";
    for (size_t i = 0; i < all.size(); ++i) {
        char len[32];
        std::snprintf(len, sizeof len, "%.3f", all[i].seconds);
        // The comma is left out after the last entry, as JSON does not allow one there. Names go
        // in unescaped, so they must not contain quotes or backslashes.
        out << "    \"" << all[i].name << "\": {\"file\": \"" << all[i].name << ".wav\", \"length\": " << len
            << ", \"music\": " << (all[i].music ? "true" : "false") << "}" << (i + 1 < all.size() ? "," : "") << "\n";
    }
    out << "  },\n  \"lists\": {\n";
    const auto& lists = ClipLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        out << "    \"" << lists[i].first << "\": [";
        for (size_t k = 0; k < lists[i].second.size(); ++k) out << (k ? ", " : "") << "\"" << lists[i].second[k] << "\"";
        out << "]" << (i + 1 < lists.size() ? "," : "") << "\n";
    }
    out << "  }\n}\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = std::string(LANEDASH_SOURCE_DIR) + "/content/audio";
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that is last on the line has no value; it fails this test and the next and
        // ends in the usage message.
        if (a == "--out" && i + 1 < argc) dir = argv[++i];
        else if (a == "--only" && i + 1 < argc) only.insert(argv[++i]);
        else {
            std::fprintf(stderr, "usage: gen_audio [--out DIR] [--only NAME]...\n");
            return 2;
        }
    }
    std::error_code ec;
    // An error here is not reported at this point; a folder that could not be made shows up when
    // the first file in it cannot be opened.
    std::filesystem::create_directories(dir, ec);
    // The jobs hold references to these entries and to `dir`, so both must stay unchanged until
    // all results are in.
    const auto clips = AllClips();
    std::vector<std::future<Rendered>> jobs;
    for (const auto& c : clips)
        if (only.empty() || only.count(c.name)) jobs.push_back(std::async(std::launch::async, [&c, &dir] { return Render(c, dir); }));
    std::vector<Rendered> done;
    // Waits for the jobs in the order of the list, so the report has the same order in each run
    // however the threads finish.
    for (auto& j : jobs) done.push_back(j.get());
    for (const auto& r : done)
        std::printf("%-26s %6.2f s  peak %5.2f  rms %6.1f dBFS%s\n", r.name.c_str(), r.seconds, r.peak, r.rmsDb, r.music ? "  music" : "");
    // Comes after all jobs are done, as it reads the sizes of the finished files. It covers the
    // full list of clips, including those left out by --only.
    WriteIndex(dir, clips);
    return 0;
}
