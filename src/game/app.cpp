#include "game/app.h"

#include <cstdio>

namespace sw::game {

int RunApp(int, char**) {
  std::puts("spellwave");
  return 0;
}

}  // namespace sw::game
