#pragma once
// Score: one entry of an online board (an id, the points, the player and where they play from).
#include <cstdint>
#include <string>

namespace Scoreboards {

struct Score {
  std::int32_t Id = 0;
  std::int32_t Points = 0;
  std::string Username;
  std::string Country;
  std::string City;

  Score() = default;
  Score(std::int32_t id, std::int32_t score, std::string username, std::string country,
        std::string city)
      : Id(id),
        Points(score),
        Username(std::move(username)),
        Country(std::move(country)),
        City(std::move(city)) {}
};

}  // namespace Scoreboards
