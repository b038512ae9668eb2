#pragma once
// CheatCodes: watches the keyboard for two typed words, one that erases the saved data and one
// that completes all progress; both then reload the scene. Keys are matched by key, not by the
// character they type, so Shift and Caps Lock do not matter.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class ProgresisonManager;

class CheatCodes : public ComponentT<CheatCodes> {
 public:
  /// One watched word and how far it has been typed.
  class Cheat {
   public:
    /// Letters typed in a row so far.
    int Index = 0;
    /// The word, in lower case.
    std::vector<char> Code;
    /// What the word does once typed.
    Event<> _onComplete;

    Cheat(std::function<void()> onComplete, std::vector<char> codes);

    char Current() const { return Code[static_cast<size_t>(Index)]; }
    /// The expected character, which is also the name of its key ("a" to "z").
    std::string StrCurrent() const { return std::string(1, Current()); }
    /// One frame of matching: the expected key went down, or the run starts over.
    void Check();
  };

  Ref<PlayerStats> _pStats;
  Ref<ProgresisonManager> _pManager;
  std::vector<Cheat> _cheats;

  /// Watches `code` (any letter case) and runs `onComplete` each time it is typed.
  void CreateCheat(std::function<void()> onComplete, const std::string& code);
  /// Deletes the store file and, once it is gone, reloads the scene.
  void EraseData();
  /// Every staff and hat unlocked and every upgrade at its highest level, then a reload.
  void CompleteProgress();

  void Start() override;
  void Update() override;

 private:
  void ReloadScene();
};

}  // namespace sw
