#pragma once
// Animator: a few named states, each a loop of sprite frames and an optional tint, switched by
// Play(state) or by transitions on boolean parameters. It writes its frame into the sibling
// SpriteRenderer each frame, on game time (animations hold while play is paused).
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {

class SpriteRenderer;

class Animator : public ComponentT<Animator> {
 public:
  struct State {
    std::string name;
    std::vector<std::string> frames;  // sprite names; empty keeps the renderer's sprite
    float frameRate = 8.0f;
    bool loop = true;
    bool tinted = false;
    Color tint = Color::White();
  };
  /// When `parameter` equals `value`, go from `from` (empty: any state) to `to`.
  struct Transition {
    std::string from, to, parameter;
    bool value = true;
  };

  std::vector<State> states;
  std::vector<Transition> transitions;
  /// State entered at start; the first state when empty.
  std::string defaultState;

  void SetBool(const std::string& name, bool value) { parameters_[name] = value; }
  bool GetBool(const std::string& name) const;
  /// Enters a state by name from its first frame; an unknown name changes nothing.
  void Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  /// The frame of the current state being shown.
  int currentFrame() const { return frame_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Advances by dt seconds (Update calls it with the frame time).
  void Advance(float dt);

 private:
  const State* Find(const std::string& name) const;
  void Apply();

  std::map<std::string, bool> parameters_;
  std::string current_;
  float time_ = 0;
  int frame_ = 0;
  SpriteRenderer* renderer_ = nullptr;  // found in Awake, so copies find their own
};

}  // namespace sw
