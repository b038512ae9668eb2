#include "game/autoplay.h"

#include <algorithm>
#include <cmath>

#include "game/options.h"
#include "game/physics_setup.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "items/item_script.h"
#include "items/reroll_card.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/press_guard.h"
#include "platform/ui/rect_transform.h"

namespace sw::game {
namespace {

// How far ahead (units) an enemy shot counts as coming, and how near its path must pass.
constexpr float kThreatReach = 5.0f;
constexpr float kThreatMiss = 0.95f;
// Enemies nearer than this (and not far above) are walked away from.
constexpr float kPersonalSpace = 2.4f;
// The mage turns back this far from the arena's middle.
constexpr float kWallTurn = 7.3f;
// Decisions the jump key is held for a full jump, and the pause before the air jump.
constexpr int kJumpHold = 2;
constexpr int kAirJumpPause = 1;
// The layer the floor, the platforms and the walls are on.
constexpr uint32_t kGroundMask = 1u << layer::kGround;
// Decisions the mage keeps walking once it has come out from under a platform.
constexpr int kClearFrames = 2;
// Half the width of the column a falling bolt sweeps.
constexpr float kBoltColumn = 0.6f;
// How many of the nearest enemies are looked at for one in sight.
constexpr size_t kSightChecks = 8;
// Frames the shop and the panels are left to settle before a click.
constexpr int kSettle = 6;

const char* KeyName(int key) {
  static const char* names[] = {"a", "d", "space", "q"};
  return names[key];
}

Vec2 ScreenCentre(GameObject* g) {
  auto* rt = g ? g->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return {};
  Rect r = rt->ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

bool Shown(GameObject* g) {
  return g && g->activeInHierarchy() && !g->isDestroying();
}

}  // namespace

Autoplay::Autoplay(Engine& engine, Settings settings)
    : engine_(engine),
      settings_(settings),
      late_kit_(settings.start_wave > 60),
      chooser_(settings.policy, late_kit_, settings.seed),
      want_staff_(late_kit_                                    ? kLateStaff
                  : settings.policy == AutoplayPolicy::Skilled ? kSkilledStaff
                                                               : -1),
      want_hat_(settings.policy == AutoplayPolicy::Skilled ? kSkilledHat : -1),
      rng_(settings.seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

float Autoplay::Chance() {
  // xorshift64*: the player's own dice, so its choices never move the game's random sequence.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void Autoplay::Hold(Key key, bool down, std::vector<DeviceEvent>& out) {
  const int k = static_cast<int>(key);
  if (held_[k] == down) return;
  held_[k] = down;
  out.push_back(DeviceEvent::Key(KeyName(k), down));
}

void Autoplay::ReleaseAll(std::vector<DeviceEvent>& out) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) Hold(static_cast<Key>(k), false, out);
  jump_hold_ = 0;
}

void Autoplay::Tap(const std::string& key, std::vector<DeviceEvent>& out) {
  out.push_back(DeviceEvent::Key(key, true));
  tap_key_ = key;
}

void Autoplay::Pointer(Vec2 screen, std::vector<DeviceEvent>& out) {
  if (std::fabs(screen.x - pointer_.x) < 0.5f && std::fabs(screen.y - pointer_.y) < 0.5f) return;
  pointer_ = screen;
  out.push_back(DeviceEvent::MouseMove(screen));
}

void Autoplay::Click(GameObject* target, std::vector<DeviceEvent>& out) {
  if (!target) return;
  click_at_ = ScreenCentre(target);
  Pointer(click_at_, out);
  click_step_ = 1;
}

bool Autoplay::Fighting(Scene& s) const {
  return !done_ && Time::timeScale() > 0 && !Shown(s.FindWithTag("StartGame")) &&
         !Shown(s.Find("Canvas/GameOver")) && !sw::Transcendence::OnScreen &&
         !ShopManager::OnScreen;
}

bool Autoplay::DecisionDue() {
  const long step = Time::stepCount();
  // Play has just gone on (from the start screen, the shop, a panel): the grid of decisions
  // starts from here, before the first step of it.
  if (!fighting_ || step < decided_at_) {
    fighting_ = true;
    decided_at_ = step;
    return true;
  }
  if (step - decided_at_ < kDecisionSteps) return false;
  decided_at_ = step;
  return true;
}

std::vector<DeviceEvent> Autoplay::Feed(long) {
  std::vector<DeviceEvent> out;
  Scene* s = engine_.scene();
  if (!s) return out;
  if (!tap_key_.empty()) {
    out.push_back(DeviceEvent::Key(tap_key_, false));
    tap_key_.clear();
    if (!Fighting(*s)) return out;
  }
  if (click_step_ == 0 && Fighting(*s)) {
    // The fight keeps to its own steps: no settling of a screen delays it.
    wait_ = 0;
    if (DecisionDue()) Fight(*s, out);
    return out;
  }
  fighting_ = false;
  if (click_step_ == 1) {
    out.push_back(DeviceEvent::Mouse(MouseButton::Left, true));
    click_step_ = 2;
    return out;
  }
  if (click_step_ == 2) {
    out.push_back(DeviceEvent::Mouse(MouseButton::Left, false));
    click_step_ = 0;
    wait_ = 2;
    return out;
  }
  if (wait_ > 0) {
    --wait_;
    return out;
  }
  if (done_) return out;

  if (Shown(s->FindWithTag("StartGame"))) {
    StartScreen(*s, out);
  } else if (Shown(s->Find("Canvas/GameOver"))) {
    GameOver(*s, out);
  } else if (sw::Transcendence::OnScreen) {
    Panel(*s, out);
  } else if (ShopManager::OnScreen) {
    Shop(*s, out);
  } else {
    Fight(*s, out);
  }
  return out;
}

void Autoplay::StartScreen(Scene& s, std::vector<DeviceEvent>& out) {
  ReleaseAll(out);
  game_over_step_ = 0;
  PlayerStats* mage = gameplay::FindByName<PlayerStats>(&s, "Player");
  if (mage && want_staff_ >= 0 &&
      Choose(s, "StaffSelection", mage->staff, want_staff_, mage->staffs, mage->HasSelectedStaff(),
             gameplay::Live(mage->buy_staff_button), out))
    return;
  if (mage && want_hat_ >= 0 &&
      Choose(s, "HatSelection", mage->hat, want_hat_, mage->hats, mage->HasSelectedHat(),
             gameplay::Live(mage->buy_hat_button), out))
    return;
  Click(settings_.daily ? s.Find("Canvas/StartScreen/DailyRun") : s.FindWithTag("StartGame"), out);
}

bool Autoplay::Choose(Scene& s, const char* column, int shown, int wanted, const ItemGroup* items,
                      bool owned, GameObject* buy, std::vector<DeviceEvent>& out) {
  if (!items || items->Length() <= wanted) return false;
  if (shown != wanted) {
    const char* arrow = shown < wanted ? "Next" : "Previous";
    Click(s.Find(std::string("Canvas/StartScreen/") + column + "/" + arrow), out);
    return true;
  }
  if (!owned && Shown(buy)) {
    Click(buy, out);
    return true;
  }
  return false;
}

void Autoplay::Shop(Scene& s, std::vector<DeviceEvent>& out) {
  ReleaseAll(out);
  std::vector<GameObject*> cards;
  std::vector<int> offered;
  GameObject* reroll = nullptr;
  for (GameObject* card : s.FindGameObjectsWithTag("ShopCard")) {
    if (!Shown(card)) continue;
    if (auto* r = card->GetComponent<RerollCard>()) {
      if (ui::Button* b = r->Btn.get(); b && b->interactable) reroll = card;
      continue;
    }
    auto* script = card->GetComponent<ItemScript>();
    if (!script || !script->item_) continue;
    cards.push_back(card);
    offered.push_back(script->item_->item_id);
  }
  PlayerStats* mage = gameplay::FindByName<PlayerStats>(&s, "Player");
  if (cards.empty() || !mage) return;
  // The new panel's cards are placed over the frame after they appear.
  if (wait_ == 0 && settle_shop_) {
    settle_shop_ = false;
    wait_ = kSettle;
    return;
  }
  // A click is a control of play: the shop takes it only once its guard is over.
  if (!ui::PressGuard::Settled(cards.front())) return;
  const int rerolls_left = reroll ? CardChooser::kRerollsPerShop - rerolls_ : 0;
  const ShopChoice choice =
      chooser_.Choose(offered, *mage, gameplay::FindByTag<ShopManager>(&s, "ShopManager"),
                      rerolls_left);
  settle_shop_ = true;
  if (choice.reroll()) {
    ++rerolls_;
    Click(reroll, out);
    return;
  }
  rerolls_ = 0;
  Click(cards[static_cast<size_t>(choice.index)], out);
}

void Autoplay::Panel(Scene& s, std::vector<DeviceEvent>& out) {
  ReleaseAll(out);
  for (sw::Transcendence* panel : s.FindObjectsOfType<sw::Transcendence>()) {
    ui::Button* button = panel->button.get();
    if (!button || !Shown(button->gameObject())) continue;
    if (settle_panel_) {
      settle_panel_ = false;
      wait_ = kSettle;
      return;
    }
    if (!ui::PressGuard::Settled(button->gameObject())) return;
    Click(button->gameObject(), out);
    settle_panel_ = true;
    return;
  }
}

void Autoplay::GameOver(Scene& s, std::vector<DeviceEvent>& out) {
  ReleaseAll(out);
  switch (game_over_step_) {
    case 0:  // the screen opens with the name field being edited
      wait_ = kSettle;
      break;
    case 1:
      out.push_back(DeviceEvent::Text(kName));
      break;
    case 2:  // Enter ends the editing and saves the name
      Tap("enter", out);
      wait_ = 2;
      break;
    default: {
      GameObject* board = s.Find("Canvas/GameOver/Scoreboard/Board");
      GameObject* not_loaded = s.Find("Canvas/GameOver/CouldNotLoad");
      const bool listed = Shown(board) || Shown(not_loaded);
      if (listed && settings_.again) {
        GameObject* restart = s.Find(std::string(Shown(board) ? "Canvas/GameOver/Scoreboard/Board"
                                                              : "Canvas/GameOver/CouldNotLoad") +
                                     "/Restart");
        if (ui::PressGuard::Settled(restart)) Click(restart, out);
      } else {
        done_ = listed;
      }
      return;
    }
  }
  ++game_over_step_;
}

float Autoplay::ClearSide(Scene& s, Vec2 from, Vec2 target, GameObject* cover) {
  for (float step : {1.0f, 2.0f, 3.0f, 4.5f, 6.0f}) {
    for (float side : {-1.0f, 1.0f}) {
      const float x = from.x + side * step;
      if (std::fabs(x) > kWallTurn) continue;
      const Vec2 at{x, from.y};
      const Vec2 to = target - at;
      const float distance = to.Magnitude();
      if (distance < 0.1f || !s.physics().Raycast(at, to / distance, distance, kGroundMask))
        return side;
    }
  }
  // Nowhere clear: away from the cover's middle.
  return from.x >= cover->transform().position().x ? -1.0f : 1.0f;
}

void Autoplay::Fight(Scene& s, std::vector<DeviceEvent>& out) {
  PlayerStats* mage = gameplay::FindByName<PlayerStats>(&s, "Player");
  auto* controller = mage ? mage->GetComponent<PlayerController>() : nullptr;
  if (!mage || !controller || Time::timeScale() == 0) {
    ReleaseAll(out);
    return;
  }
  // Automatic fire: held down where the options make it a held control, else switched on once.
  if (Core::Options::HoldToFire) {
    Hold(Key::AutoFire, true, out);
  } else if (!controller->toggle_auto_attack) {
    ReleaseAll(out);
    Tap("q", out);
    return;
  }
  const Vec2 m = mage->transform().position().xy();

  // Aim at the nearest enemy in sight (the nearest of all when none is), ahead of where it goes
  // by the time a shot gets there.
  std::vector<std::pair<float, GameObject*>> enemies;
  for (GameObject* e : s.FindGameObjectsWithTag("Enemy"))
    enemies.emplace_back((e->transform().position().xy() - m).SqrMagnitude(), e);
  const size_t looked_at = std::min(enemies.size(), kSightChecks);
  std::partial_sort(enemies.begin(), enemies.begin() + static_cast<long>(looked_at), enemies.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  GameObject* nearest = enemies.empty() ? nullptr : enemies.front().second;
  const float nearest_d2 = enemies.empty() ? 0 : enemies.front().first;
  GameObject* target = nullptr;
  // The platform between the staff and the nearest enemy, when no enemy is in sight.
  GameObject* cover = nullptr;
  const bool bolts = mage->staff == kLateStaff;  // thunder falls from above
  for (size_t i = 0; i < looked_at && !target; ++i) {
    const Vec2 to = enemies[i].second->transform().position().xy() - m;
    const float distance = to.Magnitude();
    RaycastHit2D hit;
    if (!bolts && distance > 0.1f)
      hit = s.physics().Raycast(m, to / distance, distance, kGroundMask);
    if (!hit)
      target = enemies[i].second;
    else if (i == 0)
      cover = hit.collider->gameObject();
  }
  if (target) cover = nullptr;
  if (!target) target = nearest;
  if (target) {
    const Vec2 at = target->transform().position().xy();
    Vec2 velocity{};
    if (target == target_.get()) velocity = (at - target_at_) / kDecisionSeconds;
    target_ = target;
    target_at_ = at;
    const float shot_speed = 5 * mage->projectile_acceleration;
    const float flight = bolts ? 0.5f : (at - m).Magnitude() / shot_speed;
    // The pointer stays put until the next decision: lead by half the time to it as well.
    const Vec2 aim = at + velocity * (std::min(flight, 1.0f) + kDecisionSeconds / 2);
    if (const Camera* camera = Camera::main()) Pointer(camera->WorldToScreen(aim), out);
  }

  // The enemy shot that will pass nearest, soonest.
  bool threat = false, flat = false;
  float threat_t = kThreatReach, dodge = 0;
  for (GameObject* shot : s.FindGameObjectsWithTag("ProjectileEnemy")) {
    const Vec2 p = shot->transform().position().xy();
    const Vec2 r = shot->transform().right();
    const float t = Vec2::Dot(m - p, r);
    if (t <= 0 || t >= threat_t) continue;
    const Vec2 closest = p + r * t;
    if ((m - closest).Magnitude() > kThreatMiss) continue;
    // A platform in between takes it.
    const Vec2 to = m - p;
    const float distance = to.Magnitude();
    if (distance > 0.1f && s.physics().Raycast(p, to / distance, distance, kGroundMask)) continue;
    threat = true;
    threat_t = t;
    flat = std::fabs(r.y) < 0.45f;
    const float side = m.x - closest.x;
    dodge = std::fabs(side) > 0.05f ? (side > 0 ? 1.0f : -1.0f) : (Chance() < 0.5f ? -1.0f : 1.0f);
  }

  float move = 0;
  bool jump = false;
  if (threat) {
    move = dodge;
    jump = flat;
  } else if (nearest && nearest_d2 < kPersonalSpace * kPersonalSpace &&
             nearest->transform().position().y < m.y + 1.5f) {
    move = nearest->transform().position().x < m.x ? 1.0f : -1.0f;
  } else if (cover || clear_frames_ > 0) {
    // To the nearest place with a clear shot, keeping to the way chosen until there (and a
    // little beyond), turning only at a wall.
    if (clear_dir_ == 0) clear_dir_ = ClearSide(s, m, nearest->transform().position().xy(), cover);
    if (cover) clear_frames_ = kClearFrames;
    if (--clear_frames_ <= 0) {
      // In sight again: stay and shoot a while rather than stroll back under.
      clear_dir_ = 0;
      stroll_dir_ = 0;
      stroll_ = 1.2f;
    }
    if ((m.x > kWallTurn && clear_dir_ > 0) || (m.x < -kWallTurn && clear_dir_ < 0))
      clear_dir_ = -clear_dir_;
    move = clear_dir_;
  } else {
    // A stroll now and then, else standing still to shoot.
    if ((stroll_ -= kDecisionSeconds) <= 0) {
      const float roll = Chance();
      stroll_dir_ = roll < 0.3f ? -1.0f : roll < 0.6f ? 1.0f : 0.0f;
      stroll_ = 0.6f + Chance() * 1.4f;
    }
    move = stroll_dir_;
  }
  if (m.x > kWallTurn && move >= 0) move = -1;
  if (m.x < -kWallTurn && move <= 0) move = 1;
  Hold(Key::Left, move < 0, out);
  Hold(Key::Right, move > 0, out);

  // Jumps: to dodge, and hops onto the platforms now and then (a jump and an air jump).
  next_hop_ -= kDecisionSeconds;
  if (jump_hold_ <= 0 && (jump || next_hop_ <= 0)) {
    jump_hold_ = kJumpHold;
    air_jump_ = !jump && Chance() < 0.6f;
    next_hop_ = 2.5f + Chance() * 4;
  }
  if (jump_hold_ > 0) {
    jump_hold_ -= 1;
    Hold(Key::Jump, true, out);
    if (jump_hold_ <= 0 && air_jump_) {
      air_jump_ = false;
      air_pause_ = kAirJumpPause;
    }
  } else if (air_pause_ > 0) {
    Hold(Key::Jump, false, out);
    if (--air_pause_ == 0) jump_hold_ = kJumpHold;
  } else {
    Hold(Key::Jump, false, out);
  }
}

}  // namespace sw::game
