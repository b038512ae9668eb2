#include "platform/sdl/sdl_system.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/files/files.h"
#include "platform/ui/text_input.h"
#include "platform/ui/url_opener.h"

namespace sw {

void UseSdlFolders() {
  // The XDG rules: an empty or relative XDG_DATA_HOME is not a folder to use, and ~/.local/share
  // stands in. SDL would take it as it is (an empty one puts the data in /spellwave). Gone from
  // the environment, it stays gone for the programs this one starts.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/')
    ::unsetenv("XDG_DATA_HOME");
  files::fs::path data, program;
  if (char* pref = SDL_GetPrefPath("", "spellwave")) {
    data = pref;
    SDL_free(pref);
  }
  if (char* base = SDL_GetBasePath()) {
    program = base;
    SDL_free(base);
  }
  files::SetSystemFolders(data, program);
}

void UseSdlSystem() {
  UseSdlFolders();
  ui::TextInput::SetHook(SdlTextInput);
  ui::UrlOpener::SetHook(SdlOpenUrl);
}

}  // namespace sw
