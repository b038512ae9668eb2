#include "game/app.h"

#include <memory>
#include <utility>

#include "game/app_config.h"
#include "game/frame_driver.h"
#include "game/run_session.h"

namespace sw::game {

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  AppConfig config;
  if (auto status = ReadAppConfig(argc, argv, config)) return *status;
  RunSession session(std::move(config));
  if (auto status = session.Start(hooks)) return *status;
  const std::unique_ptr<FrameDriver> driver = MakeFrameDriver(session);
  RunFrames(session, *driver);
  return session.Finish();
}

}  // namespace sw::game
