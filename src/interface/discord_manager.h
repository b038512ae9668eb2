#pragma once
// DiscordManager: the community link's settings, kept with the scene; nothing reads them yet.
#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace Core::Management {

class DiscordManager : public sw::ComponentT<DiscordManager> {
 public:
  int64_t _clientId = 0;
  std::string _description;
};

}  // namespace Core::Management
