#pragma once
// ScoreboardConfigurationSo: the addresses an online board would use, set as game data.
#include <string>

namespace Scoreboards {

struct ScoreboardConfigurationSo {
  std::string GetScoresUrl;
  std::string RegisterScoreUrl;
  std::string IpProviderUrl;
  std::string DataProviderUrl;
};

}  // namespace Scoreboards
