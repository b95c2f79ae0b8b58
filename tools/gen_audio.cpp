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
#define LANEDASH_SOURCE_DIR "."
#endif

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

// ---------------------------------------------------------------------------------------
// Basics

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { Next(); }
    uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    float Noise() { return float(Uniform() * 2 - 1); }
};

uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
int Samples(double seconds) { return int(std::lround(seconds * kRate)); }

void Ensure(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.0f);
}

void AddAt(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1) {
    const int at = Samples(atSeconds);
    if (at < 0) return;
    Ensure(dst, size_t(at) + src.size());
    for (size_t i = 0; i < src.size(); ++i) dst[size_t(at) + i] += src[i] * gain;
}

// Exponential decay that reaches -60 dB after `t60` seconds.
double Decay(double t, double t60) { return std::exp(-6.907755 * t / t60); }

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
    double Pulse(double hz, double width) {
        const double dt = hz / kRate;
        double v = phase < width ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        double p2 = phase - width;
        if (p2 < 0) p2 += 1;
        v -= PolyBlep(p2, dt);
        return Step(hz, v);
    }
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
    double Low(double x, double c, double q = 0.707) { Run(x, c, q); return low; }
    double High(double x, double c, double q = 0.707) { Run(x, c, q); return high; }
    double Band(double x, double c, double q = 0.707) { Run(x, c, q); return band; }
};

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
    Reverb(double size, double damp) : size_(size), damp_(damp) {
        const int combs[] = {558, 594, 638, 678, 711, 745, 778, 808};
        const int passes[] = {278, 220, 170, 112};
        for (int n : combs) combs_.push_back({std::vector<float>(size_t(n), 0.0f), 0, 0});
        for (int n : passes) passes_.push_back({std::vector<float>(size_t(n), 0.0f), 0, 0});
    }
    float Run(float x) {
        float out = 0;
        for (auto& c : combs_) {
            float y = c.buf[c.pos];
            c.store = float(y * (1 - damp_) + c.store * damp_);
            c.buf[c.pos] = float(x * 0.015f + c.store * size_);
            c.pos = (c.pos + 1) % c.buf.size();
            out += y;
        }
        for (auto& a : passes_) {
            float y = a.buf[a.pos];
            a.buf[a.pos] = out + y * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            out = y - out;
        }
        return out;
    }

private:
    struct Line {
        std::vector<float> buf;
        size_t pos;
        float store;
    };
    double size_, damp_;
    std::vector<Line> combs_, passes_;
};

Buffer ApplyReverb(const Buffer& in, double size, double damp, size_t tail = 0) {
    Reverb r(size, damp);
    Buffer out(in.size() + tail, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) out[i] = r.Run(i < in.size() ? in[i] : 0.0f);
    return out;
}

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
    const float room = 0.98f - knee;
    const float y = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -y : y;
}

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
    const float g = float(std::pow(10.0, rmsDb / 20.0) / r);
    for (auto& v : b) v = SoftLimit(v * g);
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const int fi = std::min<int>(Samples(inSeconds), int(b.size()));
    const int fo = std::min<int>(Samples(outSeconds), int(b.size()));
    for (int i = 0; i < fi; ++i) b[size_t(i)] *= float(i) / float(fi);
    for (int i = 0; i < fo; ++i) b[b.size() - 1 - size_t(i)] *= float(i) / float(fo);
}

// ---------------------------------------------------------------------------------------
// Instruments. Each renders one note into a fresh buffer starting at the note's onset;
// `dur` is how long the key is held, and the release rings on after it.

struct NoteCtx {
    double hz;
    double dur;
    float vel;
    Rng& rng;
};

using Instrument = std::function<Buffer(const NoteCtx&)>;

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

