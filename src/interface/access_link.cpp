/*
 * Passes the address in url_to_go to UrlOpener when the link is used.
 */
#include "interface/access_link.h"

#include "platform/ui/url_opener.h"

namespace Core {

void AccessLink::EnterLink() {
  sw::ui::UrlOpener::Open(url_to_go);
}

}  // namespace Core
