#pragma once
// PlayerData: where a player connects from, for boards by country.
#include <string>

namespace Scoreboards {

struct PlayerData {
  std::string Ip;
  std::string Country;
  std::string City;

  PlayerData() = default;
  PlayerData(std::string ip, std::string country, std::string city)
      : Ip(std::move(ip)), Country(std::move(country)), City(std::move(city)) {}
};

}  // namespace Scoreboards