Buffer Pluck(const NoteCtx& n, double brightness, double sustain, double release = 0.08) {
    const double len = n.dur + release;
    const int total = Samples(std::min(len, sustain * 1.2 + release));
    Buffer out(size_t(std::max(total, 1)), 0.0f);
    const double period = kRate / n.hz - 0.5;
    const int size = int(period) + 2;
    std::vector<double> line(size_t(size), 0.0);
    Svf shape;
    for (auto& v : line) v = shape.Low(n.rng.Noise(), 800 + 6000 * brightness);
    // Per-pass loss so the string rings about `sustain` seconds whatever its pitch.
    const double loss = std::pow(10.0, -3.0 / (sustain * n.hz));
    double readPos = 0;
    int write = int(period) % size;
    double prev = 0;
    for (int i = 0; i < total; ++i) {
        const int a = int(readPos) % size;
        const int b = (a + 1) % size;
        const double frac = readPos - std::floor(readPos);
        const double y = line[size_t(a)] * (1 - frac) + line[size_t(b)] * frac;
        const double filtered = (y + prev) * 0.5 * loss;
        prev = y;
        line[size_t(write)] = filtered;
        write = (write + 1) % size;
        readPos += 1;
        if (readPos >= size) readPos -= size;
        double t = double(i) / kRate;
        double env = t > n.dur ? std::max(0.0, 1 - (t - n.dur) / release) : 1.0;
        out[size_t(i)] = float(y * env * n.vel);
    }
    return out;
}

Buffer EPiano(const NoteCtx& n) {
    const double tail = 0.35;
    const int total = Samples(n.dur + tail);
    Buffer out(size_t(total));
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
    const double len = std::min(n.dur + release, longest);
    const int total = Samples(len + 0.01);
    Buffer out(size_t(total));
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (auto& p : partials) {
            const double f = n.hz * p[0];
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
    for (int i = 0; i < std::min<int>(80, int(b.size())); ++i) b[size_t(i)] += n.rng.Noise() * 0.08f * n.vel * float(1 - i / 80.0);
    return b;
}

Buffer SteelPan(const NoteCtx& n) {
    const double tail = 0.25;
    const int total = Samples(std::min(n.dur + tail, 1.6));
    Buffer out(size_t(total));
    double ph[4] = {0, 0, 0, 0};
    const double ratios[4] = {1, 2.0, 2.012, 3.0};
    const double levels[4] = {1, 0.55, 0.25, 0.22};
    const double rings[4] = {1.5, 0.8, 0.9, 0.35};
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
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
            const double spread = s.voices > 1 ? (double(k) / (s.voices - 1) - 0.5) * 2 : 0;
            const double hz = n.hz * std::pow(2.0, (spread * s.detuneCents / 100 + vib + scoop) / 12.0);
            v += s.pulseWidth > 0 ? osc[size_t(k)].Pulse(hz, s.pulseWidth) : osc[size_t(k)].Saw(hz);
        }
        v /= std::sqrt(double(s.voices));
        const double cut = s.cutoff + s.envAmount * env * n.vel;
        out[size_t(i)] = float(f.Low(v, cut, s.q) * env * n.vel * 0.35);
    }
    return out;
}

Buffer Organ(const NoteCtx& n) {
    const double release = 0.05;
    const int total = Samples(n.dur + release);
    Buffer out(size_t(total));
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
    Buffer out(size_t(total));
    Osc a, b, c;
    Svf f;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = a.Pulse(n.hz, 0.3) + 0.8 * b.Pulse(n.hz * 1.0045, 0.32) + 0.35 * c.Saw(n.hz * 2);
        double env = Adsr(t, n.dur, 0.025, 0.1, 0.85, release) * (1 + 0.06 * std::sin(kTwoPi * 5.8 * t));
        out[size_t(i)] = float(f.Low(v, 2600, 0.8) * env * n.vel * 0.2);
    }
    return out;
}

Buffer Whistle(const NoteCtx& n) {
    const double release = 0.08;
    const int total = Samples(n.dur + release);
    Buffer out(size_t(total));
    Osc o;
    Svf breath;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double vib = t > 0.15 ? 0.18 * std::min(1.0, (t - 0.15) / 0.2) * std::sin(kTwoPi * 5.2 * t) : 0;
        const double scoop = -0.6 * Decay(t, 0.05);
        const double hz = n.hz * std::pow(2.0, (vib + scoop) / 12.0);
        double v = o.Sine(hz) + 0.04 * breath.Band(n.rng.Noise(), hz, 3);
        double env = Adsr(t, n.dur, 0.03, 0.1, 0.85, release);
        out[size_t(i)] = float(v * env * n.vel * 0.4);
    }
    return out;
}

