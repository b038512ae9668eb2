/*
 * Connects SDL's folders, text input and browser to the engine layer through hooks and setters.
 */
#include "platform/sdl/sdl_system.h"

#include <SDL.h>

#include "platform/files/files.h"
#include "platform/ui/text_input.h"
#include "platform/ui/url_opener.h"

namespace sw {

void UseSdlFolders() {
  files::fs::path data, program;
  if (char* pref = SDL_GetPrefPath("", "spellwave")) {
    data = pref;
    SDL_free(pref);
  }
  if (char* base = SDL_GetBasePath()) {
    program = base;
    SDL_free(base);
  }
  // A path SDL could not give is passed on empty.
  files::SetSystemFolders(data, program);
}

void UseSdlSystem() {
  UseSdlFolders();
  ui::TextInput::SetHook(SdlTextInput);
  ui::UrlOpener::SetHook(SdlOpenUrl);
}

}  // namespace sw
