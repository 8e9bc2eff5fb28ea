#pragma once
// Legacy clip animation: named clips made of linear curves on named properties of an object
// and its children, with events at times in the clip. Properties understood:
//   "localPosition.x|y|z" (also "m_LocalPosition.*"), "m_LocalScale.x|y|z" (also "localScale.*"),
//   "localEulerAngles.z" (also "m_LocalRotation.z"), "m_Color.r|g|b|a" (the object's sprite,
//   image or text colour), "m_Enabled" (its renderer or graphic), "m_IsActive" (the object).
// An event calls OnAnimationEvent(name) on the behaviours of the animated object.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace engine {

class Engine;

struct Keyframe {
    float time;
    float value;
};

struct AnimationCurve {
    std::string path;      // child path from the animated object; "" for the object itself
    std::string property;  // see above
    std::vector<Keyframe> keys;
    [[nodiscard]] float Evaluate(float t) const;
};

struct AnimationEvent {
    float time;
    std::string functionName;
};

enum class WrapMode { Once, Loop, ClampForever };

// Ambient loops (a character breathing, the hint's wobble) show a new pose this many times a
// second, and the window's calm loop draws at the same rate. Ten is the lowest rate at which
// these slow loops still read as motion rather than as a picture that jumps; at it the
// breathing arms swing at most 2.4 degrees from one pose to the next, and every loop of the
// game (1.2, 1.6, 2 s) is a whole number of poses, so each comes back to the same few poses
// and sizes, whose ready forms the painter keeps instead of making new ones every drawing.
inline constexpr int kAmbientPosesPerSecond = 10;
// The time an ambient loop of `length` seconds is posed at for a time `t` into it: the middle
// of the 1/kAmbientPosesPerSecond s it lies in (the middle stands for the whole of it, and
// catches a loop's turning points at a quarter and three quarters of a 1.2 s wobble).
[[nodiscard]] float AmbientPoseTime(float t, float length);

struct AnimationClip {
    std::string name;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
    WrapMode wrapMode = WrapMode::Once;
    // A looping clip posed on the ambient grid (see AmbientPoseTime) rather than every frame.
    bool ambient = false;
    [[nodiscard]] float length() const;
    // A clip of one curve from `from` to `to` over `seconds`.
    static std::shared_ptr<AnimationClip> Linear(const std::string& name, const std::string& path,
                                                 const std::string& property, float from, float to,
                                                 float seconds);
    AnimationClip& Curve(const std::string& path, const std::string& property, std::vector<Keyframe> keys);
    AnimationClip& Event(float time, const std::string& functionName);
};
using ClipPtr = std::shared_ptr<AnimationClip>;

// A behaviour the animation step advances. Those that may have something to advance are
// listed in the order they were made, so the step walks the few that play (a level holds
// hundreds of jewels' animations, two of them playing at rest) without walking the scene or
// every animation alive.
class Animated : public Behaviour {
  public:
    Animated();
    Animated(const Animated& o);
    ~Animated() override;
    // Whether this frame's animation step has anything to advance.
    [[nodiscard]] virtual bool WantsAdvance() const = 0;
    virtual void Advance(float dt) = 0;
    // Whether it plays a clip that runs to an end (a deal, a pop-up coming in) rather than
    // an ambient loop: the window draws those at the lively rate.
    [[nodiscard]] virtual bool PlaysToAnEnd() const { return false; }
    // True while it can have nothing to advance until it is stirred again (an animation that
    // plays no clip): the step then leaves it off its list.
    [[nodiscard]] virtual bool Dormant() const { return false; }
    // How many are on the step's list now (every one alive that is not known to be dormant).
    [[nodiscard]] static size_t Listed();

  protected:
    // Puts it back on the step's list (a clip starts playing).
    void Stir();

  private:
    friend class AnimationSystem;
    void Unlist();
    uint64_t serial_;      // the order it was made in, which the list keeps
    bool listed_ = false;  // on the step's list
};

class Animation : public Cloneable<Animation, Animated> {
  public:
    // The clip played when the object wakes, if playAutomatically.
    std::string defaultClip;
    bool playAutomatically = false;

    void AddClip(ClipPtr clip, const std::string& name);
    [[nodiscard]] bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
    // Plays the named clip from its start; false when there is no such clip.
    bool Play(const std::string& name);
    bool Play() { return Play(defaultClip); }
    void Stop();
    [[nodiscard]] bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] const std::string& CurrentClip() const { return current_; }
    [[nodiscard]] float CurrentTime() const { return time_; }

    void Awake() override;
    [[nodiscard]] bool WantsAdvance() const override { return playing_ && enabled; }
    // Advances the playing clip; called by the engine's animation step.
    void Advance(float dt) override;
    [[nodiscard]] bool PlaysToAnEnd() const override;

    [[nodiscard]] bool Dormant() const override { return !playing_; }
    // How many times a clip has set its properties (once per step, but once per pose for an
    // ambient loop).
    [[nodiscard]] uint64_t Samples() const { return samples_; }

  private:
    void Sample(const AnimationClip& clip, float t);
    std::map<std::string, ClipPtr> clips_;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    // The ambient pose the properties hold (set by the last sample of an ambient loop), so that
    // the steps within a pose leave them be.
    const AnimationClip* posedClip_ = nullptr;
    float posedAt_ = 0;
    uint64_t samples_ = 0;
};

// A state animator reduced to what the game needs: one looping clip that plays while the
// animator is enabled; its events reach the object's behaviours like those of Animation.
class Animator : public Cloneable<Animator, Animated> {
  public:
    ClipPtr clip;
    [[nodiscard]] bool WantsAdvance() const override { return enabled && clip != nullptr; }
    void Advance(float dt) override;
    [[nodiscard]] float CurrentTime() const { return time_; }
    // Back to the clip's start: the next enabled frame plays it from the beginning.
    void Rewind() { time_ = 0; }

  private:
    float time_ = 0;
};

// Sets a named property on an object (the clip sampler uses it; so can game code).
void SetAnimatedProperty(GameObject* target, const std::string& property, float value);

class AnimationSystem {
  public:
    // Advances every enabled animation on active objects.
    static void Tick(Engine& engine, float dt);
    // Whether the last step advanced a clip that runs to an end (see PlaysToAnEnd).
    [[nodiscard]] static bool PlayedToAnEnd();
};

}  // namespace engine