Buffer Flute(const NoteCtx& n) {
    const double release = 0.12;
    const int total = Samples(n.dur + release);
    Buffer out(size_t(total));
    Osc o, o2;
    Svf breath;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double vib = t > 0.25 ? 0.12 * std::min(1.0, (t - 0.25) / 0.3) * std::sin(kTwoPi * 4.8 * t) : 0;
        const double hz = n.hz * std::pow(2.0, vib / 12.0);
        double v = o.Sine(hz) + 0.18 * o2.Tri(hz * 2) + 0.09 * breath.Band(n.rng.Noise(), hz * 2, 1.5) * Decay(t, 0.3) +
                   0.03 * n.rng.Noise();
        double env = Adsr(t, n.dur, 0.06, 0.15, 0.8, release);
        out[size_t(i)] = float(v * env * n.vel * 0.38);
    }
    return out;
}

Buffer Pad(const NoteCtx& n, double cutoff, bool triangle) {
    const double release = 0.9;
    const int total = Samples(n.dur + release);
    Buffer out(size_t(total));
    Osc o[3];
    for (auto& x : o) x.phase = n.rng.Uniform();
    Svf f;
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
    Buffer out(size_t(total));
    Osc o, o2;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = o.Sine(n.hz) + 0.25 * o2.Tri(n.hz * 2);
        v = std::tanh(1.4 * v);
        const double env = Adsr(t, n.dur, 0.006, 0.25, 0.75, release);
        out[size_t(i)] = float(v * env * n.vel * 0.55);
    }
    return out;
}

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
    for (auto& v : b) v = float(std::tanh(v * 1.5));
    return b;
}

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

// ---------------------------------------------------------------------------------------
// Drums and percussion. `vel` scales loudness; each returns the whole hit.

Buffer Kick(Rng& rng, float vel, double punch = 1.0) {
    const int total = Samples(0.45);
    Buffer out(size_t(total));
    double phase = 0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double hz = 46 + 120 * punch * Decay(t, 0.12);
        phase += hz / kRate;
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.42);
        if (i < 60) v += rng.Noise() * 0.35 * (1 - i / 60.0);
        out[size_t(i)] = float(std::tanh(1.8 * v) * vel * 0.9);
    }
    return out;
}

Buffer Snare(Rng& rng, float vel, double tone = 185, double snap = 0.16) {
    const int total = Samples(0.3);
    Buffer out(size_t(total));
    Svf hp;
    double ph1 = 0, ph2 = 0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        ph1 += tone * (1 + 0.2 * Decay(t, 0.02)) / kRate;
        ph2 += tone * 1.78 / kRate;
        const double body = (std::sin(kTwoPi * ph1) + 0.5 * std::sin(kTwoPi * ph2)) * Decay(t, 0.1);
        const double noise = hp.High(rng.Noise(), 1200) * Decay(t, snap);
        out[size_t(i)] = float((0.55 * body + 0.75 * noise) * vel * 0.7);
    }
    return out;
}

Buffer Clap(Rng& rng, float vel) {
    const int total = Samples(0.3);
    Buffer out(size_t(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double env = 0;
        for (double onset : {0.0, 0.011, 0.022}) if (t >= onset) env = std::max(env, Decay(t - onset, 0.03));
        if (t >= 0.03) env = std::max(env, 0.6 * Decay(t - 0.03, 0.2));
        out[size_t(i)] = float(bp.Band(rng.Noise(), 1300, 1.1) * env * vel * 1.4);
    }
    return out;
}

// Six detuned square partials, the classic metallic cymbal recipe, plus noise.
Buffer Metal(Rng& rng, float vel, double ring, double hpCut, double noiseMix) {
    const int total = Samples(std::min(2.5, ring * 1.2 + 0.02));
    Buffer out(size_t(total));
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
            v += ph[k] < 0.5 ? 1 : -1;
        }
        v = v / 6 * (1 - noiseMix) + rng.Noise() * noiseMix;
        const double filtered = hp2.High(hp.High(v, hpCut), hpCut);
        const double env = std::min(1.0, t / 0.0015) * Decay(t, ring);
        out[size_t(i)] = float(filtered * env * vel * 0.5);
    }
    return out;
}

Buffer HatClosed(Rng& rng, float vel) { return Metal(rng, vel, 0.06, 7000, 0.5); }
Buffer HatOpen(Rng& rng, float vel) { return Metal(rng, vel * 0.8f, 0.35, 6500, 0.5); }
Buffer Crash(Rng& rng, float vel) { return Metal(rng, vel * 0.9f, 1.8, 4000, 0.7); }

