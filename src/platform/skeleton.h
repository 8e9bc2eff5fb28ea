#pragma once
// Our skeletal animation runtime, reduced to what the characters need: one track of named
// animations with durations and timed events from a per-character table, a queue of follow-up
// animations with delays, and callbacks for start, end, complete and custom events. The
// character's parts are posed by a callback each frame from the current animation and time.
#include <functional>
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace engine {

struct SkeletonEvent {
    float time = 0;
    std::string name;
};

// One animation of a character's table.
struct SkeletonClip {
    std::string name;
    float duration = 1;
    std::vector<SkeletonEvent> events;
    // A loop posed on the ambient grid (AmbientPoseTime) rather than every frame: a
    // character's breathing.
    bool ambient = false;
};

// What a track is playing (handed to the callbacks).
struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    float delay = 0;  // for queued entries: seconds after the previous entry started
    float time = 0;   // seconds into the animation
};

class SkeletonAnimation : public Script<SkeletonAnimation> {
  public:
    std::vector<SkeletonClip> clips;
    std::function<void(const TrackEntry&)> onStart;
    std::function<void(const TrackEntry&)> onEnd;       // the entry was replaced
    std::function<void(const TrackEntry&)> onComplete;  // the entry reached its end (every loop)
    std::function<void(const TrackEntry&, const std::string&)> onEvent;
    // Poses the parts for an animation at a time (seconds).
    std::function<void(GameObject&, const std::string&, float)> pose;

    // Replaces what track 0 plays; false (nothing changes) for an unknown name.
    bool SetAnimation(int track, const std::string& name, bool loop);
    // Plays `name` after the current entry: `delay` seconds after it started, or at its end
    // when delay <= 0.
    bool AddAnimation(int track, const std::string& name, bool loop, float delay);
    // The current animation's name ("" when nothing plays).
    [[nodiscard]] std::string CurrentName() const {
        return playing_ ? current_.animationName : std::string();
    }
    [[nodiscard]] const SkeletonClip* Find(const std::string& name) const;

    // Advances by the frame's scaled time: events, completion, loops and the queue.
    void Update() override;
    void Advance(float dt);

  private:
    void Begin(const TrackEntry& entry);
    TrackEntry current_;
    float elapsed_ = 0;  // seconds since the entry began, loops included
    bool playing_ = false;
    bool posedAmbient_ = false;  // the parts hold the ambient pose at posedAt_
    float posedAt_ = 0;
    std::vector<TrackEntry> queue_;
};

}  // namespace engine
