/*
 * Opens a web address with SDL_OpenURL, which returns 0 on success and -1 on failure.
 */
#include <SDL.h>

#include "platform/ui/url_opener.h"

namespace sw::ui {

int UrlOpener::SystemOpen(const std::string& url) {
  return SDL_OpenURL(url.c_str());
}

}  // namespace sw::ui
