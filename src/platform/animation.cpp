#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderers.h"
#include "platform/ui.h"

namespace engine {

float AmbientPoseTime(float t, float length) {
    constexpr float kPoseSeconds = 1.0f / kAmbientPosesPerSecond;
    // A time stepped in fixed frames to a pose's start lands a rounding error either side of
    // it; the hair added puts it in the pose that starts there. A loop's end is its start.
    const float pose = std::floor(std::max(t, 0.0f) * kAmbientPosesPerSecond + 1e-3f);
    const float middle = (pose + 0.5f) * kPoseSeconds;
    return middle <= length ? middle : std::min(0.5f * kPoseSeconds, std::max(length, 0.0f));
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
        }
    }
    return keys.back().value;
}

float AnimationClip::length() const {
    float len = 0;
    for (auto& c : curves)
        if (!c.keys.empty()) len = std::max(len, c.keys.back().time);
    for (auto& e : events) len = std::max(len, e.time);
    return len;
}

std::shared_ptr<AnimationClip> AnimationClip::Linear(const std::string& name, const std::string& path,
                                                     const std::string& property, float from, float to,
                                                     float seconds) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->Curve(path, property, {{0, from}, {seconds, to}});
    return clip;
}

AnimationClip& AnimationClip::Curve(const std::string& path, const std::string& property,
                                    std::vector<Keyframe> keys) {
    curves.push_back({path, property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, const std::string& functionName) {
    events.push_back({time, functionName});
    return *this;
}

void SetAnimatedProperty(GameObject* o, const std::string& property, float v) {
    if (!o) return;
    const auto dot = property.rfind('.');
    const std::string base = dot == std::string::npos ? property : property.substr(0, dot);
    const char axis = dot == std::string::npos ? '\0' : property[dot + 1];
    auto setAxis = [&](Vector3& vec) {
        if (axis == 'x') vec.x = v;
        if (axis == 'y') vec.y = v;
        if (axis == 'z') vec.z = v;
    };
    if (base == "localPosition" || base == "m_LocalPosition") {
        setAxis(o->localPosition);
    } else if (base == "m_LocalScale" || base == "localScale") {
        setAxis(o->localScale);
    } else if (base == "localEulerAngles" || base == "m_LocalRotation" || base == "localEulerAnglesRaw") {
        if (axis == 'z') o->localRotation = v;
    } else if (base == "m_Color") {
        Color* c = nullptr;
        if (auto* r = o->GetComponent<Renderer>())
            c = &r->color;
        else if (auto* g = o->GetComponent<Graphic>())
            c = &g->color;
        if (c) {
            if (axis == 'r') c->r = v;
            if (axis == 'g') c->g = v;
            if (axis == 'b') c->b = v;
            if (axis == 'a') c->a = v;
        }
    } else if (property == "m_Enabled") {
        if (auto* r = o->GetComponent<Renderer>())
            r->enabled = v > 0.5f;
        else if (auto* g = o->GetComponent<Graphic>())
            g->enabled = v > 0.5f;
    } else if (property == "m_IsActive") {
        o->SetActive(v > 0.5f);
    }
}

void Animation::AddClip(ClipPtr clip, const std::string& name) {
    if (clip) clips_[name] = std::move(clip);
}

void Animation::Awake() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

bool Animation::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    current_ = name;
    time_ = 0;
    playing_ = true;
    Stir();
    posedClip_ = nullptr;
    Sample(*it->second, 0);
    TheEngine().RequestRedraw();
    return true;
}

void Animation::Stop() {
    playing_ = false;
}

void Animation::Sample(const AnimationClip& clip, float t) {
    ++samples_;
    for (const auto& c : clip.curves) {
        GameObject* target = c.path.empty() ? gameObject() : gameObject()->Find(c.path);
        SetAnimatedProperty(target, c.property, c.Evaluate(t));
    }
}

void Animation::Advance(float dt) {
    if (!playing_ || !enabled) return;
    auto it = clips_.find(current_);
    if (it == clips_.end()) {
        playing_ = false;
        return;
    }
    ClipPtr clip = it->second;  // an event may replace the clip; keep this one alive
    const float len = clip->length();
    const float from = time_;
    float to = time_ + dt;
    bool ended = false;
    if (clip->wrapMode == WrapMode::Once && to >= len) {
        to = len;
        ended = true;
    }
    float sampleAt = to;
    const bool ambient = clip->wrapMode == WrapMode::Loop && len > 0 && clip->ambient;
    if (clip->wrapMode == WrapMode::Loop && len > 0) {
        sampleAt = std::fmod(to, len);
        if (ambient) sampleAt = AmbientPoseTime(sampleAt, len);
    }
    if (clip->wrapMode == WrapMode::ClampForever) sampleAt = std::min(to, len);
    // An ambient pose is held for several steps; only the clip moves what it drives, so the
    // properties already hold it until the next pose.
    if (!ambient || posedClip_ != clip.get() || posedAt_ != sampleAt) {
        Sample(*clip, sampleAt);
        posedClip_ = ambient ? clip.get() : nullptr;
        posedAt_ = sampleAt;
    }
    time_ = to;
    if (ended) playing_ = false;
    // Events whose time was crossed this step, in clip order.
    std::vector<std::string> fired;
    for (const auto& e : clip->events) {
        bool crossed;
        if (clip->wrapMode == WrapMode::Loop && len > 0) {
            const float a = std::fmod(from, len), b = std::fmod(to, len);
            crossed = (b >= a) ? (e.time > a && e.time <= b) || (from == 0 && e.time == 0)
                               : (e.time > a || e.time <= b);
        } else {
            crossed = (e.time > from && e.time <= to) || (from == 0 && e.time == 0 && dt > 0);
        }
        if (crossed) fired.push_back(e.functionName);
    }
    if (!fired.empty()) {
        Ref<GameObject> self = gameObject();
        for (const auto& name : fired) {
            if (!self) break;
            std::vector<Behaviour*> bs;
            for (auto& c : self->Components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.push_back(b);
            for (auto* b : bs) b->OnAnimationEvent(name);
        }
    }
}

bool Animation::PlaysToAnEnd() const {
    if (!playing_ || !enabled) return false;
    auto it = clips_.find(current_);
    return it != clips_.end() && it->second->wrapMode != WrapMode::Loop && time_ < it->second->length();
}

void Animator::Advance(float dt) {
    if (!enabled || !clip) return;
    const float from = time_;
    time_ += dt;
    const float len = clip->length();
    const float t = len > 0 ? std::fmod(time_, len) : 0;
    for (const auto& c : clip->curves) {
        GameObject* target = c.path.empty() ? gameObject() : gameObject()->Find(c.path);
        SetAnimatedProperty(target, c.property, c.Evaluate(t));
    }
    if (clip->events.empty() || len <= 0) return;
    // Events crossed this step, the loop's wrap included; an event at the clip's end fires
    // as the loop comes round.
    const float a = std::fmod(from, len);
    const float b = a + dt;
    std::vector<std::string> fired;
    for (const auto& e : clip->events)
        if ((e.time > a && e.time <= b) || (e.time + len > a && e.time + len <= b))
            fired.push_back(e.functionName);
    ClipPtr keep = clip;
    Ref<GameObject> self = gameObject();
    for (const auto& name : fired) {
        if (!self) break;
        std::vector<Behaviour*> bs;
        for (auto& c : self->Components())
            if (auto* beh = dynamic_cast<Behaviour*>(c.get())) bs.push_back(beh);
        for (auto* beh : bs) beh->OnAnimationEvent(name);
    }
}

namespace {
// The animations the step walks, in the order they were made. Never destroyed: objects in
// other statics may go after it at exit.
std::vector<Animated*>& ListedAnimations() {
    static auto* listed = new std::vector<Animated*>();
    return *listed;
}
uint64_t nextSerial = 0;

bool playedToAnEnd = false;

// Active all the way up, under one of the engine's roots (not a template, not detached).
bool InPlay(const GameObject* o, const std::vector<GameObject*>& roots) {
    for (;;) {
        if (!o->activeSelf()) return false;
        if (!o->parent()) return std::find(roots.begin(), roots.end(), o) != roots.end();
        o = o->parent();
    }
}
}  // namespace

// Every new animation starts listed; the first step that finds it dormant drops it. A copy of
// one that plays plays too, so it is listed as well.
Animated::Animated() : serial_(nextSerial++) {
    Stir();
}
Animated::Animated(const Animated& o) : Behaviour(o), serial_(nextSerial++) {
    Stir();
}
Animated::~Animated() {
    Unlist();
}

size_t Animated::Listed() {
    return ListedAnimations().size();
}

void Animated::Stir() {
    if (listed_) return;
    listed_ = true;
    auto& listed = ListedAnimations();
    // Mostly the newest: searched from the end.
    auto at = listed.end();
    while (at != listed.begin() && (*(at - 1))->serial_ > serial_) --at;
    listed.insert(at, this);
}

void Animated::Unlist() {
    if (!listed_) return;
    listed_ = false;
    auto& listed = ListedAnimations();
    listed.erase(std::find(listed.begin(), listed.end(), this));
}

void AnimationSystem::Tick(Engine& engine, float dt) {
    // Gather first: an event may make or destroy animations, and those made now wait a frame.
    // The dormant ones leave the list now; playing a clip puts them back.
    std::vector<Ref<Behaviour>> running;
    std::vector<GameObject*> roots;
    auto& listed = ListedAnimations();
    size_t kept = 0;
    for (Animated* a : listed) {
        if (a->Dormant()) {
            a->listed_ = false;
            continue;
        }
        listed[kept++] = a;
        if (!a->WantsAdvance() || !a->gameObject()) continue;
        if (roots.empty()) roots = engine.AllRoots();
        if (InPlay(a->gameObject(), roots)) running.push_back(a);
    }
    listed.resize(kept);
    playedToAnEnd = false;
    for (auto& ref : running)
        if (auto* a = static_cast<Animated*>(ref.get()); a && a->WantsAdvance()) {
            playedToAnEnd = playedToAnEnd || a->PlaysToAnEnd();
            a->Advance(dt);
        }
}

bool AnimationSystem::PlayedToAnEnd() {
    return playedToAnEnd;
}

}  // namespace engine
