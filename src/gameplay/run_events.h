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
  /// The mage lost health: what hurt it (the enemy's template name, or "bomb").
  static inline Event<const std::string&> MageHurt;
  /// The run ended in the game-over sequence, with the wave the mage died in.
  static inline Event<int> GameOver;
  /// The wave counter's guard found it changed behind the game's back.
  static inline Event<> Tampered;

  /// Drops every listener (test fixtures, a new run report).
  static void ClearAll() {
    WaveStarted.Clear();
    EnemySpawned.Clear();
    EnemyKilled.Clear();
    WaveEnded.Clear();
    ShopFilled.Clear();
    CardPicked.Clear();
    Transcended.Clear();
    MageHurt.Clear();
    GameOver.Clear();
    Tampered.Clear();
  }
};

}  // namespace sw
