#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_system.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A phone's own keyboard types into a field of the page, not into the game's window: the page
// hands what it types over here, as the events a keyboard would have made.
extern "C" {

EMSCRIPTEN_KEEPALIVE void spellwave_typed(const char* text) {
  if (!text || !*text || !SDL_IsTextInputActive()) return;
  SDL_Event e{};
  e.text.type = SDL_TEXTINPUT;
  e.text.timestamp = SDL_GetTicks();
  // The event holds a few bytes; longer text (a pasted word) goes in pieces, whole characters
  // each.
  const size_t room = sizeof e.text.text - 1;
  while (*text) {
    size_t n = std::min(std::strlen(text), room);
    while (n > 0 && n < std::strlen(text) && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
      --n;
    if (n == 0) break;
    std::memset(e.text.text, 0, sizeof e.text.text);
    std::memcpy(e.text.text, text, n);
    SDL_PushEvent(&e);
    text += n;
  }
}

// The phone keyboard's backspace, which types nothing and sends no key the game's window sees.
EMSCRIPTEN_KEEPALIVE void spellwave_backspace() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.key.type = type;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    e.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&e);
  }
}
}
#endif

namespace sw {

void SdlTextInput(bool on) {
  // Without a video subsystem (headless) there is no text input to switch.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
#ifdef __EMSCRIPTEN__
  // The page opens the phone's keyboard on the next tap (a browser opens it only for one).
  EM_ASM({ if (Module['spellwaveTextInput']) Module['spellwaveTextInput'](!!$0); }, on);
#endif
}

}  // namespace sw
