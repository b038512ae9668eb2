#pragma once
// RunEvents: what happened in a run, for the run report and statistics. Gameplay fires them at
// the points named; nothing in the game's logic listens, so they never change play.
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace sw {

class GameObject;

struct RunEvents {
  /// A wave started (StartWave): its number and budget after any doubling.
  static inline Event<int, int> WaveStarted;
  /// The wave cycle or a boss spawned an enemy (the copy, named after its template).
  static inline Event<GameObject*> EnemySpawned;
  /// An enemy's death ran (once per enemy).
  static inline Event<GameObject*> EnemyKilled;
  /// A wave ended (CheckWaveEnd): the number of the wave just finished.
  static inline Event<int> WaveEnded;
  /// The shop filled its panel (also on each reroll): the ids in card order.
  static inline Event<const std::vector<int>&> ShopFilled;
  /// A card was bought (Buy): the id of the card shown.
  static inline Event<int> CardPicked;
  /// A transcendence was granted: its flag name ("thundergod").
  static inline Event<const std::string&> Transcended;
  /// The run ended in the game-over sequence, with the wave the mage died in.
  static inline Event<int> GameOver;
  /// The wave counter's guard found it changed behind the game's back.
  static inline Event<> Tampered;
  /// A hit on an enemy landed (RemoveHP): the enemy, the hit's damage after criticals and the
  /// health it took (no more than the enemy had left).
  static inline Event<GameObject*, float, float> EnemyDamaged;
  /// Something is about to hurt the mage: the template name of the enemy behind it
  /// ("cannon", "boss_1"), "bomb" for the bomber's bombs, or "gave_up" when the run is ended
  /// on purpose.
  static inline Event<const std::string&> MageHitBy;
  /// The mage lost health (TakeDamage, KillSelf): the health lost and the health left.
  static inline Event<float, float> MageDamaged;

  /// Drops every listener (test fixtures, a new run report).
  static void ClearAll() {
    WaveStarted.Clear();
    EnemySpawned.Clear();
    EnemyKilled.Clear();
    WaveEnded.Clear();
    ShopFilled.Clear();
    CardPicked.Clear();
    Transcended.Clear();
    GameOver.Clear();
    Tampered.Clear();
    EnemyDamaged.Clear();
    MageHitBy.Clear();
    MageDamaged.Clear();
  }
};

}  // namespace sw
