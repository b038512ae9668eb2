#pragma once
// The comfort and accessibility settings at work in the game scene: the camera's shake when
// the mage is hurt, the colour-blind-safe pictures of shots, and the interface scale of the
// canvases. Each reads its setting every frame, so a change applies at once.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace sw {
class PlayerStats;
class SpriteRenderer;
}  // namespace sw

namespace sw::game {

struct SceneContext;

/// Shakes the camera it sits on when the mage loses health or its shield, for a moment that
/// fades out on game time; with screen shake off the camera stays where it was put.
class CameraShake : public ComponentT<CameraShake> {
 public:
  Ref<PlayerStats> player_stats;
  /// Offset in world units at full shake.
  float max_offset = 0.16f;
  /// Shake lost each second of game time (full shake lasts a little under half a second).
  float decay = 2.4f;
  /// Current strength, 0 to 1; the offset grows with its square.
  float trauma = 0;

  /// Adds to the strength (clamped to 1); nothing while screen shake is off.
  void AddTrauma(float amount);
  /// Where the camera rests.
  Vec3 restPosition() const { return rest_; }

  void Start() override;
  void LateUpdate() override;

 private:
  Vec3 rest_{};
  float last_hp_ = 0;
  bool last_shield_ = false;
  float clock_ = 0;
  bool started_ = false;
};

/// Shows the colour-blind-safe pictures of the shots (mage's and enemies') while that setting
/// is on, their usual ones otherwise: on the shot templates, so every copy made afterwards
/// carries it, and on the shots already in flight when the setting changes. Costs nothing on
/// frames the setting stays as it was.
class ShotPictures : public ComponentT<ShotPictures> {
 public:
  /// Puts a shot template's picture under the setting (one that has a safe variant).
  void Add(GameObject* shot_template, SpriteRenderer* picture);
  void Start() override;
  void LateUpdate() override;

 private:
  struct Look {
    std::string shot;  // the template's name, which its copies keep
    Ref<SpriteRenderer> picture;
    std::string usual, safe;
    Color tint;
  };
  void Apply(bool safe_look);
  std::vector<Look> looks_;
  bool shown_safe_ = false;
};

/// Draws a canvas's screens (its children) larger by the chosen interface scale, about the
/// middle of the screen, as far as what is shown still fits the screen: screens shown together
/// (the pause panel over the options) keep their places to each other. With `per_element` (the
/// HUD) each element grows from the nearest edge or corner of the screen instead, all by one
/// zoom that keeps them inside the screen and clear of each other.
class InterfaceScaler : public ComponentT<InterfaceScaler> {
 public:
  bool per_element = false;
  /// Elements left at their size (the touch sticks, placed under the fingers).
  std::vector<Ref<GameObject>> fixed;
  /// Room kept free at the screen's edges, canvas units.
  float margin = 8;
  /// The zoom applied at the last frame.
  float applied() const { return applied_; }

  void LateUpdate() override;

 private:
  bool Zoomed(const GameObject* g) const;
  float applied_ = 1;
};

/// Puts the interface scale on the HUD and the menus' canvas and the shake on the camera.
void BuildComfort(SceneContext& ctx);

}  // namespace sw::game
