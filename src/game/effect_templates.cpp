// The templates of what the fight spawns besides enemies and shots: bursts, explosions, blood,
// damage numbers, the two orbs and the orb charge, the bomb, and every summon and area effect
// (thunder bolt, will-o'-wisp, black hole, comet strike, soul ray, fragmenter).
#include "content/particle_effects.h"
#include "effects/black_hole.h"
#include "effects/bomb.h"
#include "effects/comet_explosion.h"
#include "effects/fragmenter_script.h"
#include "effects/healing_orb.h"
#include "effects/particle_activator.h"
#include "effects/soul_ray.h"
#include "effects/souls_orb.h"
#include "effects/thunder_bolt.h"
#include "effects/willo_wsip.h"
#include "game/physics_setup.h"
#include "game/presentation.h"
#include "game/scene_builders.h"
#include "game/sprite_fit.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/physics/collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"

namespace sw::game {
namespace {

// Base drawing order that most effects here shift from, so their layering can be read from the
// offsets: orbs at 40, blood at 45, the explosion at 52, the thunder bolt at 55.
constexpr int kEffectOrder = 50;

// Creates a template and registers it under its own name, the key by which ctx.Template finds it
// later. Reusing a name would replace the earlier entry in the map.
GameObject* Template(SceneContext& ctx, const std::string& name) {
  GameObject* t = ctx.scene.CreateTemplate(name);
  ctx.templates[name] = t;
  return t;
}

// The picture sits on a child, so a component such as Spin or KeepUpright can act on it without
// touching the root, which carries the colliders and behaviour. Callers reach that child through
// the returned renderer's gameObject().
SpriteRenderer* Picture(Scene& s, GameObject* parent, const char* sprite, Vec2 size, int order,
                        Color tint = Color::White()) {
  GameObject* g = s.CreateObject("Picture", parent);
  auto* r = g->AddComponent<SpriteRenderer>(sprite, order);
  r->size = size;
  r->color = tint;
  return r;
}

// Decorative particles on their own child, which the particles option shows or hides.
ParticleSystem* Particles(Scene& s, GameObject* parent, content::ParticleEffect effect, int max) {
  GameObject* g = s.CreateObject("Particles", parent);
  g->AddComponent<ParticleActivator>();
  auto* p = g->AddComponent<ParticleSystem>();
  content::ConfigureParticles(*p, effect);
  p->maxParticles = max;
  return p;
}

// Used for the bursts, the explosion and the blood, which have no behaviour component here that
// could end them.
void Lasts(GameObject* t, float seconds) {
  t->AddComponent<Lifetime>()->seconds = seconds;
}

// A flash where a shot ends: a short picture and a few sparks.
void Burst(SceneContext& ctx, const char* name, Color tint) {
  GameObject* t = Template(ctx, name);
  SpriteRenderer* flash = Picture(ctx.scene, t, "hit_burst", {0.45f, 0.45f}, kEffectOrder, tint);
  // Replaces the tint given to Picture: the flash is drawn at 0.85 alpha while the sparks keep the
  // tint's own alpha.
  flash->color = tint.WithAlpha(0.85f);
  ParticleSystem* sparks = Particles(ctx.scene, t, content::ParticleEffect::Hit, 12);
  // Set after Particles has applied the effect's configuration, so these values win over the
  // preset's.
  sparks->burst = 6;
  sparks->startColor = tint;
  Lasts(t, 0.18f);
}

// Picture and particles share one root and so one 0.6 s lifetime. The bomb looks this template up
// by name, so it has to be built before the bomb.
void Explosion(SceneContext& ctx) {
  GameObject* t = Template(ctx, "explosion");
  Picture(ctx.scene, t, "explosion", {1.6f, 1.6f}, kEffectOrder + 2, {1, 1, 1, 0.9f});
  Particles(ctx.scene, t, content::ParticleEffect::Explosion, 48);
  Lasts(t, 0.6f);
}

// Particles without a picture: with the particles option off nothing of it is drawn, though the
// object still lives out its second.
void Blood(SceneContext& ctx) {
  GameObject* t = Template(ctx, "blood");
  ParticleSystem* p = Particles(ctx.scene, t, content::ParticleEffect::EnemyDeath, 28);
  p->sortingOrder = kEffectOrder - 5;
  Lasts(t, 1.0f);
}

// The floating number of a hit: a text on a body the enemy's hit pushes away.
void DamageNumber(SceneContext& ctx) {
  GameObject* t = Template(ctx, "damage_text");
  SetLayer(t, layer::kLoose);
  AddBody(t, BodyType::Dynamic, ctx.tuning.effects.damage_number_gravity, 1);
  auto* text = t->AddComponent<WorldText>();
  text->size = ctx.tuning.effects.damage_number_size;
  text->color = {1, 0.95f, 0.85f, 1};
  // Higher than any other order used for the effects here, so numbers stay readable on top of
  // explosions and bolts.
  text->sortingOrder = 200;
}

// Common body of both orbs; the caller adds the behaviour component to the returned root. The
// picture is 1.3 times the collider's side: a size of 0.5 gives a 0.5 box under a 0.65 picture.
GameObject* Orb(SceneContext& ctx, const char* name, const char* sprite, const PickupTuning& t) {
  GameObject* orb = Template(ctx, name);
  SetLayer(orb, layer::kPickup);
  AddBody(orb, BodyType::Dynamic, 1, t.mass, 0.5f);
  // Disabled by the orb itself until it is down near the floor.
  AddBox(orb, {t.size, t.size}, false);
  Picture(ctx.scene, orb, sprite, {t.size * 1.3f, t.size * 1.3f}, kEffectOrder - 10);
  return orb;
}

// An effect that keeps running, so it gets no Lifetime here.
void OrbCharge(SceneContext& ctx) {
  GameObject* t = Template(ctx, "orb_charge");
  t->SetTag("OrbCharge");
  SpriteRenderer* glow =
      Picture(ctx.scene, t, "particle_soft", {0.9f, 0.9f}, 28, {1, 0.3f, 0.3f, 0.5f});
  // Spin goes on the picture's child, so the root and its particles do not turn with the glow.
  glow->gameObject()->AddComponent<Spin>()->degrees_per_second = 90;
  ParticleSystem* p = Particles(ctx.scene, t, content::ParticleEffect::Heal, 24);
  // Looping with no burst and a rate of 10 turns the preset into a steady stream.
  p->looping = true;
  p->burst = 0;
  p->emissionRate = 10;
}

void ThunderBoltTemplate(SceneContext& ctx) {
  const ThunderBoltTuning& tb = ctx.tuning.effects.thunder_bolt;
  GameObject* t = Template(ctx, "thunder_projectile");
  SetLayer(t, layer::kEffect);
  AddBox(t, tb.collider, true);
  auto* bolt = t->AddComponent<ThunderBolt>();
  bolt->thunder_damage = tb.thunder_damage;
  // Looked up while this template is being built, so the black hole must already be registered.
  bolt->black_hole = ctx.Template("black_hole");
  Picture(ctx.scene, t, "thunder_bolt", tb.size, kEffectOrder + 5);
}

// The behaviour is on the root and the spin on the picture alone. At -240 degrees a second the
// swirl makes a full turn every 1.5 s, in the opposite direction to the orb charge's glow.
void BlackHoleTemplate(SceneContext& ctx) {
  GameObject* t = Template(ctx, "black_hole");
  t->SetTag("BlackHole");
  t->AddComponent<BlackHole>();
  const float size = ctx.tuning.effects.black_hole_size;
  SpriteRenderer* swirl = Picture(ctx.scene, t, "black_hole", {size, size}, kEffectOrder - 8);
  swirl->gameObject()->AddComponent<Spin>()->degrees_per_second = -240;
}

void CometTemplate(SceneContext& ctx) {
  GameObject* t = Template(ctx, "comet_explosion");
  SetLayer(t, layer::kEffect);
  // One radius drives both collider and picture. The picture is 2.2 radii wide against a collider
  // 2 radii across, so a radius of 2 gives a 4.4 picture over a 4.0 circle, and the art reaches a
  // little past the area that hits.
  const float r = ctx.tuning.effects.comet_radius;
  AddCircle(t, r, true);
  t->AddComponent<CometExplosion>();
  Picture(ctx.scene, t, "comet_explosion", {r * 2.2f, r * 2.2f}, kEffectOrder + 3);
  auto* boom = t->AddComponent<AudioSource>();
  boom->clip = SoundBank::Get("ExplosionSfx");
  // Each spawned copy plays its own blast, so the code that spawns it need not start the sound.
  boom->playOnAwake = true;
  boom->volume = 0.7f;
}

void SoulRayTemplate(SceneContext& ctx) {
  GameObject* t = Template(ctx, "soul_ray");
  SetLayer(t, layer::kEffect);
  // The collider and the picture take the same size, so the beam covers on screen what it covers
  // in physics. Change both together.
  const Vec2 size = ctx.tuning.effects.soul_ray_size;
  AddBox(t, size, true);
  t->AddComponent<SoulRay>();
  Picture(ctx.scene, t, "soul_ray", size, kEffectOrder + 4, {1, 1, 1, 0.9f});
}

void WispTemplate(SceneContext& ctx) {
  GameObject* t = Template(ctx, "willowisp");
  auto* wisp = t->AddComponent<WilloWsip>();
  wisp->shoot_audio = SoundBank::Get("ShotNormalSfx");
  const float size = ctx.tuning.effects.wisp_size;
  Picture(ctx.scene, t, "wisp", {size, size}, 31)->gameObject()->AddComponent<KeepUpright>();
  // Set up by hand rather than through Particles, since the values are not taken from a content
  // preset. It therefore needs its own ParticleActivator to follow the particles option.
  GameObject* trail = ctx.scene.CreateObject("Trail", t);
  trail->AddComponent<ParticleActivator>();
  auto* p = trail->AddComponent<ParticleSystem>();
  p->sprite = "particle_soft";
  p->startColor = {0.5f, 0.95f, 1, 0.6f};
  // Twelve a second living 0.5 s keeps about 6 alive, well below the cap of 16. Raising the rate
  // or lifetime past that cap would need a higher maxParticles too.
  p->emissionRate = 12;
  p->startSpeed = 0.2f;
  p->startLifetime = 0.5f;
  p->startSize = 0.16f;
  p->maxParticles = 16;
  // One below the wisp's picture at 31, so the trail is drawn behind it.
  p->sortingOrder = 30;
}

void BombTemplate(SceneContext& ctx) {
  const BombTuning& b = ctx.tuning.effects.bomb;
  GameObject* t = Template(ctx, "bomb");
  SetLayer(t, layer::kBomb);
  AddBody(t, BodyType::Dynamic, 1, b.mass, 0, false);
  CircleCollider2D* circle = AddCircle(t, b.radius, false);
  SetBounciness(circle, 0.35f);
  auto* bomb = t->AddComponent<Bomb>();
  bomb->cooldown_explosion = b.cooldown_explosion;
  // The explosion template has to be registered before this lookup.
  bomb->explosion_effect = ctx.Template("explosion");
  bomb->explosion_sfx = SoundBank::Get("ExplosionSfx");
  // The picture is 2.6 radii wide over a circle 2 radii across: a radius of 0.3 gives 0.78 over
  // 0.6.
  Picture(ctx.scene, t, "bomb", {b.radius * 2.6f, b.radius * 2.6f}, kEffectOrder - 2);
}

}  // namespace

// The order of calls matters, because templates store pointers to others found by name: the black
// hole comes before the thunder bolt, the explosion before the bomb, the orb charge before the
// healing orb and the soul ray before the souls orb. The enemy templates look up several of these
// as well, so this runs before BuildEnemyTemplates. The context's player_stats and
// player_controller must be set by then, since the last lines write into them.
void BuildEffectTemplates(SceneContext& ctx) {
  Burst(ctx, "hit_burst", {0.7f, 0.95f, 1, 1});
  Burst(ctx, "enemy_hit_burst", {1, 0.45f, 0.6f, 1});
  Explosion(ctx);
  Blood(ctx);
  DamageNumber(ctx);
  BlackHoleTemplate(ctx);
  ThunderBoltTemplate(ctx);
  CometTemplate(ctx);
  SoulRayTemplate(ctx);
  WispTemplate(ctx);
  BombTemplate(ctx);
  OrbCharge(ctx);
  Template(ctx, "fragmenter")->AddComponent<FragmenterScript>();

  GameObject* healing = Orb(ctx, "healing_orb", "orb_healing", ctx.tuning.effects.healing_orb);
  auto* heal = healing->AddComponent<HealingOrb>();
  heal->healing_power = ctx.tuning.effects.healing_orb.healing_power;
  heal->healing_audio = SoundBank::Get("HealOrbSfx");
  heal->orb_charge_effect = ctx.Template("orb_charge");
  GameObject* souls = Orb(ctx, "souls_orb", "orb_soul", ctx.tuning.effects.souls_orb);
  auto* soul = souls->AddComponent<SoulsOrb>();
  soul->healing_audio = SoundBank::Get("SoulOrbSfx");
  soul->beam_audio = SoundBank::Get("SoulRaySfx");
  soul->soul_beam = ctx.Template("soul_ray");

  // The mage's parts that spawn these.
  PlayerStats* stats = ctx.player_stats;
  stats->willowisp = ctx.Template("willowisp");
  PlayerController* controller = ctx.player_controller;
  controller->thunder_projectile = ctx.Template("thunder_projectile");
  controller->comet_object = ctx.Template("comet_explosion");
}

}  // namespace sw::game
