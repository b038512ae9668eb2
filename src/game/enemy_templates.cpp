// The enemies the waves buy and the two bosses: a flying body on the "Default" layer with the
// stat block and behaviour from the tuning, an upright picture, a target for the aim ray on
// the "Enemy" layer and the frost of the cold power.
#include "effects/boss1.h"
#include "effects/boss2.h"
#include "game/physics_setup.h"
#include "game/presentation.h"
#include "game/scene_builders.h"
#include "gameplay/enemy_stats.h"
#include "gameplay/ranged_behavior.h"
#include "gameplay/wave_manager.h"
#include "platform/audio/sound_bank.h"
#include "platform/physics/collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw::game {
namespace {

// Below the effects' base order of 50, so bursts and explosions are drawn over enemies.
constexpr int kEnemyOrder = 20;
// Enough drag that pushes (the mage, a black hole's pull) fade instead of carrying an enemy off.
constexpr float kEnemyDrag = 1.0f;

// Attaches the frost particles to an enemy. The emitter's radius is 0.45 of the picture's size, so
// for size 1 it spans 0.9 and stays just inside the picture. Six a second living 0.8 s keeps about
// 5 alive, under the cap of 12.
void Frost(Scene& s, GameObject* enemy, float size) {
  GameObject* g = s.CreateObject("Frost", enemy);
  auto* p = g->AddComponent<ParticleSystem>();
  p->sprite = "particle_star";
  // Unseen until the enemy is cold: the ice controller raises the alpha.
  p->startColor = {0.65f, 0.9f, 1, 0};
  p->endColor = {0.65f, 0.9f, 1, 0};
  p->emissionRate = 6;
  p->startSpeed = 0.3f;
  p->startLifetime = 0.8f;
  p->startSize = 0.14f;
  p->shapeRadius = size * 0.45f;
  p->maxParticles = 12;
  p->sortingOrder = kEnemyOrder + 3;
  auto* ice = g->AddComponent<IceController>();
  // Pairs of input and opacity: the frost shows early, reaching 0.35 at 0.2, then climbs more
  // slowly to full at 0.8.
  ice->_opacityCurve = {{0, 0}, {0.2f, 0.35f}, {0.8f, 1}};
}

// Builds and registers one enemy template. The name serves three times: as the template's name, as
// its key in ctx.templates and as the sprite to draw. The effect and shot templates must be
// registered first, because their pointers are stored here.
GameObject* Enemy(SceneContext& ctx, const std::string& name, const EnemyTuning& t) {
  Scene& s = ctx.scene;
  GameObject* e = s.CreateTemplate(name);
  e->SetTag("Enemy");
  SetLayer(e, layer::kDefault);
  // Zero gravity keeps the body in the air.
  AddBody(e, BodyType::Dynamic, 0, t.mass, kEnemyDrag);
  AddBox(e, t.collider, false);

  auto* stats = e->AddComponent<EnemyStats>();
  stats->max_hp = t.max_hp;
  // Starts equal to max_hp so that a copy spawns at full health; a change to one needs the other.
  stats->hp = t.max_hp;
  stats->atk_speed = t.atk_speed;
  stats->atk_damage = t.atk_damage;
  stats->melee_atk_damage = t.melee_atk_damage;
  stats->projectile_speed = t.projectile_speed;
  stats->projectile_resistance = t.projectile_resistance;
  stats->enemy_death = SoundBank::Get("EnemyDeathSfx");
  stats->projectile_audio = SoundBank::Get("EnemyShotSfx");
  stats->fragmenter = ctx.Template("fragmenter");
  stats->healing_orb = ctx.Template("healing_orb");
  stats->souls_orb = ctx.Template("souls_orb");
  stats->damage_text = ctx.Template("damage_text");
  stats->blood_particles = ctx.Template("blood");

  auto* behavior = e->AddComponent<RangedBehavior>();
  behavior->move_speed = t.move_speed;
  // Both speeds start from the same tuning value, so the stored initial speed agrees with the
  // current one at spawn.
  behavior->initial_move_speed = t.move_speed;
  behavior->vertical_move_speed = t.vertical_move_speed;
  behavior->follow_distance = t.follow_distance;
  behavior->enemy_height_min = t.enemy_height_min;
  behavior->enemy_height_max = t.enemy_height_max;
  behavior->is_melee = t.is_melee;
  behavior->is_cannon = t.is_cannon;
  behavior->projectile = ctx.Template(EnemyShotTemplateName(t.shot));

  GameObject* picture = s.CreateObject("Picture", e);
  auto* look = picture->AddComponent<SpriteRenderer>(name, kEnemyOrder);
  look->size = {t.size, t.size};
  picture->AddComponent<KeepUpright>();

  GameObject* target = s.CreateObject("AimTarget", e);
  SetLayer(target, layer::kEnemy);
  // The same box as the body's own collider, so what the aim ray finds matches what can be
  // touched.
  AddBox(target, t.collider, false);

  Frost(s, e, t.size);
  ctx.templates[name] = e;
  return e;
}

}  // namespace

void BuildEnemyTemplates(SceneContext& ctx) {
  WaveManager* w = ctx.wave_manager;
  // Pointers to the wave manager's members, matched by position with kEnemyKinds: entry i receives
  // the enemy built for kind i. A new kind needs an entry here at the same index.
  GameObject* WaveManager::*fields[] = {&WaveManager::weak_ranged,
                                        &WaveManager::medium_ranged,
                                        &WaveManager::strong_ranged,
                                        &WaveManager::cannon,
                                        &WaveManager::weak_ranged_plus,
                                        &WaveManager::medium_ranged_plus,
                                        &WaveManager::strong_ranged_plus,
                                        &WaveManager::cannon_plus,
                                        &WaveManager::weak_ranged_plus_plus,
                                        &WaveManager::medium_ranged_plus_plus,
                                        &WaveManager::strong_ranged_plus_plus,
                                        &WaveManager::cannon_plus_plus,
                                        &WaveManager::weak_ranged_end};
  // Checks the count alone. Swapping two entries still compiles and hands the waves the wrong
  // enemy.
  static_assert(std::size(fields) == kEnemyKinds.size());
  for (size_t i = 0; i < kEnemyKinds.size(); ++i) {
    const std::string kind(kEnemyKinds[i]);
    w->*fields[i] = Enemy(ctx, kind, ctx.tuning.Enemy(kind));
  }

  // A boss is an ordinary enemy built from the nested enemy tuning, with its own component added
  // afterwards. Enemy has already registered the template, but the map holds a pointer, so the
  // addition is seen there too.
  GameObject* bomber = Enemy(ctx, "boss_1", ctx.tuning.boss_1.enemy);
  auto* boss1 = bomber->AddComponent<Boss1>();
  // Needs the bomb template from BuildEffectTemplates.
  boss1->bomb = ctx.Template("bomb");
  boss1->attack_speed = ctx.tuning.boss_1.attack_speed;
  w->boss_1 = bomber;

  GameObject* splitter = Enemy(ctx, "boss_2", ctx.tuning.boss_2.enemy);
  splitter->AddComponent<Boss2>()->generation = ctx.tuning.boss_2.generation;
  w->boss_2 = splitter;
}

}  // namespace sw::game
