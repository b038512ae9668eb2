// The mage's shot kinds (the staffs' shots, friction shots, fragments) and the enemies' shots.
#include "game/physics_setup.h"
#include "game/presentation.h"
#include "game/scene_builders.h"
#include "game/sprite_fit.h"
#include "gameplay/projectile.h"
#include "gameplay/projectile_enemy.h"
#include "platform/audio/sound_bank.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw::game {
namespace {

// Enemy shots get the higher order, 42 against 40, so the two sorts of picture never share one.
constexpr int kShotOrder = 40;
constexpr int kEnemyShotOrder = 42;

// `kind` serves as the tuning key, the template's object name and its key in ctx.templates.
struct ShotLook {
  std::string_view kind;
  const char* sprite;
};

// The kind strings are used exactly as spelled, both to fetch the tuning and to store the
// template. A spelling changed here must change wherever that kind is looked up.
constexpr ShotLook kShotLooks[] = {
    {"projetctile_normal", "shot_normal"},    {"projetctile_homing", "shot_homing"},
    {"projetctile_triple", "shot_triple"},    {"projectile_explosive", "shot_explosive"},
    {"projectile_pierce", "shot_pierce"},     {"friction_projectile", "shot_friction"},
    {"fragment_projectile", "shot_fragment"},
};

// `tint` lets two kinds share one sprite: "boss" is the "large" picture with less green and blue.
struct EnemyShotLook {
  std::string_view kind;
  const char* sprite;
  Color tint;
};

// This table only overrides looks. An enemy kind that is in the tuning but not here still gets a
// template, with the plain "enemy_shot" sprite.
constexpr EnemyShotLook kEnemyShotLooks[] = {
    {"small", "enemy_shot", {1, 1, 1, 1}},
    {"large", "enemy_shot_large", {1, 1, 1, 1}},
    {"cannonball", "enemy_cannonball", {1, 1, 1, 1}},
    {"boss", "enemy_shot_large", {1, 0.55f, 0.85f, 1}},
};

// A moving trigger: its own body (no gravity) so it meets the fixed ground too.
GameObject* ShotBase(Scene& s, const std::string& name, const char* tag, int on_layer,
                     float radius) {
  GameObject* t = s.CreateTemplate(name);
  t->SetTag(tag);
  SetLayer(t, on_layer);
  AddBody(t, BodyType::Dynamic, 0, 0.05f);
  AddCircle(t, radius, true);
  return t;
}

// The picture hangs on a child object, so its size comes from the tuned `size` while the collider
// on the root keeps the tuned `radius`. Either can change without the other.
void Picture(Scene& s, GameObject* shot, const char* sprite, float height, int order, Color tint) {
  GameObject* g = s.CreateObject("Picture", shot);
  auto* r = g->AddComponent<SpriteRenderer>(sprite, order);
  r->size = FitHeight(sprite, height);
  r->color = tint;
}

}  // namespace

// The prefix keeps enemy kinds apart from the other keys in ctx.templates: "boss" is stored as
// "enemy_shot_boss". Look templates up through this function, not by the bare kind.
std::string EnemyShotTemplateName(std::string_view kind) {
  return "enemy_shot_" + std::string(kind);
}

// Fills ctx.templates with one template for each entry of kShotLooks and one for each enemy kind
// in the tuning. The bursts, the explosion and the black hole are fetched by name here, not built.
void BuildShotTemplates(SceneContext& ctx) {
  Scene& s = ctx.scene;
  GameObject* burst = ctx.Template("hit_burst");
  GameObject* enemy_burst = ctx.Template("enemy_hit_burst");
  for (const ShotLook& look : kShotLooks) {
    const ShotTuning& t = ctx.tuning.Shot(look.kind);
    GameObject* shot =
        ShotBase(s, std::string(look.kind), "Projectile", layer::kPlayerShot, t.radius);
    auto* p = shot->AddComponent<Projectile>();
    // The tuning is copied into the template once, so a value changed in ctx.tuning afterwards
    // does not reach templates that are already built.
    p->is_homing = t.is_homing;
    p->is_explosive = t.is_explosive;
    p->is_piercing = t.is_piercing;
    p->is_friction = t.is_friction;
    p->can_pull = t.can_pull;
    p->can_cancel = t.can_cancel;
    p->explosion_range = t.explosion_range;
    p->atk_multiplier = t.atk_multiplier;
    p->projectile_explode = burst;
    // Both effects are given to every kind, whatever its flags say.
    p->explosive_explode = ctx.Template("explosion");
    p->black_hole = ctx.Template("black_hole");
    p->hit_enemy_audio = SoundBank::Get("HitEnemySfx");
    p->hit_projectile_audio = SoundBank::Get("HitProjectileSfx");
    Picture(s, shot, look.sprite, t.size, kShotOrder, Color::White());
    ctx.templates[std::string(look.kind)] = shot;
  }
  // The tuning decides which enemy templates exist; the looks table is only searched for a
  // matching picture.
  for (const auto& [kind, t] : ctx.tuning.enemy_shots) {
    // Starts from the default look, which stays when the search below finds no entry for this
    // kind.
    EnemyShotLook look{kind, "enemy_shot", Color::White()};
    for (const EnemyShotLook& l : kEnemyShotLooks)
      if (l.kind == kind) look = l;
    const std::string name = EnemyShotTemplateName(kind);
    GameObject* shot = ShotBase(s, name, "ProjectileEnemy", layer::kEnemyShot, t.radius);
    auto* p = shot->AddComponent<ProjectileEnemy>();
    p->projectile_duration = t.projectile_duration;
    p->projectile_explode = enemy_burst;
    Picture(s, shot, look.sprite, t.size, kEnemyShotOrder, look.tint);
    ctx.templates[name] = shot;
  }
}

}  // namespace sw::game
