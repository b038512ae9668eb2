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
#ifdef __EMSCRIPTEN__
  // The page calls back once per animation frame, and outlives this call: the session and its
  // driver live as long as the page.
  static std::unique_ptr<RunSession> page_session;
  static std::unique_ptr<FrameDriver> page_driver;
  page_session = std::make_unique<RunSession>(std::move(config));
  if (auto status = page_session->Start(hooks)) return *status;
  page_driver = MakeFrameDriver(*page_session);
  RunOnAnimationFrames(*page_session, *page_driver);
#else
  RunSession session(std::move(config));
  if (auto status = session.Start(hooks)) return *status;
  const std::unique_ptr<FrameDriver> driver = MakeFrameDriver(session);
  RunFrames(session, *driver);
  return session.Finish();
#endif
}

}  // namespace sw::game
