/*
 * Boils a run down to one number by folding each run event into state_ as it arrives. Each kind of
 * event folds its own tag from 1 to 7 before its details, so different events with equal numbers
 * still differ. Order counts, and any change here makes values differ from those already recorded.
 */
#include "replay/run_digest.h"

#include "model/run_events.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace sw::replay {

RunDigest::RunDigest(OnWave on_wave, uint64_t start) : on_wave_(std::move(on_wave)) {
  Fold(start);
  removers_.push_back(Listen(RunEvents::WaveStarted, [this](int wave, int budget) {
    Fold(1);
    Fold(static_cast<uint64_t>(wave));
    Fold(static_cast<uint64_t>(budget));
  }));
  removers_.push_back(Listen(RunEvents::EnemySpawned, [this](GameObject* enemy) {
    Fold(2);
    if (enemy) Fold(enemy->name);
  }));
  removers_.push_back(Listen(RunEvents::EnemyKilled, [this](GameObject*) { Fold(3); }));
  removers_.push_back(Listen(RunEvents::ShopFilled, [this](const std::vector<int>& ids) {
    Fold(4);
    for (int id : ids) Fold(static_cast<uint64_t>(id));
  }));
  removers_.push_back(Listen(RunEvents::CardPicked, [this](int id) {
    Fold(5);
    Fold(static_cast<uint64_t>(id));
  }));
  removers_.push_back(Listen(RunEvents::Transcended, [this](const std::string& flag) {
    Fold(6);
    Fold(flag);
  }));
  removers_.push_back(Listen(RunEvents::WaveEnded, [this](int wave) {
    Fold(7);
    Fold(static_cast<uint64_t>(wave));
    // These go into state_ itself, so a drift in steps or random numbers also marks every later
    // wave.
    Fold(static_cast<uint64_t>(Time::stepCount()));
    Fold(Random::state());
    if (on_wave_) on_wave_(wave, state_);
  }));
}

// The listeners hold this object's address, so they must go before it does.
RunDigest::~RunDigest() {
  for (auto& remove : removers_) remove();
}

// Works on a copy, so asking for the value in mid-run does not alter later checks.
uint64_t RunDigest::Now() const {
  uint64_t now = state_;
  Fold(now, static_cast<uint64_t>(Time::stepCount()));
  Fold(now, Random::state());
  return now;
}

void RunDigest::Fold(uint64_t& state, uint64_t v) {
  // FNV-1a over the value's bytes.
  for (int i = 0; i < 8; ++i) {
    state ^= (v >> (8 * i)) & 0xff;
    state *= 0x100000001b3ULL;
  }
}

void RunDigest::Fold(std::string_view text) {
  for (char c : text) {
    state_ ^= static_cast<unsigned char>(c);
    state_ *= 0x100000001b3ULL;
  }
  // The length closes the text, so that "ab" then "c" folds differently from "a" then "bc".
  Fold(text.size());
}

}  // namespace sw::replay
