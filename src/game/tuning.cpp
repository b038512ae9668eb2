/*
 * Turns tuning text into a filled Tuning record or one error line. LoadTuning reads a file and
 * hands its text to ParseTuning, which parses it and passes the root object to Read; Read walks
 * the document section by section through Node, whose getters check presence, type and range. The
 * first value that fails throws a ValueError carrying its JSON pointer, which ParseTuning catches
 * and joins to the origin, so no half-filled record gets out. Enemy shots are read before enemies
 * and bosses, because those name their shot and the name is looked up at once.
 */
#include "game/tuning.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files/files.h"

namespace sw::game {
namespace {

using nlohmann::json;

// What is wrong with one value: its JSON pointer and the problem.
struct ValueError : std::runtime_error {
  // The problem becomes what() and the pointer stays apart, so ParseTuning can put the pointer in
  // front of the problem.
  ValueError(std::string pointer_, const std::string& problem)
      : std::runtime_error(problem), pointer(std::move(pointer_)) {}
  std::string pointer;
};

// RFC 6901: "~" and "/" inside a key are escaped.
std::string Escape(std::string_view key) {
  std::string out;
  // One pass over the key, so the "~" written for a "/" is not escaped again: "a/b~c" gives
  // "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// A number as the file would write it: whole numbers without a fraction.
std::string NumberText(double v) {
  // The finite test and the 1e15 limit come before the cast, which keeps the value well inside
  // long long. 90.0 prints as "90"; 0.5 goes on to the JSON writer and prints as "0.5".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    return std::to_string(static_cast<long long>(v));
  return json(v).dump();
}

// Phrased to follow "found" in an error. The last return can stand for objects because JSON text
// yields no other kind of value.
const char* TypeName(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "text";
  if (v.is_array()) return "a list";
  return "an object";
}

// One JSON object and where it sits in the document.
class Node {
 public:
  // Keeps a reference to the value, not a copy: the parsed document must outlive every Node made
  // from it. ParseTuning holds the document while Read runs.
  Node(const json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {}

  const std::string& pointer() const { return pointer_; }

  // Failing through the child makes the error name the member itself, not the object it was looked
  // up in.
  Node Object(std::string_view key) const {
    Node n = Member(key);
    if (!n.value_.is_object())
      n.Fail("expected an object, found " + std::string(TypeName(n.value_)));
    return n;
  }
  // Checks only that the member is a list, which may be empty. An element that is no object is
  // caught later, when a member is looked up in it and reported as missing, for example
  // "/arena/platforms/0/center".
  std::vector<Node> List(std::string_view key) const {
    Node n = Member(key);
    if (!n.value_.is_array()) n.Fail("expected a list, found " + std::string(TypeName(n.value_)));
    std::vector<Node> out;
    for (size_t i = 0; i < n.value_.size(); ++i)
      out.emplace_back(n.value_[i], n.pointer_ + "/" + std::to_string(i));
    return out;
  }
  /// The member names of this object, in document order.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    // The json type used here keeps object members sorted by key, so the names come out in that
    // order.
    for (auto it = value_.begin(); it != value_.end(); ++it) keys.push_back(it.key());
    return keys;
  }

  // The default bounds are the limits of a float and mean "no bound given". The comparison is made
  // on the double, before narrowing.
  float Number(std::string_view key, float min = -std::numeric_limits<float>::max(),
               float max = std::numeric_limits<float>::max()) const {
    Node n = Member(key);
    if (!n.value_.is_number())
      n.Fail("expected a number, found " + std::string(TypeName(n.value_)));
    const double v = n.value_.get<double>();
    // Past the largest 32-bit real a value would be read as infinity: that bound is said too.
    constexpr float kLargest = std::numeric_limits<float>::max();
    // A bound goes into the message if the caller set one or the value does not fit a float. With
    // bounds 0 and 100, 150 gives "must be from 0 to 100, found 150"; with only a minimum of 0, -1
    // gives "must be at least 0, found -1".
    if (!std::isfinite(v) || v < min || v > max)
      n.Fail(RangeText(v, min, max, min > -kLargest || !(std::fabs(v) <= kLargest),
                       max < kLargest || !(std::fabs(v) <= kLargest)));
    return static_cast<float>(v);
  }
  float Positive(std::string_view key) const {
    // Looked up again beside Number only so that a zero can be reported at the member's own
    // pointer.
    Node n = Member(key);
    const float v = Number(key, 0);
    // Tests the narrowed float, so a tiny value such as 1e-50, which becomes 0 as a float, is
    // refused as well. Negative numbers have already failed in Number with "at least 0".
    if (v <= 0) n.Fail("must be above 0, found " + NumberText(v));
    return v;
  }
  int Whole(std::string_view key, int min = std::numeric_limits<int>::min(),
            int max = std::numeric_limits<int>::max()) const {
    Node n = Member(key);
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as a real and refused.
    // Dumping the value shows the reader that fraction.
    if (!n.value_.is_number_integer())
      n.Fail("expected a whole number, found " +
             std::string(n.value_.is_number() ? n.value_.dump() : TypeName(n.value_)));
    // A double holds every int exactly, so the range test is exact at the bounds, and it comes
    // before the casts so that a huge number never reaches them.
    const double v = n.value_.get<double>();
    if (v < min || v > max)
      n.Fail(RangeText(v, min, max, min > std::numeric_limits<int>::min(),
                       max < std::numeric_limits<int>::max()));
    return static_cast<int>(n.value_.get<int64_t>());
  }
  bool Flag(std::string_view key) const {
    Node n = Member(key);
    if (!n.value_.is_boolean())
      n.Fail("expected true or false, found " + std::string(TypeName(n.value_)));
    return n.value_.get<bool>();
  }
  std::string Text(std::string_view key) const {
    Node n = Member(key);
    if (!n.value_.is_string()) n.Fail("expected text, found " + std::string(TypeName(n.value_)));
    return n.value_.get<std::string>();
  }
  Vec2 Pair(std::string_view key, bool positive = false) const {
    Node n = Member(key);
    if (!n.value_.is_array() || n.value_.size() != 2 || !n.value_[0].is_number() ||
        !n.value_[1].is_number())
      n.Fail("expected a pair of numbers [x, y]");
    const Vec2 v{n.value_[0].get<float>(), n.value_[1].get<float>()};
    // Checked after the conversion, since a number such as 1e39 is finite in the file but too
    // large for a float.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) n.Fail("expected finite numbers");
    if (positive && (v.x <= 0 || v.y <= 0)) n.Fail("both numbers must be above 0");
    return v;
  }

  [[noreturn]] void Fail(const std::string& problem) const { throw ValueError(pointer_, problem); }

 private:
  // Every getter comes through here, which is what makes each value it asks for required. The
  // child's pointer is built first, so a missing member is reported by its full path. Members
  // nobody asks for go unnoticed.
  Node Member(std::string_view key) const {
    const std::string p = pointer_ + "/" + Escape(key);
    auto it = value_.find(key);
    if (it == value_.end()) throw ValueError(p, "missing");
    return Node(*it, p);
  }
  static std::string RangeText(double v, double min, double max, bool has_min, bool has_max) {
    std::string range;
    if (has_min && has_max)
      range = "from " + NumberText(min) + " to " + NumberText(max);
    else if (has_min)
      range = "at least " + NumberText(min);
    else
      range = "at most " + NumberText(max);
    return "must be " + range + ", found " + NumberText(v);
  }

  const json& value_;
  std::string pointer_;
};

// Fields are read in this order and the first bad one ends the reading. Sizes, speeds and the like
// must be above 0, while the spawn and ground checker pairs are positions and may be negative.
MageTuning ReadMage(const Node& m) {
  MageTuning t;
  t.speed = m.Positive("speed");
  t.atk_speed = m.Positive("atk_speed");
  t.atk_damage = m.Number("atk_damage", 0);
  t.critical_chance = m.Number("critical_chance", 0, 100);
  t.critical_multiplier = m.Number("critical_multiplier", 1);
  t.life_steal = m.Number("life_steal", 0);
  t.max_hp = m.Positive("max_hp");
  t.hp_regen = m.Number("hp_regen", 0);
  t.armor = m.Number("armor", 0, 90);
  t.i_window = m.Number("i_window", 0);
  t.jump_force = m.Positive("jump_force");
  t.proj_size = m.Positive("proj_size");
  t.proj_fragments = m.Number("proj_fragments", 0);
  t.body_damage = m.Number("body_damage", 0);
  t.proj_hits = m.Whole("proj_hits", 1);
  t.jump_number = m.Whole("jump_number", 0);
  t.projectile_acceleration = m.Positive("projectile_acceleration");
  t.revive_count = m.Whole("revive_count", 0);
  t.revive_cd = m.Whole("revive_cd", 0);
  t.mass = m.Positive("mass");
  t.collider = m.Pair("collider", true);
  t.spawn = m.Pair("spawn");
  t.ground_checker_left = m.Pair("ground_checker_left");
  t.ground_checker_right = m.Pair("ground_checker_right");
  t.check_ground_radius = m.Positive("check_ground_radius");
  return t;
}

EnemyTuning ReadEnemy(const Node& e) {
  EnemyTuning t;
  t.max_hp = e.Positive("max_hp");
  t.atk_speed = e.Positive("atk_speed");
  t.atk_damage = e.Number("atk_damage", 0);
  t.melee_atk_damage = e.Number("melee_atk_damage", 0);
  t.projectile_speed = e.Positive("projectile_speed");
  t.projectile_resistance = e.Whole("projectile_resistance", 1);
  t.move_speed = e.Number("move_speed", 0);
  t.vertical_move_speed = e.Number("vertical_move_speed", 0);
  t.follow_distance = e.Number("follow_distance", 0);
  t.enemy_height_min = e.Number("enemy_height_min");
  t.enemy_height_max = e.Number("enemy_height_max");
  // Compares two fields, so no single getter can do it. Equal heights pass; a minimum of 3 with a
  // maximum of 1 is reported at enemy_height_max.
  if (t.enemy_height_max < t.enemy_height_min)
    throw ValueError(e.pointer() + "/enemy_height_max",
                     "must not be below enemy_height_min (" + NumberText(t.enemy_height_min) +
                         "), found " + NumberText(t.enemy_height_max));
  t.is_melee = e.Flag("is_melee");
  t.is_cannon = e.Flag("is_cannon");
  t.size = e.Positive("size");
  t.collider = e.Pair("collider", true);
  t.mass = e.Positive("mass");
  // Only known to be text here; Read checks that the name exists.
  t.shot = e.Text("shot");
  return t;
}

ShotTuning ReadShot(const Node& s) {
  ShotTuning t;
  t.size = s.Positive("size");
  t.radius = s.Positive("radius");
  t.is_homing = s.Flag("is_homing");
  t.is_explosive = s.Flag("is_explosive");
  t.is_piercing = s.Flag("is_piercing");
  t.is_friction = s.Flag("is_friction");
  t.can_pull = s.Flag("can_pull");
  t.can_cancel = s.Flag("can_cancel");
  // Required and above 0 even for a shot whose is_explosive is false.
  t.explosion_range = s.Positive("explosion_range");
  t.atk_multiplier = s.Number("atk_multiplier", 0);
  return t;
}

// With `heals` false the member is not asked for, and healing_power keeps the record's default.
PickupTuning ReadPickup(const Node& p, bool heals) {
  PickupTuning t;
  if (heals) t.healing_power = p.Whole("healing_power", 0);
  t.size = p.Positive("size");
  t.mass = p.Positive("mass");
  return t;
}

BoxTuning ReadBox(const Node& b) {
  return {b.Pair("center"), b.Pair("size", true)};
}

Tuning Read(const Node& root) {
  Tuning t;
  t.mage = ReadMage(root.Object("mage"));

  const Node shots = root.Object("enemy_shots");
  // The shot names are free: whatever keys the file has become the names an enemy may use.
  for (const std::string& key : shots.Keys()) {
    const Node s = shots.Object(key);
    EnemyShotTuning shot;
    shot.size = s.Positive("size");
    shot.radius = s.Positive("radius");
    shot.projectile_duration = s.Whole("projectile_duration", 1);
    t.enemy_shots.emplace(key, shot);
  }
  auto check_shot = [&](const Node& enemy, const EnemyTuning& e) {
    if (!t.enemy_shots.count(e.shot))
      throw ValueError(enemy.pointer() + "/shot",
                       "names no shot of /enemy_shots: \"" + e.shot + "\"");
  };
  const Node enemies = root.Object("enemies");
  // The kinds come from the fixed list, not from the file, so each must be present. Tuning::Enemy
  // relies on this: it dereferences the lookup without a test. The mage's shots below are read the
  // same way for Tuning::Shot.
  for (std::string_view kind : kEnemyKinds) {
    const Node e = enemies.Object(kind);
    EnemyTuning enemy = ReadEnemy(e);
    check_shot(e, enemy);
    t.enemies.emplace(std::string(kind), enemy);
  }
  const Node b1 = root.Object("boss_1");
  // The enemy fields sit directly in the boss's object, beside attack_speed, not in a nested one.
  t.boss_1.enemy = ReadEnemy(b1);
  check_shot(b1, t.boss_1.enemy);
  t.boss_1.attack_speed = b1.Positive("attack_speed");
  const Node b2 = root.Object("boss_2");
  t.boss_2.enemy = ReadEnemy(b2);
  check_shot(b2, t.boss_2.enemy);
  // The copies' damage divides by the generation, so the first boss starts at 1 or more.
  t.boss_2.generation = b2.Whole("generation", 1, 3);

  const Node player_shots = root.Object("shots");
  for (std::string_view kind : kShotKinds)
    t.shots.emplace(std::string(kind), ReadShot(player_shots.Object(kind)));

  const Node fx = root.Object("effects");
  // A reference into the result, so the assignments below fill t.effects directly.
  EffectsTuning& e = t.effects;
  const Node bolt = fx.Object("thunder_bolt");
  e.thunder_bolt.thunder_damage = bolt.Number("thunder_damage", 0);
  e.thunder_bolt.collider = bolt.Pair("collider", true);
  e.thunder_bolt.size = bolt.Pair("size", true);
  const Node bomb = fx.Object("bomb");
  e.bomb.cooldown_explosion = bomb.Positive("cooldown_explosion");
  e.bomb.radius = bomb.Positive("radius");
  e.bomb.mass = bomb.Positive("mass");
  e.healing_orb = ReadPickup(fx.Object("healing_orb"), true);
  e.souls_orb = ReadPickup(fx.Object("souls_orb"), false);
  e.black_hole_size = fx.Positive("black_hole_size");
  e.comet_radius = fx.Positive("comet_radius");
  e.soul_ray_size = fx.Pair("soul_ray_size", true);
  e.stream_beam_length = fx.Positive("stream_beam_length");
  e.stream_beam_width = fx.Positive("stream_beam_width");
  e.wisp_size = fx.Positive("wisp_size");
  e.damage_number_size = fx.Positive("damage_number_size");
  e.damage_number_gravity = fx.Number("damage_number_gravity", 0);

  const Node arena = root.Object("arena");
  t.arena.orthographic_size = arena.Positive("orthographic_size");
  t.arena.floor = ReadBox(arena.Object("floor"));
  for (const Node& p : arena.List("platforms")) t.arena.platforms.push_back(ReadBox(p));
  for (const Node& w : arena.List("walls")) t.arena.walls.push_back(ReadBox(w));

  const Node shop = root.Object("shop");
  t.shop.normal_chance = shop.Number("normal_chance", 0, 100);
  t.shop.rare_chance = shop.Number("rare_chance", 0, 100);
  t.shop.epic_chance = shop.Number("epic_chance", 0, 100);
  // Each chance has passed its own range by now; this limits the pair. 60 with 40 passes, 60 with
  // 41 fails, and rare_chance is not part of the sum.
  if (t.shop.normal_chance + t.shop.epic_chance > 100)
    throw ValueError(shop.pointer() + "/epic_chance",
                     "normal_chance and epic_chance together must not pass 100");
  t.upgrade_base_price = root.Whole("upgrade_base_price", 1);
  return t;
}

}  // namespace

TuningLoad ParseTuning(std::string_view json_text, std::string_view origin) {
  TuningLoad out;
  json doc;
  try {
    doc = json::parse(json_text);
  } catch (const json::parse_error& e) {
    std::string why = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto close = why.find("] "); why.rfind("[json.", 0) == 0 && close != std::string::npos)
      why = why.substr(close + 2);
    out.error = std::string(origin) + ": not valid JSON: " + why;
    return out;
  }
  // Valid JSON may still be a bare list or number. The root has no pointer to show, so this case
  // has its own message.
  if (!doc.is_object()) {
    out.error = std::string(origin) + ": expected an object at the top, found " + TypeName(doc);
    return out;
  }
  try {
    // The empty pointer makes the first members "/mage", "/arena" and so on. If Read throws, the
    // assignment never happens and ok() stays false. An armor of 95 ends as "<origin>:
    // /mage/armor: must be from 0 to 90, found 95".
    out.tuning = Read(Node(doc, ""));
  } catch (const ValueError& e) {
    out.error = std::string(origin) + ": " + e.pointer + ": " + e.what();
  }
  return out;
}

TuningLoad LoadTuning(const std::filesystem::path& file) {
  std::string text;
  // The path is examined only after the read has failed, and only to word the error.
  if (!files::ReadFile(file, text)) {
    TuningLoad out;
    out.error = file.string() + (files::FolderExists(file) ? ": is a folder, not a file"
                                 : files::FileExists(file) ? ": cannot be read"
                                                           : ": no such file");
    return out;
  }
  return ParseTuning(text, file.string());
}

std::filesystem::path DefaultTuningPath() {
  return files::GameDataPath("tuning.json");
}

}  // namespace sw::game
