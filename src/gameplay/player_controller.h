#pragma once
// PlayerController: moves and fights the mage. Walks with the movement stick, jumps and
// air-jumps, turns the staff toward the aim stick and draws the aim line, fires the staff's
// shots on a cooldown (held or automatic fire), drops periodic thunder bolts and handles the
// mage touching an enemy; also the charged shot, friction shots, the standing-still speed-up
// and the comet landing.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace sw {

class LineRenderer;
class Rigidbody2D;
class Animator;
class PlayerStats;
class WaveManager;
class OnScreenStick;
struct Collision2D;

class PlayerController : public ComponentT<PlayerController> {
 public:
  Ref<LineRenderer> aim_renderer;
  bool mobile_controls = false;
  Ref<Rigidbody2D> rigid_body;
  Ref<PlayerStats> player_stats;
  Ref<GameObject> staff_obj;
  Ref<GameObject> staff_aim;
  Ref<GameObject> staff_aim_point;
  Ref<GameObject> staff_point;
  GameObject* projectile = nullptr;
  GameObject* fragment_projectile = nullptr;
  GameObject* thunder_projectile = nullptr;
  GameObject* friction_projectile = nullptr;
  bool is_grounded = false;
  /// The two feet at which the ground is tested, relative to the mage.
  Vec2 isGroundedChecker{-0.2f, -0.5f};
  Vec2 isGroundedChecker2{0.2f, -0.5f};
  float checkGroundRadius = 0.1f;
  uint32_t groundLayer = 0;
  int jumps_made = 0;
  bool jump_key_held = false;
  bool is_jumping = false;
  bool toggle_auto_attack = false;
  Ref<GameObject> autoattack_icon;
  float attack_cooldown = 0;
  float thunder_cooldown = 8;
  Ref<AudioSource> audio_source;
  const AudioClip* shoot_audio = nullptr;
  const AudioClip* thunder_audio = nullptr;
  Ref<GameObject> walk_audio;
  Ref<WaveManager> wave_manager;
  float atk_speed_before = 0;
  float focus_cooldown = 0;
  bool can_get_atk_speed = false;
  float walked_distance = 0;
  float time_to_fall = 0;
  bool can_invoke_comet = false;
  GameObject* comet_object = nullptr;
  Ref<Animator> player_animator;
  bool _isShoot = false;
  bool _isJumping = false;
  Vec2 _wandDir{};
  Vec2 _moveVec{};
  Ref<OnScreenStick> joy_stick;
  Ref<OnScreenStick> aim_stick;

  // Input listeners.
  void EnableJump(bool value);
  void EnableShoot(bool value);
  void ShopEnabled(bool value);
  void UpdateMoveVector(Vec2 vec);
  void UpdateWandDir(Vec2 vec);
  void ToggleAutoAttack();

  void EnableVisualAim();
  /// Launch speed that reaches jump_height under gravity_strength.
  static float CalculateJumpForce(float gravity_strength, float jump_height);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  void Aim();
  void Jump();
  void Move();
  void GroundTest();
  void Shooting();
  void Shoot();
  void PeriodicThunder();
  void PositionGuard();
  void StandStill();
  /// The impulse of one jump: reaches jump_force under the world's gravity.
  void JumpImpulse();
  /// A charged shot: double damage per charge, more hits, bigger, explosive.
  void Charge(GameObject* shot) const;
  /// Spends the orb charge and removes its markers.
  void UseCharge();
  /// Re-attaches the jump listener once the press that closed the shop is let go.
  Routine ReattachJump();

  Ref<AudioSource> sfx_source_;
  // A jump has just pushed off and the mage has not yet left the ground.
  bool taking_off_ = false;
};

}  // namespace sw
