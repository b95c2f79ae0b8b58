/*
 * Blends the playing clip states onto the objects below one root. Advance moves the playheads and
 * fade weights and queues the events passed; Apply then sums each state's weighted samples into
 * channels, tops them up from the rest pose and writes the objects. TakeEvents hands the queued
 * events to the owner. states_ and bindings_ run in parallel by index, and bindings hold indices
 * into the channel lists, so each pair has to change together.
 */
#include "platform/anim/ClipMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

void ClipMixer::SetRoot(Transform* root) {
    if (root == root_) return;
    root_ = root;
    rest_.clear();
    Rebind();
}

// The returned pointer stays valid while other clips are added, since states are held by
// unique_ptr. Replacing a name destroys the old state, and the new one starts out not playing.
AnimationState* ClipMixer::AddClip(AnimationClipPtr clip, std::string name) {
    if (!clip) return nullptr;
    if (name.empty()) name = clip->name;
    auto state = std::make_unique<AnimationState>(name, std::move(clip));
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name() == name) {
            states_[i] = std::move(state);
            // The old binding matches the old clip's tracks; an empty one makes Apply bind again.
            bindings_[i] = {};
            return states_[i].get();
        }
    states_.push_back(std::move(state));
    bindings_.push_back({});
    return states_.back().get();
}

bool ClipMixer::RemoveClip(std::string_view name) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name() == name) {
            states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(i));
            bindings_.erase(bindings_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

AnimationState* ClipMixer::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Leaves time_ and finished_ alone, so a play-once state still reports that it finished after it
// is switched off.
void ClipMixer::Disable(AnimationState& s) {
    s.enabled_ = false;
    s.weight_ = 0;
    s.fadeSpeed_ = 0;
    s.fadeTarget_ = 1;
    s.sampleFinal_ = false;
}

void ClipMixer::Play(AnimationState& s) {
    for (auto& other : states_)
        if (other.get() != &s) Disable(*other);
    s.SetTime(0);
    s.enabled_ = true;
    s.weight_ = 1;
    s.fadeTarget_ = 1;
    s.fadeSpeed_ = 0;
    s.sampleFinal_ = false;
}

void ClipMixer::CrossFade(AnimationState& s, float seconds) {
    if (seconds <= 0) {
        Play(s);
        return;
    }
    // Weight per second: 0.5 seconds gives 2. A state already down at weight 0.5 therefore fades
    // out in half the time.
    float rate = 1.0f / seconds;
    for (auto& other : states_) {
        if (other.get() == &s || !other->enabled_) continue;
        other->fadeTarget_ = 0;
        other->fadeSpeed_ = rate;
    }
    // A state already on keeps its playhead and weight, so asking for the same fade again does not
    // restart it.
    if (!s.enabled_) {
        s.SetTime(0);
        s.enabled_ = true;
        s.weight_ = 0;
    }
    s.sampleFinal_ = false;
    s.fadeTarget_ = 1;
    s.fadeSpeed_ = rate;
}

void ClipMixer::Stop(AnimationState& s) {
    Disable(s);
    s.time_ = 0;
    s.finished_ = false;
    s.fresh_ = true;
}

void ClipMixer::StopAll() {
    for (auto& s : states_) Stop(*s);
}

bool ClipMixer::AnyPlaying() const {
    for (const auto& s : states_)
        if (s->enabled_) return true;
    return false;
}

void ClipMixer::Advance(float dt) {
    if (dt < 0) dt = 0;
    // Index loop: nothing here adds states, but a state list may be longer than when we began
    // if an owner adds clips between calls.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        s.sampleFinal_ = false;
        if (!s.enabled_) continue;

        if (s.fadeSpeed_ > 0) {
            s.weight_ = Mathf::MoveTowards(s.weight_, s.fadeTarget_, s.fadeSpeed_ * dt);
            // The exact comparison relies on MoveTowards returning the target itself once it is
            // within reach.
            if (s.weight_ == s.fadeTarget_) {
                s.fadeSpeed_ = 0;
                if (s.fadeTarget_ <= 0) {
                    // Sampled once more at weight 0 so its channels settle on the rest pose.
                    Stop(s);
                    // Has to follow Stop, which clears this flag.
                    s.sampleFinal_ = true;
                    continue;
                }
            }
        }

        double prev = s.time_;
        double now = prev + static_cast<double>(dt) * s.speed;
        double len = s.length();
        // Events exactly at the start time count only in the first step after a start or SetTime;
        // later steps leave out their start, which the step before already covered.
        bool fresh = s.fresh_;
        s.fresh_ = false;
        s.time_ = now;
        // States fading out or running backwards fire no events.
        if (s.fadeTarget_ > 0 && now >= prev) CollectEvents(s, prev, now, fresh);

        bool forward = s.speed >= 0;
        bool atEnd = forward ? now >= len : now <= 0;
        // A clamped state is marked finished but stays enabled; its time runs on and LocalTime
        // holds it at the end.
        if (atEnd && (s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::ClampForever)) {
            s.finished_ = true;
            if (s.wrapMode == WrapMode::Once) {
                // Hold the end pose on the objects; the state itself is over.
                float w = s.weight_;
                // Disable zeroes the weight, so it is saved and put back for the last sample. The
                // time is pulled back from any overshoot: 1.03 in a 1 second clip becomes 1.
                Disable(s);
                s.weight_ = w;
                s.sampleFinal_ = true;
                s.time_ = forward ? len : 0.0;
            }
        }
    }
    // Puts events of different states in order of their playhead times; equal times keep the order
    // in which they were collected. fired_ keeps growing over several Advance calls until
    // TakeEvents empties it.
    std::stable_sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& p : pending_) fired_.push_back(std::move(p.second));
    pending_.clear();
}

