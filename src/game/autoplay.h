#pragma once
// Autoplay: the built-in player of headless runs. It plays the real game as a player would:
// it looks at the scene (where the mage, the enemies and their shots are, which screen is up,
// which cards are on offer) and answers with device events (keys, the mouse pointer and its
// button, typed text) that the scripted device backend feeds in. It never calls gameplay code
// or sets a gameplay field. The screens it reads every frame; in a fight it decides every tenth
// physics step from where play went on, a frame boundary at one, two or five steps a frame and
// at any common display rate, so it plays the same fight at any frame rate.
//
// Its policy:
// - On the start screen it presses start (Enter). Past --start-wave 60 it first takes a kit of
//   summons and area effects: the thunder staff (bolts from the sky, black holes with the right
//   power), bought with soul orbs if still locked.
// - It keeps automatic fire on (Q when it finds it off) and points the mouse at the nearest
//   enemy, leading where the thunder staff strikes.
// - It walks away from the nearest enemy shot coming at the mage (jumping over one that comes
//   level), keeps clear of enemies that come close and of the walls, and jumps onto the
//   platforms now and then.
// - In the shop it picks the card its policy chooses (CardChooser: the simple and skilled
//   policies by a list of ids, past wave 60 the summons and area effects first; the varied one
//   toward a transcendence, rerolling a shop that offers nothing for it while a reroll is to be
//   had); it continues every transcendence panel. The skilled policy takes the cage staff from
//   the start and its own list of cards.
// - At the game over it types "BOT" and confirms.
#include <cstdint>
#include <string>
#include <vector>

#include "game/autoplay_policy.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/devices/device_event.h"

namespace sw {
class Engine;
struct ItemGroup;
class Scene;
class GameObject;
}  // namespace sw

namespace sw::game {

class Autoplay {
 public:
  struct Settings {
    /// Seeds the player's own choices (when to jump), apart from the game's random source.
    uint64_t seed = 1;
    /// The first wave of the run (--start-wave); past 60 it takes the late kit.
    int start_wave = 1;
    /// How it chooses its cards and kit.
    AutoplayPolicy policy = AutoplayPolicy::Simple;
    /// Once its name is on the board after a game over, it restarts and plays the next run (a
    /// session given a frame count goes on past a death).
    bool again = false;
    /// It starts the day's run (the start screen's "Daily run") instead of a plain one.
    bool daily = false;
  };

  Autoplay(Engine& engine, Settings settings);

  /// The device events of one frame (the scripted backend's feeder).
  std::vector<DeviceEvent> Feed(long frame);
  /// The name is on the board after a game over: the run can end (never when it plays again).
  bool done() const { return done_; }

  static constexpr const char* kName = "BOT";
  /// The staff of the late kit (thunder).
  static constexpr int kLateStaff = 4;
  /// The skilled policy's staff (the cage staff: exploding shots) and hat.
  static constexpr int kSkilledStaff = 3;
  static constexpr int kSkilledHat = 0;
  /// Physics steps between two decisions of a fight, and the game time they make.
  static constexpr long kDecisionSteps = 10;
  static constexpr float kDecisionSeconds = kDecisionSteps * Time::kFixedDeltaTime;

 private:
  enum class Key { Left, Right, Jump, AutoFire, Count };

  void StartScreen(Scene& s, std::vector<DeviceEvent>& out);
  /// One step towards item `wanted` of a start-screen column (an arrow, or buying it when
  /// locked); false once it is selected and owned.
  bool Choose(Scene& s, const char* column, int shown, int wanted, const ItemGroup* items,
              bool owned, GameObject* buy, std::vector<DeviceEvent>& out);
  /// Whether a fight is on: play runs and no screen asks for the player.
  bool Fighting(Scene& s) const;
  /// Whether this frame is one of the fight's decisions (every kDecisionSteps steps).
  bool DecisionDue();
  void Fight(Scene& s, std::vector<DeviceEvent>& out);
  void Shop(Scene& s, std::vector<DeviceEvent>& out);
  /// Continues the transcendence panel on screen.
  void Panel(Scene& s, std::vector<DeviceEvent>& out);
  void GameOver(Scene& s, std::vector<DeviceEvent>& out);
  /// The way to the nearest place along the mage's height with a clear shot at the target.
  static float ClearSide(Scene& s, Vec2 from, Vec2 target, GameObject* cover);

  /// Moves the pointer over an interface object and clicks it over the next frames.
  void Click(GameObject* target, std::vector<DeviceEvent>& out);
  /// Holds or lets go of a key (events only on change).
  void Hold(Key key, bool down, std::vector<DeviceEvent>& out);
  void ReleaseAll(std::vector<DeviceEvent>& out);
  void Tap(const std::string& key, std::vector<DeviceEvent>& out);
  void Pointer(Vec2 screen, std::vector<DeviceEvent>& out);
  /// The player's own random numbers, 0..1.
  float Chance();

  Engine& engine_;
  Settings settings_;
  bool late_kit_ = false;
  CardChooser chooser_;
  int rerolls_ = 0;  // rerolls taken in the shop now open
  int want_staff_ = -1;  // the staff it takes at the start, -1 for the one selected
  int want_hat_ = -1;    // likewise the hat
  uint64_t rng_;
  bool held_[static_cast<int>(Key::Count)] = {};
  // A click in progress: the pointer is over the target, then down, then up.
  int click_step_ = 0;
  Vec2 click_at_{};
  // A key tapped: down this frame, up the next.
  std::string tap_key_;
  int wait_ = 0;  // frames to let the interface settle before the next action
  Vec2 pointer_{-1, -1};
  // The enemy aimed at and where it was the frame before (to lead it).
  Ref<GameObject> target_;
  Vec2 target_at_{};
  bool fighting_ = false;  // the last frame was part of a fight
  long decided_at_ = 0;    // the step of the fight's last decision
  int jump_hold_ = 0;      // decisions the jump key stays down
  bool air_jump_ = false;  // an air jump follows this jump
  int air_pause_ = 0;      // decisions with the key up before it
  float next_hop_ = 2;     // seconds until the next hop onto a platform
  float stroll_ = 0;       // seconds left of the current stroll
  float stroll_dir_ = 0;   // its direction
  int clear_frames_ = 0;   // decisions left of walking out from under a platform
  float clear_dir_ = 0;
  bool settle_shop_ = true;   // the next shop filling is left to settle first
  bool settle_panel_ = true;  // likewise the next panel
  int game_over_step_ = 0;
  bool done_ = false;
};

}  // namespace sw::game