Buffer Shaker(Rng& rng, float vel) {
    const int total = Samples(0.09);
    Buffer out(size_t(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double env = std::min(1.0, t / 0.012) * Decay(t, 0.07);
        out[size_t(i)] = float(bp.Band(rng.Noise(), 6000, 1.2) * env * vel * 0.55);
    }
    return out;
}

Buffer Tambourine(Rng& rng, float vel) {
    const int total = Samples(0.25);
    Buffer out(size_t(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double env = 0;
        for (double onset : {0.0, 0.008, 0.019, 0.027}) if (t >= onset) env = std::max(env, Decay(t - onset, 0.12));
        out[size_t(i)] = float(bp.Band(rng.Noise(), 7200, 2.0) * env * vel * 0.7);
    }
    return out;
}

Buffer SleighBells(Rng& rng, float vel) {
    const int total = Samples(0.22);
    Buffer out(size_t(total), 0.0f);
    for (int k = 0; k < 7; ++k) {
        const double onset = rng.Range(0, 0.035);
        const double hz = rng.Range(3800, 7800);
        const int start = Samples(onset);
        for (int i = start; i < total; ++i) {
            const double t = double(i - start) / kRate;
            out[size_t(i)] += float(std::sin(kTwoPi * hz * t) * Decay(t, 0.09) * vel * 0.12);
        }
    }
    return out;
}

Buffer Rim(Rng& rng, float vel) {
    const int total = Samples(0.06);
    Buffer out(size_t(total));
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double v = 0.8 * std::sin(kTwoPi * 1650 * t) + 0.6 * std::sin(kTwoPi * 480 * t);
        v = v * Decay(t, 0.035) + rng.Noise() * Decay(t, 0.006) * 0.6;
        out[size_t(i)] = float(v * vel * 0.5);
    }
    return out;
}

Buffer Conga(Rng& rng, float vel, double hz) {
    const int total = Samples(0.35);
    Buffer out(size_t(total));
    double phase = 0;
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        phase += hz * (1 + 0.25 * Decay(t, 0.02)) / kRate;
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.3) + bp.Band(rng.Noise(), 2200, 1.0) * Decay(t, 0.015);
        out[size_t(i)] = float(v * vel * 0.6);
    }
    return out;
}

Buffer FrameDrum(Rng& rng, float vel) {
    const int total = Samples(0.45);
    Buffer out(size_t(total));
    double phase = 0;
    Svf lp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        phase += (78 + 40 * Decay(t, 0.04)) / kRate;
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.38) + lp.Low(rng.Noise(), 900) * Decay(t, 0.05) * 0.8;
        out[size_t(i)] = float(std::tanh(1.3 * v) * vel * 0.75);
    }
    return out;
}

Buffer Brush(Rng& rng, float vel) {
    const int total = Samples(0.25);
    Buffer out(size_t(total));
    Svf bp;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        const double env = std::min(1.0, t / 0.02) * Decay(t, 0.2);
        out[size_t(i)] = float(bp.Band(rng.Noise(), 3200, 0.6) * env * vel * 0.6);
    }
    return out;
}