void ClipMixer::CollectEvents(AnimationState& s, double prev, double now, bool inclusiveStart) {
    const auto& events = s.clip().events();
    if (events.empty()) return;
    double len = s.length();
    // The step covers times after prev up to and including now: going from 0.4 to 0.5 fires an
    // event at 0.5, and the next step, starting at 0.5, does not fire it again.
    auto passed = [&](double instant) { return (instant > prev || (inclusiveStart && instant >= prev)) && instant <= now; };
    bool cyclic = (s.wrapMode == WrapMode::Loop || s.wrapMode == WrapMode::PingPong) && len > 0;
    if (!cyclic) {
        double end = std::min(now, len);
        for (const AnimationEvent& e : events)
            if (e.time <= end && passed(e.time)) pending_.push_back({e.time, {e, s.name()}});
        return;
    }
    // Pass k starts at k * len on the unwrapped playhead. A very long step is cut to its latest
    // passes, so the loop below stays bounded.
    long long kStart = static_cast<long long>(std::floor(prev / len));
    long long kEnd = static_cast<long long>(std::floor(now / len));
    if (kEnd - kStart > kMaxEventPasses) kStart = kEnd - kMaxEventPasses;
    for (long long k = kStart - 1; k <= kEnd; ++k) {
        bool backwards = s.wrapMode == WrapMode::PingPong && (k % 2 != 0);
        for (const AnimationEvent& e : events) {
            // Odd ping-pong passes run from the end back: with length 2, an event at 0.5 falls at
            // 0.5 in pass 0 and at 2 + 1.5 = 3.5 in pass 1.
            double instant = static_cast<double>(k) * len + (backwards ? len - e.time : e.time);
            if (instant >= 0 && passed(instant)) pending_.push_back({instant, {e, s.name()}});
        }
    }
}

std::vector<ClipMixer::FiredEvent> ClipMixer::TakeEvents() {
    std::vector<FiredEvent> out;
    // The swap leaves fired_ empty, so each event is handed out once.
    out.swap(fired_);
    return out;
}

// Bindings and channels are cleared together because the bindings index the channels. rest_ is
// kept, so an object caught in mid-animation does not have that pose recorded as its rest.
void ClipMixer::Rebind() {
    for (auto& b : bindings_) b = {};
    channels_.clear();
    floatChannels_.clear();
}

