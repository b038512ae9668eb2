/*
 * Turns the player's input into the mage's aim, jumps, walking and shots. Input events merely
 * store flags and vectors; FixedUpdate acts on them in a set order, so play depends on physics
 * steps and not on frames. Jump and GroundTest share the jump count and the take-off flag, while
 * the comet's fall time is also kept by FixedUpdate and collisions. Shooting paces Shoot, which
 * picks one of three kinds of attack and spends the stored orb charge. Contact with an enemy is
 * settled apart from the step, in OnCollisionEnter2D.
 */
#include "gameplay/player_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "gameplay/enemy_stats.h"
#include "gameplay/player_stats.h"
#include "gameplay/projectile.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "input/on_screen_stick.h"
#include "model/option_flags.h"
#include "model/run_events.h"
#include "model/spawn_links.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/log/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"

namespace sw {

using gameplay::Live;
using gameplay::SetShown;

namespace {

// Far beyond the arena: the aim ray has no practical end.
constexpr float kAimRayLength = 1000.0f;

void Scale(GameObject* g, float factor) {
  // Multiplies the current scale, so calls stack: a charge factor of 2 and a projectile size of
  // 1.5 give 3.
  g->transform().SetLocalScale(g->transform().localScale() * factor);
}

void Turn(GameObject* g, float degrees) {
  g->transform().SetRotation(g->transform().rotation() + degrees);
}

// Where the player points, in screen pixels: the newest finger on a touch screen, else the mouse.
Vec2 PointerPosition() {
  const auto& fingers = Devices::fingers();
  // Walked from the back, where the newest finger is; fingers already lifted are passed over.
  for (auto it = fingers.rbegin(); it != fingers.rend(); ++it)
    if (!it->ended) return it->position;
  return Devices::mousePosition();
}

}  // namespace

void PlayerController::OnEnable() {
  InputManager::Jump.Add(this, &PlayerController::EnableJump);
  InputManager::Shoot.Add(this, &PlayerController::EnableShoot);
  ShopLink::OnOpen.Add(this, &PlayerController::ShopEnabled);
  InputManager::Movement.Add(this, &PlayerController::UpdateMoveVector);
  InputManager::WandDirection.Add(this, &PlayerController::UpdateWandDir);
  InputManager::AutoAttack.Add(this, &PlayerController::ToggleAutoAttack);
}

// Mirrors OnEnable entry for entry: a handler added there and not removed here would still be
// called on a disabled controller.
void PlayerController::OnDisable() {
  InputManager::Jump.Remove(this, &PlayerController::EnableJump);
  InputManager::Shoot.Remove(this, &PlayerController::EnableShoot);
  ShopLink::OnOpen.Remove(this, &PlayerController::ShopEnabled);
  InputManager::Movement.Remove(this, &PlayerController::UpdateMoveVector);
  InputManager::WandDirection.Remove(this, &PlayerController::UpdateWandDir);
  InputManager::AutoAttack.Remove(this, &PlayerController::ToggleAutoAttack);
}

void PlayerController::EnableJump(bool value) {
  _isJumping = value;
}

void PlayerController::EnableShoot(bool value) {
  _isShoot = value;
}

void PlayerController::UpdateMoveVector(Vec2 vec) {
  _moveVec = vec;
}

void PlayerController::UpdateWandDir(Vec2 vec) {
  // A stick back at rest sends a vector near zero; ignoring it keeps the last real direction.
  if (vec.SqrMagnitude() >= 1e-10f) _wandDir = vec;
}

void PlayerController::ToggleAutoAttack() {
  toggle_auto_attack = !toggle_auto_attack;
  SetShown(autoattack_icon, toggle_auto_attack);
}

void PlayerController::ShopEnabled(bool value) {
  if (value) {
    // Cleared by hand, because once the handler is removed the release of the key would no longer
    // reach _isJumping and the mage would jump on leaving the shop.
    _isJumping = false;
    InputManager::Jump.Remove(this, &PlayerController::EnableJump);
    return;
  }
  // Closing does not reattach at once: the routine first waits for the jump control to be let go.
  StartRoutine(ReattachJump());
}

Routine PlayerController::ReattachJump() {
  // Real time: the shop has just stopped play, and the press that closed it must not jump.
  while (InputManager::IsJumping()) co_await WaitForSecondsRealtime{0.1f};
  InputManager::Jump.Add(this, &PlayerController::EnableJump);
}

void PlayerController::EnableVisualAim() {
  // The system pointer is always shown by the platform; the aim line is ours to show.
  SetShown(staff_aim, true);
}

float PlayerController::CalculateJumpForce(float gravity_strength, float jump_height) {
  // The launch speed that just reaches the height, v = sqrt(2gh): gravity 10 and height 5 give 10.
  return std::sqrt(2 * gravity_strength * jump_height);
}

void PlayerController::Start() {
  if (GameObject* aim = staff_aim.get()) aim_renderer = aim->GetComponent<LineRenderer>();
  rigid_body = GetComponent<Rigidbody2D>();
  player_stats = GetComponent<PlayerStats>();
  Animator* animator = GetComponent<Animator>();
  // The animator may sit on the mage itself or on a child; its own comes first.
  player_animator = animator ? animator : GetComponentInChildren<Animator>();
  sfx_source_ = gameplay::FindByName<AudioSource>(scene(), "SFX");
  EnableVisualAim();
  // Flips the flag once, so play begins with the opposite of its initial value and the icon is
  // brought in line with it.
  ToggleAutoAttack();
}

void PlayerController::Update() {
  // While time is stopped no step runs: the staff and its line still follow the pointer.
  if (Time::timeScale() == 0) Aim();
}

void PlayerController::Aim() {
  const Vec2 d = aim_stick ? aim_stick->Direction() : Vec2{};
  const float length = d.Magnitude();
  // A missing or centred stick leaves a zero vector, whose angle is 0, so the staff then points
  // right. The length test also avoids dividing by zero.
  const Vec2 n = length > 1e-5f ? d / length : Vec2{};
  const float a = std::atan2(n.y, n.x) * kRad2Deg;
  const Vec2 r = Vec2::FromAngleDeg(a);
  GameObject* staff = staff_obj.get();
  const Vec2 origin = staff ? staff->transform().position().xy() : transform().position().xy();
  const RaycastHit2D hit =
      scene()->physics().Raycast(origin, r, kAimRayLength, Layers::GetMask({"Enemy", "Ground"}));
  // With nothing hit, the line ends 15 units from the mage, since the ray's own length would put
  // the marker far outside the arena.
  const Vec2 point = hit ? hit.point : transform().position().xy() + r * 15.0f;
  if (GameObject* marker = staff_aim_point.get())
    marker->transform().SetPosition(Vec3{point.x, point.y, 0});
  if (LineRenderer* line = aim_renderer.get()) {
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->SetPosition(0, origin);
    line->SetPosition(1, point);
  }
  if (staff) staff->transform().SetRotation(a);
}

void PlayerController::Jump() {
  const bool panel = ShopLink::OnScreen || TranscendencePanel::OnScreen;
  // One press gives one jump: jump_key_held stays set until the control is released, so holding it
  // does not jump again on landing.
  if (jump_key_held || Time::timeScale() == 0 || !_isJumping || panel) {
    if (!_isJumping) jump_key_held = false;
    return;
  }
  jump_key_held = true;
  // jumps_made counts the jumps left, not those made. With jump_number 2 the ground jump leaves 1,
  // the air jump leaves 0, and a third press gets no impulse until GroundTest refills the count.
  if (is_grounded || jumps_made > 0) {
    is_jumping = true;
    if (Animator* animator = player_animator.get()) animator->Play("Base Layer.Jump");
    JumpImpulse();
  }
  if (!is_grounded && jumps_made > 0) {
    // An air jump starts from rest.
    if (Rigidbody2D* body = rigid_body.get()) body->SetVelocity({0, 0});
    JumpImpulse();
  }
  jumps_made -= 1;
  // Fall time starts over with the press, and the comet is armed again for the next landing.
  time_to_fall = 0;
  can_invoke_comet = true;
}

void PlayerController::JumpImpulse() {
  Rigidbody2D* body = rigid_body.get();
  PlayerStats* stats = player_stats.get();
  if (!body || !stats) return;
  // Tells GroundTest that ground contact in the coming steps belongs to the take-off.
  taking_off_ = true;
  const float g = scene()->physics().gravity().Magnitude();
  // Multiplying by the mass cancels the division in the impulse, so the launch speed is the same
  // for a body of any mass.
  body->AddForce(Vec2{0, 1} * CalculateJumpForce(g, stats->jump_force) * body->mass(),
                 ForceMode::Impulse);
}

void PlayerController::FixedUpdate() {
  // This test also covers the methods called below, several of which use the stats without
  // checking them.
  PlayerStats* stats = player_stats.get();
  if (!stats) return;
  // The frame's aim and jump press act in the step, so shots and jumps come at the same step
  // at any frame rate.
  Aim();
  // Jump goes before GroundTest, which needs the take-off flag and the upward speed to tell a jump
  // from standing. Likewise Aim has to precede Shooting, which takes the shot's angle from the
  // staff.
  Jump();
  Move();
  GroundTest();
  Shooting();
  PositionGuard();
  PeriodicThunder();

  Rigidbody2D* body = rigid_body.get();
  // Applies in each step while the mage still rises with the key up, and stops at the top of the
  // jump. Hat 2 is exempt and gets the full height however short the press.
  if (body && is_jumping && !jump_key_held && Vec2::Dot(body->velocity(), Vec2{0, 1}) > 0 &&
      stats->hat != 2) {
    // Letting go of jump early cuts the jump short.
    const float g = scene()->physics().gravity().Magnitude();
    // With gravity 10 and jump height 5 the added downward pull is sqrt(2000), about 44.7, against
    // gravity's own 10.
    body->AddForce(Vec2{0, -1} * std::sqrt(2 * g * stats->jump_force * 20) * body->mass(),
                   ForceMode::Force);
  }
  StandStill();
  // Air time is counted just for a mage with the comet; GroundTest turns it into the blast's
  // strength.
  if (stats->comet && !is_grounded) time_to_fall += Time::fixedDeltaTime();
}

void PlayerController::Move() {
  PlayerStats* stats = player_stats.get();
  const float h = joy_stick ? joy_stick->Horizontal() : 0;
  if (Animator* animator = player_animator.get()) animator->SetBool("isWalking", h != 0);
  // Sets the sideways speed outright, so the mage stops as soon as the stick does, and keeps the
  // vertical speed so that jumps and falls carry on.
  if (Rigidbody2D* body = rigid_body.get())
    body->SetVelocity({h * 2.2f * stats->speed, body->velocity().y});
  if (h == 0 || !is_grounded) {
    SetShown(walk_audio, false);
    return;
  }
  SetShown(walk_audio, true);
  if (stats->friction_lvl < 1) return;
  // The counter grows with the speed stat and the friction level, not with the real distance:
  // speed 2 at level 1 adds 0.017 a step, which makes a shot about every 60 steps of walking.
  if (walked_distance > 1) {
    // Friction shots fly straight up from the mage's feet.
    gameplay::Spawn(scene(), friction_projectile, transform().position(), 90);
    walked_distance = 0;
  } else {
    walked_distance += stats->speed * 0.0085f * static_cast<float>(stats->friction_lvl);
  }
}

void PlayerController::GroundTest() {
  PlayerStats* stats = player_stats.get();
  PhysicsWorld& physics = scene()->physics();
  const Vec2 at = transform().position().xy();
  // Two circles, one at each offset, so the mage still counts as standing with just one of them
  // over a platform's edge.
  const bool touching =
      physics.OverlapCircle(at + isGroundedChecker, checkGroundRadius, groundLayer) ||
      physics.OverlapCircle(at + isGroundedChecker2, checkGroundRadius, groundLayer);
  // The feet still touch the ground in the first steps after a jump: that is not a landing, or
  // every ground jump would hand its jump straight back.
  if (taking_off_) {
    Rigidbody2D* body = rigid_body.get();
    // Still touching but moving up means the take-off is under way. Once contact is lost or the
    // rise ends, the flag drops and the normal test applies again.
    if (touching && body && body->velocity().y > 0) {
      is_grounded = false;
      return;
    }
    taking_off_ = false;
  }
  if (!touching) {
    is_grounded = false;
    return;
  }
  is_grounded = true;
  // Refilled in each step on the ground, so walking off an edge leaves the full count for the air.
  jumps_made = stats->jump_number;
  // A comet needs more than 0.7 s of fall time and a jump press since the last one;
  // can_invoke_comet limits it to one per press.
  if (!stats->comet || !can_invoke_comet || time_to_fall <= 0.7f) return;
  can_invoke_comet = false;
  GameObject* comet = gameplay::Spawn(scene(), comet_object, transform().position(), 0);
  if (!comet) return;
  comet->transform().SetParent(nullptr);
  Log::Info(fmt::format("comet position x: {} player position x: {}",
                        comet->transform().position().x, at.x));
  if (auto* blast = comet->GetComponent<CometBlast>()) {
    // Damage grows with the cube of the fall time: 1 s gives 6 x 2 x 2 x 2 = 48 with size 1, and 2
    // s gives 162 with size 2.
    blast->explosion_damage = 6 * std::pow(time_to_fall + 1, 3.0f);
    blast->explosion_size = time_to_fall;
  }
}

void PlayerController::Shooting() {
  // Held automatic fire: on exactly while its control (or, on a touch screen, the aim stick)
  // is held; the press's own toggle is undone here at the latest.
  if (Core::OptionFlags::HoldToFire) {
    const bool held = InputManager::IsAutoAttackHeld() || (aim_stick && aim_stick->dragged());
    if (held != toggle_auto_attack) ToggleAutoAttack();
  }
  // The first shot leaves at once. The wait also runs down while not firing, so a pause in fire
  // never delays the next shot.
  if ((_isShoot || toggle_auto_attack) && attack_cooldown <= 0) {
    Shoot();
    // atk_speed is the delay between shots: a smaller value fires faster.
    attack_cooldown = player_stats->atk_speed;
  } else if (attack_cooldown > 0) {
    attack_cooldown -= Time::fixedDeltaTime();
  }
}

void PlayerController::Shoot() {
  PlayerStats* stats = player_stats.get();
  if (AudioSource* source = audio_source.get()) source->PlayOneShot(shoot_audio, 0.2f);
  if (stats->staff == 6) {
    GameObject* const shots[] = {stats->projetctile_normal, stats->projectile_explosive,
                                 stats->projetctile_homing, stats->projetctile_triple,
                                 stats->projectile_pierce};
    // A new kind for each shot, stored in projectile so that the branches below treat it like a
    // chosen one. The upper bound must match the number of entries in the array.
    projectile = shots[Random::Range(0, 5)];
  }
  GameObject* tip = staff_point.get();
  GameObject* staff = staff_obj.get();
  const Vec3 at = tip ? tip->transform().position() : transform().position();
  const float facing = staff ? staff->transform().rotation() : 0;
  const bool charged = stats->hoarder && stats->orb_charge >= 1;

  // Tested before the staff, so a triple projectile takes this path even with staff 4.
  if (projectile && projectile == stats->projetctile_triple) {
    for (float angle : {-22.0f, 0.0f, 22.0f}) {
      GameObject* copy = gameplay::Spawn(scene(), projectile, at, facing);
      if (!copy) continue;
      if (charged) Charge(copy);
      Turn(copy, angle);
      Scale(copy, stats->proj_size);
    }
    // Spent after the loop, because Charge reads orb_charge and all three copies should get the
    // same bonus.
    if (charged) UseCharge();
  } else if (stats->staff == 4) {
    // The thunder staff strikes from the sky above wherever the player points.
    const Camera* camera = Camera::main();
    // Only the pointer's horizontal place matters; the height is fixed, and without a camera the
    // bolt falls at the centre.
    const float x = camera ? camera->ScreenToWorld(PointerPosition()).x : 0;
    GameObject* bolt = gameplay::Spawn(scene(), thunder_projectile, Vec3{x, 9.75f, 0}, 0);
    if (bolt) {
      if (auto* thunder = bolt->GetComponent<ThunderStrike>()) {
        // Adds to the damage the bolt brings along instead of replacing it.
        thunder->thunder_damage += stats->atk_damage;
        if (stats->white_dwarf) thunder->can_pull = true;
      }
      // Size counts for a fifth here: a projectile size of 1.5 gives a factor of 1.3.
      Scale(bolt, stats->proj_size * 0.2f + 1);
    }
    if (AudioSource* sfx = sfx_source_.get()) sfx->PlayOneShot(thunder_audio, 0.25f);
  } else {
    GameObject* copy = gameplay::Spawn(scene(), projectile, at, facing);
    // Leaves before the charge is used, so a shot that could not be spawned does not cost it.
    if (!copy) return;
    Scale(copy, stats->proj_size);
    if (charged) {
      Charge(copy);
      UseCharge();
    }
  }
}

void PlayerController::Charge(GameObject* shot) const {
  const int c = player_stats->orb_charge;
  // A charge of 2 doubles the size, sets the attack multiplier to 4 and adds 2 to the hit count; a
  // charge of 1 gives 1.5, 2 and 1.
  Scale(shot, 0.5f * static_cast<float>(c) + 1);
  if (auto* p = shot->GetComponent<Projectile>()) {
    p->atk_multiplier = 2.0f * static_cast<float>(c);
    p->hit_count += c;
    p->is_explosive = true;
  }
}

void PlayerController::UseCharge() {
  player_stats->orb_charge = 0;
  // The count and its markers in the scene go together, or the markers would show a charge that is
  // spent.
  for (GameObject* marker : scene()->FindGameObjectsWithTag("OrbCharge")) scene()->Destroy(marker);
}

void PlayerController::PeriodicThunder() {
  WaveManager* waves = wave_manager ? wave_manager.get() : Live(WaveManager::Instance);
  PlayerStats* stats = player_stats.get();
  // Outside a wave the cooldown stands still. The test for 0 also protects the division below.
  if (!waves || waves->state != "wave" || stats->thunder_projs == 0) return;
  if (thunder_cooldown <= 0) {
    if (AudioSource* sfx = sfx_source_.get()) sfx->PlayOneShot(thunder_audio, 0.25f);
    gameplay::Spawn(scene(), thunder_projectile, Vec3{Random::Range(-8.0f, 8.0f), 9.75f, 0}, 0);
    // More thunder means a shorter wait: one gives a bolt every 8 s, four give one every 2 s.
    thunder_cooldown = 8.0f / static_cast<float>(stats->thunder_projs);
  } else {
    thunder_cooldown -= Time::fixedDeltaTime();
  }
}

void PlayerController::PositionGuard() {
  const Vec3 p = transform().position();
  // A mage found outside these bounds is put back near the middle of the floor; the velocity is
  // left as it was.
  if (p.y < -4.26f || p.y > 8 || p.x > 8.5f || p.x < -8.5f)
    transform().SetPosition(Vec3{0, -3.54f, 0});
}

void PlayerController::StandStill() {
  PlayerStats* stats = player_stats.get();
  if (stats->focus_lvl < 1) return;
  if (_moveVec.x != 0) {
    can_get_atk_speed = true;
    // Moving gives back the delay saved when the mage came to rest, so the focus bonus lasts only
    // while standing still.
    stats->atk_speed = atk_speed_before;
    return;
  }
  if (can_get_atk_speed) {
    can_get_atk_speed = false;
    // Saved once per rest, before the first bonus; saving it again later would make the shortened
    // delay permanent.
    atk_speed_before = stats->atk_speed;
  }
  if (focus_cooldown < 0) {
    // Compounds on the current value about once a second: at level 2 it takes 10% each time, so 1
    // becomes 0.9, then 0.81.
    stats->atk_speed =
        stats->atk_speed + stats->atk_speed * static_cast<float>(stats->focus_lvl) * -0.05f;
    // The limit is tested before adding, so armor can end a little above it: 94 becomes 98. Unlike
    // the delay, it is not set back here on moving.
    if (stats->bunker && stats->armor < 95) stats->armor += 4;
    focus_cooldown = 1;
  } else {
    focus_cooldown -= Time::fixedDeltaTime();
  }
}

void PlayerController::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
  if (!other || !other->CompareTag("Enemy")) return;
  PlayerStats* stats = player_stats.get();
  if (!stats) return;
  if (stats->shield_up) {
    // A touch breaks the shield without an invulnerability window.
    stats->BreakShield(stats->i_window);
  } else {
    EnemyStats* enemy = other->GetComponent<EnemyStats>();
    const float m = enemy ? enemy->melee_atk_damage : 0;
    // Armor is a percentage off: 10 damage against 30 armor leaves 7. Above 100 the result turns
    // negative, and the next line holds it at 0 so that a touch cannot heal.
    float d = m + m * -0.01f * stats->armor;
    if (d < 0) d = 0;
    if (enemy && stats->sadistic) enemy->RemoveHP(stats->armor);
    // Sent before the damage, so listeners know who struck by the time TakeDamage runs.
    RunEvents::MageHitBy.Invoke(other->name);
    stats->TakeDamage(d);
    if (enemy && stats->body_damage > 0)
      enemy->RemoveHP(stats->rage_body_damage + stats->body_damage);
  }
  // Touching an enemy in the air restarts the fall time, shield or not, so a comet must earn its
  // 0.7 s again.
  time_to_fall = 0;
}

}  // namespace sw
