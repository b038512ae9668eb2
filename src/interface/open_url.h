#pragma once
// OpenURL: opens a web address in the system's browser (http and https only).
#include <string>

#include "platform/core/component.h"

namespace Core {

class OpenURL : public sw::ComponentT<OpenURL> {
 public:
  /// Opens `u`; other schemes are refused with a warning.
  void Open_url(const std::string& u);
};

}  // namespace Core