Transform* ClipMixer::Resolve(const std::string& path) const {
    if (!root_) return nullptr;
    if (path.empty()) return root_;
    if (path.find('/') != std::string::npos) return root_->Find(path);
    // A bare name is tried with Find first and searched for deeper only when that gives nothing; a
    // path with a slash gets no deep search.
    if (Transform* direct = root_->Find(path)) return direct;
    return root_->FindDeep(path);
}

int ClipMixer::ChannelFor(Transform* t) {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].target == t) return static_cast<int>(i);
    // The rest pose is recorded the first time an object is bound under this root, before this
    // mixer writes to it. States that animate the same object share one channel, so their weights
    // add up.
    auto it = rest_.find(t);
    if (it == rest_.end()) it = rest_.emplace(t, Rest{t->localPosition(), t->localScale(), t->localRotation()}).first;
    Channel c;
    c.target = t;
    c.restPosition = it->second.position;
    c.restRotation = it->second.rotation;
    c.restEuler = Mathf::QuatToEuler(c.restRotation);
    c.restScale = it->second.scale;
    channels_.push_back(c);
    return static_cast<int>(channels_.size() - 1);
}

void ClipMixer::Bind(AnimationState& s, StateBinding& b) {
    b.bound = true;
    b.tracks.clear();
    b.floats.clear();
    const AnimationClip& clip = s.clip();
    for (const TransformTrack& tr : clip.tracks()) {
        Transform* t = Resolve(tr.path);
        if (!t) LOGW("Animation") << "clip '" << clip.name << "': no object '" << tr.path << "' to animate";
        // A missing object still takes a slot, -1, so that binding indices keep matching the
        // clip's tracks.
        b.tracks.push_back(t ? ChannelFor(t) : -1);
    }
    for (const FloatTrack& f : clip.floatTracks()) {
        Transform* t = Resolve(f.path);
        AnimatedProperties::Setter setter;
        if (t) setter = AnimatedProperties::Bind(*t->gameObject(), f.property);
        if (!setter) {
            LOGW("Animation") << "clip '" << clip.name << "': cannot drive '" << f.property << "' of '" << f.path << "'";
            b.floats.push_back(-1);
            continue;
        }
        floatChannels_.push_back({std::move(setter)});
        b.floats.push_back(static_cast<int>(floatChannels_.size() - 1));
    }
}

