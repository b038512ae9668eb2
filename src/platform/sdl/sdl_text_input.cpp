#include <SDL.h>

#include "platform/sdl/sdl_system.h"

namespace sw {

void SdlTextInput(bool on) {
  // Without a video subsystem (headless) there is no text input to switch.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace sw