Buffer Tom(Rng& rng, float vel, double hz) {
    const int total = Samples(0.4);
    Buffer out(size_t(total));
    double phase = 0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        phase += hz * (1 + 0.5 * Decay(t, 0.08)) / kRate;
        double v = std::sin(kTwoPi * phase) * Decay(t, 0.35) + rng.Noise() * Decay(t, 0.01) * 0.3;
        out[size_t(i)] = float(std::tanh(1.2 * v) * vel * 0.7);
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Notation. A bar is a string of "<pitch><octave>-<units>" tokens ("F#5-2", "Bb4-4") and
// rests ("r-4"); units are a fixed fraction of a beat. '>' before a note accents it, '<'
// softens it. Each bar must fill the bar exactly, or generation stops with the bar named.

struct Ev {
    double beat;
    double len;
    double midi;
    float vel;
};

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

int ParsePitch(const std::string& s) {
    size_t i = 0;
    const int pc = PitchClass(s, i);
    const int octave = std::atoi(s.c_str() + i);
    return 12 * (octave + 1) + pc;
}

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
            const auto dash = tok.rfind('-');
            if (dash == std::string::npos || dash == 0) Fail(where + ": bad token '" + tok + "'");
            const double units = std::atof(tok.c_str() + dash + 1);
            const std::string pitch = tok.substr(0, dash);
            if (pitch != "r") out.push_back({(startBar + double(b)) * beatsPerBar + pos * unitBeats, units * unitBeats, double(ParsePitch(pitch)), v});
            pos += units;
        }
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
    double LoopBeats() const { return beatsPerBar * Bars(); }
    double Spb() const { return 60.0 / bpm; }

    Chord At(double beat) const {
        const int bar = std::clamp(int(beat / beatsPerBar), 0, Bars() - 1);
        std::istringstream in(chordBars[size_t(bar)]);
        std::vector<std::string> parts;
        std::string p;
        while (in >> p) parts.push_back(p);
        const double within = beat - bar * beatsPerBar;
        const size_t idx = std::min(parts.size() - 1, size_t(within / (beatsPerBar / double(parts.size()))));
        return ParseChord(parts[idx]);
    }
};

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
    for (size_t inv = 0; inv < base.size(); ++inv) {
        std::vector<int> v = base;
        for (size_t k = 0; k < inv; ++k) v[k] += 12;
        std::sort(v.begin(), v.end());
        while (int(v.size()) < count) v.push_back(v[v.size() - base.size()] + 12);
        v.resize(size_t(count));
        double cost = 0;
        if (previous && !previous->empty()) {
            for (size_t k = 0; k < v.size() && k < previous->size(); ++k) cost += std::abs(v[k] - (*previous)[k]);
        } else {
            cost = std::abs(v.front() - low - 4);
        }
        if (cost < bestCost) { bestCost = cost; best = v; }
    }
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
        default: return 0.0f;
    }
}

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
        const std::string& p = ov != overrides.end() ? ov->second : bars[size_t(bar) % bars.size()];
        const double step = song.beatsPerBar / double(p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            const char c = p[i];
            if (c == '-' || c == '.') continue;
            size_t j = i + 1;
            while (j < p.size() && p[j] == '-') ++j;
            double beat = bar * song.beatsPerBar + double(i) * step;
            if (i % 2 == 1) beat += swing * step;
            hits.push_back({beat, double(j - i) * step, c});
        }
    }
    return hits;
}

// ---------------------------------------------------------------------------------------
// Arrangement: parts are lists of note events; rendering plays the loop three times and keeps
// the middle pass, so reverb tails and held notes from the end of the loop are already
// ringing at its start, and a short blend at the seam leaves no step when it wraps.

struct Part {
    std::string name;
    Instrument instrument;
    std::vector<Ev> notes;
    float gain = 1;
    float reverb = 0.2f;
    float echo = 0;
    double humanize = 0.004;
    std::function<void(Buffer&, double loopSeconds)> post;
};

struct DrumHit {
    double beat;
    float vel;
    std::function<Buffer(Rng&, float)> voice;
};

struct DrumPart {
    std::string name;
    std::vector<DrumHit> hits;
    float gain = 1;
    float reverb = 0.1f;
};

struct Mix {
    Song song;
    std::vector<Part> parts;
    std::vector<DrumPart> drums;
    double reverbSize = 0.82;
    double reverbDamp = 0.3;
    double echoBeats = 0.75;
    double rmsDb = -17;
    std::vector<double> sidechainBeats; // pumps parts that ask for it
};

std::vector<Ev> FromSteps(const std::vector<StepHit>& hits, const std::function<std::vector<double>(const StepHit&)>& pitches,
                          float vel, double legato = 0.9) {
    std::vector<Ev> out;
    for (auto& h : hits) {
        const float v = StepVel(h.sym) > 0 ? StepVel(h.sym) * vel : vel;
        for (double m : pitches(h)) out.push_back({h.beat, h.len * legato, m, v});
    }
    return out;
}

