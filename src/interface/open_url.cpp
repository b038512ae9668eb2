/*
 * Passes the address on unchanged to the platform's URL opener.
 */
#include "interface/open_url.h"

#include "platform/ui/url_opener.h"

namespace Core {

void OpenURL::Open_url(const std::string& u) {
  sw::ui::UrlOpener::Open(u);
}

}  // namespace Core
