/*
 * Lists the user's locales in SDL's order, joining language and country with a hyphen; the array
 * ends at a null language.
 */
#include <SDL.h>

#include "platform/sdl/sdl_system.h"

namespace sw {

std::vector<std::string> SdlPreferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (SDL_Locale* l = locales; l->language; ++l) {
    std::string code = l->language;
    if (l->country) code += std::string("-") + l->country;
    out.push_back(code);
  }
  SDL_free(locales);
  return out;
}

}  // namespace sw
