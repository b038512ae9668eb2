// The mage: the object named and tagged "Player" with its stat block, controller and body, and
// every part the two reference: staff, hat, shield, aim line, footsteps, the power effects, the
// beam of the streamer power and the two on-screen sticks.
#include "content/particle_effects.h"
#include "effects/stream_beam.h"
#include "game/physics_setup.h"
#include "game/presentation.h"
#include "game/scene_builders.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "input/on_screen_stick.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw::game {
namespace {

constexpr int kMageOrder = 30;

SpriteRenderer* Picture(Scene& s, GameObject* parent, const char* name, const std::string& sprite,
                        Vec2 size, Vec2 at, int order) {
  GameObject* g = s.CreateObject(name, parent);
  g->transform().SetLocalPosition(at);
  auto* r = g->AddComponent<SpriteRenderer>(sprite, order);
  r->size = size;
  return r;
}

// A hidden glow of particles around the mage, shown by a card or a power.
GameObject* PowerEffect(Scene& s, GameObject* mage, const char* name, Color color, float rate,
                        float speed, float gravity) {
  GameObject* g = s.CreateObject(name, mage);
  auto* p = g->AddComponent<ParticleSystem>();
  p->sprite = "particle_soft";
  p->startColor = color;
  p->endColor = color.WithAlpha(0);
  p->looping = true;
  p->playOnAwake = true;
  p->emissionRate = rate;
  p->startSpeed = speed;
  p->startLifetime = 0.8f;
  p->startSize = 0.18f;
  p->shapeRadius = 0.4f;
  p->gravityModifier = gravity;
  p->sortingOrder = kMageOrder - 1;
  p->maxParticles = 64;
  g->SetActive(false);
  return g;
}

void Stats(PlayerStats& p, const MageTuning& t) {
  p.speed = t.speed;
  p.atk_speed = t.atk_speed;
  p.atk_damage = t.atk_damage;
  p.critical_chance = t.critical_chance;
  p.critical_multiplier = t.critical_multiplier;
  p.life_steal = t.life_steal;
  p.max_hp = t.max_hp;
  p.hp = t.max_hp;
  p.hp_regen = t.hp_regen;
  p.armor = t.armor;
  p.i_window = t.i_window;
  // Fresh from the start: the first hit is taken.
  p.i_window_timer = t.i_window;
  p.jump_force = t.jump_force;
  p.proj_size = t.proj_size;
  p.proj_fragments = t.proj_fragments;
  p.body_damage = t.body_damage;
  p.proj_hits = t.proj_hits;
  p.jump_number = t.jump_number;
  p.projectile_acceleration = t.projectile_acceleration;
  p.revive_count = t.revive_count;
  p.revive_cd = t.revive_cd;
  p.normal_staff = "staff_0";
  p.homing_staff = "staff_1";
  p.triple_staff = "staff_2";
  p.explosive_staff = "staff_3";
  p.thunder_staff = "staff_4";
  p.mage_hat = "hat_0";
  p.helmet_hat = "hat_1";
  p.propeller_hat = "hat_2";
  p.uncommon_hat = "hat_3";
  p.hurt_audio = SoundBank::Get("HurtSfx");
  p.shield_begin_audio = SoundBank::Get("ShieldUpSfx");
  p.shield_break_audio = SoundBank::Get("ShieldBreakSfx");
  p.game_over_sound = SoundBank::Get("GameOverSfx");
}

// The beam of the streamer power: fixed to the staff, reaching forward from its tip.
void StreamBeamPart(SceneContext& ctx, GameObject* staff, PlayerStats& stats) {
  Scene& s = ctx.scene;
  const EffectsTuning& fx = ctx.tuning.effects;
  GameObject* beam = s.CreateObject("StreamBeam", staff);
  SetLayer(beam, layer::kEffect);
  beam->AddComponent<StreamBeam>();
  AddBox(beam, {fx.stream_beam_length, fx.stream_beam_width}, true, {fx.stream_beam_length / 2, 0});
  SpriteRenderer* look =
      Picture(s, beam, "Ray", "beam", {fx.stream_beam_length, fx.stream_beam_width * 1.6f},
              {fx.stream_beam_length / 2, 0}, kMageOrder - 2);
  look->color = {1, 1, 1, 0.85f};
  beam->SetActive(false);
  stats.streamer_beam = beam;
}

}  // namespace

