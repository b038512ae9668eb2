// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "gameplay/player_stats.h"

namespace sw {

// These are ordinary non-inline definitions, so linking this file together with another that
// defines the same members gives duplicate-symbol errors. The parameters are unnamed because no
// body reads them.
void PlayerStats::TakeDamage(float) {}
void PlayerStats::KillSelf() {}
void PlayerStats::SetMaxHP(int) {}
void PlayerStats::SetFragmentation(int) {}
void PlayerStats::SetAtkSpeed(float) {}
void PlayerStats::SetDamage(float) {}
void PlayerStats::BreakShield(float) {}
void PlayerStats::CheckHP() {}
void PlayerStats::SelectStaffWithIndex(int) {}
void PlayerStats::SelectHatWithIndex(int) {}
void PlayerStats::SelectStaff(int) {}
void PlayerStats::SelectHat(int) {}
void PlayerStats::ReselectStaff() {}
void PlayerStats::ReselectHat() {}
// The bool members need an explicit return, since running off the end of one is undefined
// behaviour. The answer is false even after SelectStaff, which stores nothing here.
bool PlayerStats::HasSelectedStaff() const {
  return false;
}
bool PlayerStats::HasSelectedHat() const {
  return false;
}
void PlayerStats::UnlockSelectedStaff() {}
void PlayerStats::UnlockSelectedHat() {}
// UnlockSelectedStaff keeps nothing either, so this never turns true.
bool PlayerStats::AllStaffsUnlocked() const {
  return false;
}
bool PlayerStats::AllHatsUnlocked() const {
  return false;
}
void PlayerStats::EnableAllStafs() {}
void PlayerStats::EnableAllHats() {}
void PlayerStats::StaffAndHatStartUp() {}
void PlayerStats::Start() {}
void PlayerStats::Update() {}
void PlayerStats::FixedUpdate() {}

}  // namespace sw