std::vector<Ev> BassLine(const Song& song, const std::vector<std::string>& bars, int low, float vel, double swing = 0,
                         const std::map<int, std::string>& overrides = {}) {
    auto hits = Steps(song, bars, swing, overrides);
    return FromSteps(hits, [&](const StepHit& h) {
        const Chord c = song.At(h.beat + 1e-6);
        const int root = NearestAtOrAbove(c.bass, low);
        auto tone = [&](size_t idx, int fallback) {
            return idx < c.tones.size() ? NearestAtOrAbove((c.root + c.tones[idx]) % 12, root) : fallback;
        };
        int m = root;
        switch (h.sym) {
            case '3': m = tone(1, root + 12); break;
            case '5': m = tone(2, root + 7); break;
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
    std::vector<int> prev;
    return FromSteps(hits, [&](const StepHit& h) {
        const Chord c = song.At(h.beat + 1e-6);
        auto v = Voicing(c, low, 6, &prev);
        const int idx = std::clamp(h.sym - '0', 0, 5);
        return std::vector<double>{double(v[size_t(idx)])};
    }, vel, 0.95);
}

std::vector<Ev> Comp(const Song& song, const std::vector<std::string>& bars, int low, int count, float vel,
                     double legato = 0.95, double swing = 0) {
    auto hits = Steps(song, bars, swing);
    std::vector<int> prev;
    return FromSteps(hits, [&](const StepHit& h) {
        auto v = Voicing(song.At(h.beat + 1e-6), low, count, &prev);
        return std::vector<double>(v.begin(), v.end());
    }, vel, legato);
}

std::vector<DrumHit> DrumLine(const Song& song, const std::vector<std::string>& bars, std::function<Buffer(Rng&, float)> voice,
                              float vel, double swing = 0, const std::map<int, std::string>& overrides = {}) {
    std::vector<DrumHit> out;
    for (auto& h : Steps(song, bars, swing, overrides)) out.push_back({h.beat, StepVel(h.sym) * vel, voice});
    return out;
}

// Moves each note by `steps` degrees of the scale (a diatonic harmony line).
std::vector<Ev> Diatonic(std::vector<Ev> notes, const std::vector<int>& scale, int steps, float velScale) {
    for (auto& n : notes) {
        const int m = int(n.midi);
        const int pc = ((m % 12) + 12) % 12;
        int degree = 0;
        for (size_t i = 0; i < scale.size(); ++i) if (scale[i] == pc) degree = int(i);
        int octave = m / 12;
        int d = degree + steps;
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

std::vector<Ev> Shift(std::vector<Ev> notes, double beats) {
    for (auto& n : notes) n.beat += beats;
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
    const size_t total = loopN * 3 + size_t(Samples(4.0));
    Buffer dry(total, 0.0f), verb(total, 0.0f), echo(total, 0.0f);
    Rng rng(seed);

    for (const auto& part : m.parts) {
        Buffer bus(total, 0.0f);
        Rng prng(seed ^ Hash(part.name));
        for (int pass = 0; pass < 3; ++pass) {
            for (const auto& n : part.notes) {
                const double onset = (n.beat + pass * m.song.LoopBeats()) * spb + prng.Range(-part.humanize, part.humanize);
                const float vel = float(n.vel * prng.Range(0.92, 1.05));
                NoteCtx ctx{MidiHz(n.midi), n.len * spb, vel, prng};
                Buffer note = part.instrument(ctx);
                AddAt(bus, note, std::max(0.0, onset));
            }
        }
        bus.resize(total);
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
    Buffer wet = ApplyReverb(verb, m.reverbSize, m.reverbDamp);
    Buffer echoed = ApplyEcho(echo, m.echoBeats * spb, 0.38, 2500);
    Buffer full(total);
    for (size_t i = 0; i < total; ++i) full[i] = dry[i] + wet[i] * 0.9f + echoed[i] * 0.5f;
    // A low cut keeps the sub from piling up on phone speakers and removes any DC.
    HighPass(full, 32);

    Buffer out(full.begin() + long(loopN), full.begin() + long(2 * loopN));
    const size_t blend = size_t(Samples(0.02));
    for (size_t j = 0; j < blend; ++j) {
        const float w = float(j + 1) / float(blend + 1);
        const size_t at = loopN - blend + j;
        out[at] = full[loopN + at] * (1 - w) + full[at] * w;
    }
    Master(out, m.rmsDb);
    return out;
}

// Pumps a bus down on each kick so a dense pad breathes with the beat.
std::function<void(Buffer&, double)> Sidechain(std::vector<double> beats, double spb, double loopBeats, double depth) {
    return [beats, spb, loopBeats, depth](Buffer& bus, double) {
        std::vector<double> onsets;
        for (int pass = 0; pass < 3; ++pass)
            for (double b : beats) onsets.push_back((b + pass * loopBeats) * spb);
        std::sort(onsets.begin(), onsets.end());
        size_t k = 0;
        double last = -10;
        for (size_t i = 0; i < bus.size(); ++i) {
            const double t = double(i) / kRate;
            while (k < onsets.size() && onsets[k] <= t) last = onsets[k++];
            const double since = t - last;
            const double g = 1 - depth * std::exp(-since / 0.09) * (since < 0.5 ? 1 : 0);
            bus[i] *= float(g);
        }
    };
}