void BuildPlayer(SceneContext& ctx) {
  Scene& s = ctx.scene;
  const MageTuning& t = ctx.tuning.mage;
  GameObject* mage = ctx.player = s.CreateObject("Player");
  mage->SetTag("Player");
  SetLayer(mage, layer::kDefault);
  mage->transform().SetPosition(t.spawn);
  AddBody(mage, BodyType::Dynamic, 1, t.mass);
  // No friction, so pressing against a wall or a platform's side never holds the mage up.
  SetFriction(AddBox(mage, t.collider, false), 0);

  PlayerStats* stats = ctx.player_stats = mage->AddComponent<PlayerStats>();
  Stats(*stats, t);
  stats->audio_source = ctx.sfx;
  PlayerController* controller = ctx.player_controller = mage->AddComponent<PlayerController>();

  // Pictures: the body, the hat on it, the shield around it.
  GameObject* body_object = s.CreateObject("Body", mage);
  auto* body = body_object->AddComponent<SpriteRenderer>("mage_body", kMageOrder);
  body->size = {t.collider.y * 1.0f, t.collider.y * 1.17f};
  auto* animator = body_object->AddComponent<Animator>();
  // The states only mark what the mage does; the picture stays the same sprite.
  for (const char* state : {"Idle", "Walk", "Base Layer.Jump"}) {
    Animator::State st;
    st.name = state;
    st.loop = std::string_view(state) != "Base Layer.Jump";
    animator->states.push_back(st);
  }
  animator->transitions = {{"", "Walk", "isWalking", true}, {"", "Idle", "isWalking", false}};
  stats->player_graph = body;
  // On the body, so it sways with the walk; its brim over the top of the head, which the body's
  // picture has a fifth of its height down from its top edge.
  SpriteRenderer* hat = Picture(s, body_object, "Hat", "hat_0", {0.56f, 0.56f},
                                {0, body->size.y * 0.295f}, kMageOrder + 2);
  stats->hat_graphic = hat;
  stats->player_hat = hat;
  SpriteRenderer* shield = Picture(s, mage, "Shield", "shield", {1.35f, 1.35f}, {}, kMageOrder + 4);
  shield->color = {1, 1, 1, 0};
  stats->shield_sprite = shield;

  // The staff turns with the aim; shots leave from its tip.
  GameObject* staff = s.CreateObject("Staff", mage);
  staff->transform().SetLocalPosition(Vec2{0.08f, -0.08f});
  SpriteRenderer* held =
      Picture(s, staff, "StaffPicture", "staff_0", {0.95f, 0.34f}, {0.32f, 0}, kMageOrder + 1);
  stats->staff_graphic = held;
  GameObject* tip = s.CreateObject("StaffTip", staff);
  tip->transform().SetLocalPosition(Vec2{0.78f, 0});
  controller->staff_obj = staff;
  controller->staff_point = tip;

  GameObject* aim = s.CreateObject("StaffAim", mage);
  auto* line = aim->AddComponent<LineRenderer>();
  line->startWidth = 0.035f;
  line->endWidth = 0.012f;
  line->startColor = {0.55f, 0.9f, 1, 0.55f};
  line->endColor = {0.55f, 0.9f, 1, 0.08f};
  line->sortingOrder = kMageOrder - 3;
  line->additive = true;
  controller->staff_aim = aim;
  GameObject* mark = s.CreateObject("AimPoint");
  auto* dot = mark->AddComponent<SpriteRenderer>("particle_dot", kMageOrder - 3);
  dot->size = {0.16f, 0.16f};
  dot->color = {0.6f, 0.95f, 1, 0.7f};
  controller->staff_aim_point = mark;

  auto* look = mage->AddComponent<MageLook>();
  look->body = body;
  look->hat = hat;
  look->staff = held;
  look->staff_pivot = staff;

  // Footsteps play while the mage walks on the ground.
  GameObject* steps = s.CreateObject("Footsteps", mage);
  ctx.steps = steps->AddComponent<AudioSource>();
  ctx.steps->clip = SoundBank::Get("FootstepsSfx");
  ctx.steps->loop = true;
  ctx.steps->playOnAwake = true;
  ctx.steps->volume = 0.45f;
  steps->SetActive(false);
  controller->walk_audio = steps;

  controller->audio_source = ctx.sfx;
  controller->thunder_audio = SoundBank::Get("ThunderSfx");
  controller->shoot_audio = SoundBank::Get("ShotNormalSfx");
  controller->isGroundedChecker = t.ground_checker_left;
  controller->isGroundedChecker2 = t.ground_checker_right;
  controller->checkGroundRadius = t.check_ground_radius;
  controller->groundLayer = 1u << layer::kGround;
  controller->wave_manager = ctx.wave_manager;

  // Powers shown by cards and transcendences.
  stats->overheat = PowerEffect(s, mage, "Overheat", {1, 0.45f, 0.15f, 0.8f}, 14, 0.6f, -0.4f);
  GameObject* burning = PowerEffect(s, mage, "BurningAura", {1, 0.5f, 0.1f, 0.9f}, 0, 3, 0);
  if (auto* p = burning->GetComponent<ParticleSystem>()) {
    content::ConfigureParticles(*p, content::ParticleEffect::Explosion);
    p->shapeRadius = 2.0f;
    p->startSpeed = 0.8f;
    p->burst = 36;
  }
  stats->burning_effect = burning;
  stats->godofthunder_effect =
      PowerEffect(s, mage, "GodOfThunder", {1, 0.95f, 0.4f, 0.9f}, 10, 1.5f, 0);
  stats->vampire_effect = PowerEffect(s, mage, "Vampire", {0.8f, 0.05f, 0.2f, 0.8f}, 8, 0.4f, 0.2f);
  stats->bloody_effect = PowerEffect(s, mage, "Bloody", {0.55f, 0, 0.05f, 0.9f}, 10, 0.2f, 1.2f);
  StreamBeamPart(ctx, staff, *stats);

  // The sticks the controller walks and aims by (fed by the other devices off a touch screen).
  GameObject* move = s.CreateObject("MoveStick");
  ctx.move_stick = move->AddComponent<OnScreenStick>();
  ctx.move_stick->role = OnScreenStick::Role::Movement;
  GameObject* aim_stick = s.CreateObject("AimStick");
  ctx.aim_stick = aim_stick->AddComponent<OnScreenStick>();
  ctx.aim_stick->role = OnScreenStick::Role::Aim;
  ctx.aim_stick->aim_origin = staff;
  ctx.aim_stick->screen_to_world = [](Vec2 screen) {
    const Camera* camera = Camera::main();
    return camera ? camera->ScreenToWorld(screen) : screen;
  };
  controller->joy_stick = ctx.move_stick;
  controller->aim_stick = ctx.aim_stick;
}

}  // namespace sw::game
