/*
 * Plays one animation at a time from a table of clips and starts queued ones when they fall due.
 * SetAnimation and AddAnimation refuse unknown names; an accepted entry goes to Begin, at once or
 * through the queue. Each Update drives Advance, which fires events and completion, then either
 * begins the next entry or poses the parts. Two clocks run side by side: current_.time wraps with
 * a loop, while elapsed_ keeps counting and decides when the queue moves on.
 */
#include "platform/skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/time.h"

namespace engine {

const SkeletonClip* SkeletonAnimation::Find(const std::string& name) const {
    for (const SkeletonClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// The name is checked before the queue is cleared, so a refusal leaves everything as it was. The
// track number is only stored in the entry.
bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (!Find(name)) return false;
    queue_.clear();
    TrackEntry e;
    e.trackIndex = track;
    e.animationName = name;
    e.loop = loop;
    Begin(e);
    return true;
}

bool SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!Find(name)) return false;
    TrackEntry e;
    e.trackIndex = track;
    e.animationName = name;
    e.loop = loop;
    e.delay = delay;
    if (!playing_ && queue_.empty()) {
        Begin(e);
        return true;
    }
    queue_.push_back(e);
    return true;
}

void SkeletonAnimation::Begin(const TrackEntry& entry) {
    // Called before current_ is overwritten, so the callback receives the outgoing entry.
    if (playing_ && onEnd) onEnd(current_);
    current_ = entry;
    current_.time = 0;
    elapsed_ = 0;
    playing_ = true;
    posedAmbient_ = false;
    if (pose && gameObject()) {
        const SkeletonClip* clip = Find(current_.animationName);
        const bool ambient = current_.loop && clip && clip->ambient;
        const float t = ambient ? AmbientPoseTime(0, clip->duration) : 0;
        pose(*gameObject(), current_.animationName, t);
        posedAmbient_ = ambient;
        posedAt_ = t;
    }
    if (onStart) onStart(current_);
}

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime);
}

void SkeletonAnimation::Advance(float dt) {
    if (!playing_) return;
    const SkeletonClip* clip = Find(current_.animationName);
    if (!clip) return;
    // The floor of a millisecond keeps a zero-length clip from giving fmod a zero divisor.
    const float duration = std::max(clip->duration, 1e-3f);
    const float before = current_.time;
    float after = before + dt;
    elapsed_ += dt;
    // Events between the previous time and this one (a looping clip may wrap once a frame).
    for (const SkeletonEvent& ev : clip->events) {
        const bool crossed = ev.time > before && ev.time <= after;
        // With a duration of 1, a step from 0.9 to 1.1 crosses an event at 0.95 and, in a loop,
        // also reaches one at 0.05, since 1.1 - 1 = 0.1.
        const bool wrapped = current_.loop && after > duration && ev.time <= after - duration;
        if ((crossed || wrapped) && onEvent) onEvent(current_, ev.name);
    }
    // A non-looping entry's time runs on past the end; testing `before` makes it complete only
    // once.
    const bool completed = after >= duration && before < duration;
    if (current_.loop && after >= duration) {
        if (onComplete) onComplete(current_);
        after = std::fmod(after, duration);
    } else if (completed && onComplete) {
        onComplete(current_);
    }
    current_.time = after;
    if (!queue_.empty()) {
        const TrackEntry& next = queue_.front();
        // Without a delay, even a looping entry gives way after one pass.
        const float due = next.delay > 0 ? next.delay : duration;
        if (elapsed_ >= due) {
            // Copied first, because the erase invalidates `next`.
            TrackEntry e = next;
            queue_.erase(queue_.begin());
            Begin(e);
            // Begin has already handled the new entry's pose, and `clip` still points to the old
            // one.
            return;
        }
    }
    if (pose && gameObject()) {
        float t = current_.loop ? current_.time : std::min(current_.time, duration);
        const bool ambient = current_.loop && clip->ambient;
        if (ambient) t = AmbientPoseTime(t, duration);
        // An ambient pose is held for several steps: the parts are posed again only when the
        // pose changes (nothing but the pose moves them).
        if (ambient && posedAmbient_ && t == posedAt_) return;
        pose(*gameObject(), current_.animationName, t);
        posedAmbient_ = ambient;
        posedAt_ = t;
    }
}

}  // namespace engine
