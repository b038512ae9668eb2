#pragma once
// AccessLink: a link control that opens the address set in the scene.
#include <string>

#include "platform/core/component.h"

namespace Core {

class AccessLink : public sw::ComponentT<AccessLink> {
 public:
  std::string url_to_go;
  /// Opens url_to_go in the system's browser (http and https only).
  void EnterLink();
};

}  // namespace Core