void ClipMixer::Apply() {
    if (!root_) return;
    bool any = false;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if ((s.enabled_ && s.weight_ > 0) || s.sampleFinal_) {
            // Binding comes before the reset below because it may append channels, which then need
            // clearing too.
            if (!bindings_[i].bound) Bind(s, bindings_[i]);
            any = true;
        }
    }
    // With nothing to sample the objects are left untouched, so other code can move them.
    if (!any) return;

    for (Channel& c : channels_) {
        c.pos = c.posW = c.scale = c.scaleW = vec3(0.0f);
        c.rot = vec4(0.0f);
        c.rotW = 0;
        for (int a = 0; a < 3; ++a) c.posT[a] = c.scaleT[a] = false;
        c.rotT = false;
    }
    for (FloatChannel& f : floatChannels_) f.value = f.weight = 0;

    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        float w = s.weight_;
        if (!((s.enabled_ && w > 0) || s.sampleFinal_)) continue;
        float t = s.LocalTime();
        const StateBinding& b = bindings_[i];
        const auto& tracks = s.clip().tracks();
        for (size_t k = 0; k < tracks.size(); ++k) {
            if (b.tracks[k] < 0) continue;
            const TransformTrack& tr = tracks[k];
            Channel& c = channels_[static_cast<size_t>(b.tracks[k])];
            for (int a = 0; a < 3; ++a) {
                if (!tr.position[a].empty()) {
                    c.pos[a] += w * tr.position[a].Evaluate(t);
                    c.posW[a] += w;
                    // Set even at weight 0, which is how a faded-out state's last sample sends the
                    // axis back to rest.
                    c.posT[a] = true;
                }
                if (!tr.scale[a].empty()) {
                    c.scale[a] += w * tr.scale[a].Evaluate(t);
                    c.scaleW[a] += w;
                    c.scaleT[a] = true;
                }
            }
            if (tr.HasRotation()) {
                c.rotT = true;
                if (w <= 0) continue;
                quat q;
                if (tr.HasEuler()) {
                    // Axes without a curve take their rest angle, so a clip may turn a single
                    // axis.
                    vec3 e = c.restEuler;
                    for (int a = 0; a < 3; ++a)
                        if (!tr.euler[a].empty()) e[a] = tr.euler[a].Evaluate(t);
                    q = Mathf::EulerToQuat(e);
                } else {
                    quat r = c.restRotation;
                    float x = tr.rotation[0].empty() ? r.x : tr.rotation[0].Evaluate(t);
                    float y = tr.rotation[1].empty() ? r.y : tr.rotation[1].Evaluate(t);
                    float z = tr.rotation[2].empty() ? r.z : tr.rotation[2].Evaluate(t);
                    float qw = tr.rotation[3].empty() ? r.w : tr.rotation[3].Evaluate(t);
                    q = quat(qw, x, y, z);
                    float len = glm::length(q);
                    q = len > 1e-6f ? q / len : c.restRotation;
                }
                // q and -q are the same rotation; flipping to the side of the first sample keeps
                // the sum from cancelling out.
                if (c.rotW == 0) c.rotRef = q;
                else if (glm::dot(c.rotRef, q) < 0) q = -q;
                c.rot += w * vec4(q.x, q.y, q.z, q.w);
                c.rotW += w;
            }
        }
        const auto& floats = s.clip().floatTracks();
        for (size_t k = 0; k < floats.size(); ++k) {
            if (b.floats[k] < 0) continue;
            FloatChannel& f = floatChannels_[static_cast<size_t>(b.floats[k])];
            f.value += w * floats[k].curve.Evaluate(t);
            f.weight += w;
        }
    }

    for (Channel& c : channels_) {
        Transform* t = c.target;
        if (c.posT[0] || c.posT[1] || c.posT[2]) {
            vec3 p = t->localPosition();
            for (int a = 0; a < 3; ++a) {
                float w = c.posW[a];
                if (!c.posT[a]) continue;
                // Below full weight the rest pose fills the remainder: rest 10 and a clip at 20
                // with weight 0.25 give 5 + 7.5 = 12.5. From 1 up it is a weighted average. Axes
                // no clip touched keep their present value.
                p[a] = w < 1 ? c.pos[a] + (1 - w) * c.restPosition[a] : c.pos[a] / w;
            }
            t->SetLocalPosition(p);
        }
        if (c.rotT && c.rotW <= 0) {
            t->SetLocalRotation(c.restRotation);
        } else if (c.rotW > 0) {
            vec4 r = c.rot;
            if (c.rotW < 1) {
                quat rest = c.restRotation;
                // The rest rotation is brought to the same side as the samples before it fills the
                // missing weight.
                if (glm::dot(c.rotRef, rest) < 0) rest = -rest;
                r += (1 - c.rotW) * vec4(rest.x, rest.y, rest.z, rest.w);
            }
            quat q(r.w, r.x, r.y, r.z);
            float len = glm::length(q);
            // Blending shortens the quaternion, so it is normalised; if the sum nearly cancels,
            // the old rotation stays.
            if (len > 1e-6f) t->SetLocalRotation(q / len);
        }
        if (c.scaleT[0] || c.scaleT[1] || c.scaleT[2]) {
            vec3 s = t->localScale();
            for (int a = 0; a < 3; ++a) {
                float w = c.scaleW[a];
                if (!c.scaleT[a]) continue;
                s[a] = w < 1 ? c.scale[a] + (1 - w) * c.restScale[a] : c.scale[a] / w;
            }
            t->SetLocalScale(s);
        }
    }
    for (FloatChannel& f : floatChannels_)
        if (f.weight > 0) f.setter(f.value / f.weight);

    // The last sample is used up. Later calls skip the state, so a play-once clip's end pose stays
    // on the objects until something else writes them.
    for (auto& s : states_)
        if (s->sampleFinal_) {
            s->sampleFinal_ = false;
            s->weight_ = 0;
        }
}

} // namespace engine
