/*
 * Tracks a current state, the time spent in it and a frame index, and copies the outcome into the
 * renderer that Awake looked up. Start enters a first state through Play; after that Update feeds
 * Advance, which tests the transitions before it moves time on. States are searched by name at
 * each use, so no pointer into `states` is held between calls.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace sw {

bool Animator::GetBool(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second;
}

const Animator::State* Animator::Find(const std::string& name) const {
  for (const State& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(const std::string& state) {
  if (!Find(state)) return;
  current_ = state;
  time_ = 0;
  frame_ = 0;
  Apply();
}

void Animator::Awake() {
  renderer_ = gameObject() ? gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}

void Animator::Start() {
  // A state entered by an earlier Play is kept.
  if (current_.empty()) {
    if (!defaultState.empty() && Find(defaultState))
      Play(defaultState);
    else if (!states.empty())
      Play(states.front().name);
  }
}

void Animator::Update() {
  Advance(Time::deltaTime());
}

void Animator::Advance(float dt) {
  for (const Transition& t : transitions) {
    // Re-entering the current state would reset its time on every call and freeze it near its
    // first frame.
    if (t.to == current_) continue;
    if (!t.from.empty() && t.from != current_) continue;
    if (GetBool(t.parameter) == t.value) {
      Play(t.to);
      break;
    }
  }
  const State* s = Find(current_);
  if (!s || s->frames.empty()) return;
  time_ += std::max(0.0f, dt);
  int n = static_cast<int>(s->frames.size());
  // At 8 frames a second, 0.7 s gives 5; with 4 frames a loop shows 5 % 4 = 1, while a one-shot
  // holds 3.
  int f = static_cast<int>(std::floor(time_ * std::max(0.0f, s->frameRate)));
  frame_ = s->loop ? f % n : std::min(f, n - 1);
  Apply();
}

void Animator::Apply() {
  const State* s = Find(current_);
  if (!s || !renderer_) return;
  if (!s->frames.empty())
    renderer_->sprite = s->frames[static_cast<size_t>(frame_) % s->frames.size()];
  if (s->tinted) renderer_->color = s->tint;
}

}  // namespace sw
