// The exit control, links and the navigation operations.
#include <gtest/gtest.h>

#include "interface/access_link.h"
#include "interface/exit_game.h"
#include "interface/game_extensions.h"
#include "interface/open_url.h"
#include "interface_fixture.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text_input.h"
#include "platform/ui/url_opener.h"

namespace sw::test {
namespace {

TEST_F(InterfaceTest, JPressesTheExitButtonWhileItIsActiveButNotWhileTyping) {
  Load(false);
  auto* b = Make<ui::Button>("Exit", {100, 100, 200, 60});
  // ExitGame sits on the button's own object, and the counter listens to that button's onClick, so
  // a hit means the key press went through the button.
  auto* exit = b->gameObject()->AddComponent<Core::ExitGame>();
  Counter n;
  b->onClick.Add(&n, &Counter::Hit);
  Key("j");
  EXPECT_EQ(n.hits, 1);
  ui::TextInput::SetHook([](bool) {});
  ui::TextInput::Start();  // the player is typing a name
  Key("j");
  // Typing has to end before the next part, so that the last key press is stopped by
  // SetEnabled(false) alone.
  ui::TextInput::Stop();
  ui::TextInput::SetHook(nullptr);
  EXPECT_EQ(n.hits, 1);
  exit->SetEnabled(false);
  Key("j");
  EXPECT_EQ(n.hits, 1);

  std::vector<std::string> lines;
  // The sink writes to a local vector by reference, so it must be removed before the test returns.
  // Each message is copied into a string because the view may not outlive the call.
  int sink = Log::AddSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  // Called directly, this still works while the component is disabled, and the quit request is
  // visible without running another frame.
  exit->QuitGame();
  Log::RemoveSink(sink);
  EXPECT_EQ(lines, std::vector<std::string>{"Hello World"});
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(InterfaceTest, LinksOpenOnlyWebAddresses) {
  Load(false);
  std::vector<std::string> opened;
  // The hook records each address in a local vector, so it is cleared before that vector goes
  // away.
  ui::UrlOpener::SetHook([&](const std::string& u) {
    opened.push_back(u);
    return 0;
  });
  GameObject* g = scene().CreateObject("Links");
  auto* link = g->AddComponent<Core::AccessLink>();
  auto* open = g->AddComponent<Core::OpenURL>();
  link->url_to_go = "https://example.com/community";
  link->EnterLink();
  link->url_to_go = "file:///home/player/.ssh/id_rsa";
  link->EnterLink();
  open->Open_url("http://example.com/page");
  open->Open_url("cmd.exe");
  ui::UrlOpener::SetHook(nullptr);
  // Four addresses were tried; comparing the whole list shows that the file: address and the bare
  // command never reached the hook, and that the other two arrived in call order.
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://example.com/community", "http://example.com/page"}));
}

TEST_F(InterfaceTest, NavigationOperationsSetNeighboursAndKeepModeAndWrap) {
  Load(false);
  auto* w = Make<ui::Button>("W", {0, 0, 10, 10});
  auto* a = Make<ui::Button>("A", {0, 20, 10, 10});
  auto* b = Make<ui::Button>("B", {0, 40, 10, 10});
  w->navigation.mode = ui::Navigation::Mode::Explicit;
  w->navigation.wrapAround = true;
  // This call sets all four directions. The next two replace only up (now b) and right (now none),
  // so down stays b and left stays a.
  Core::GameExtensions::SetNavigation(w, a, b, a, b);
  Core::GameExtensions::SetNavigationUp(w, b);
  Core::GameExtensions::SetNavigationRight(w, nullptr);  // none clears that direction
  EXPECT_EQ(w->navigation.selectOnUp.get(), b);
  EXPECT_EQ(w->navigation.selectOnDown.get(), b);
  EXPECT_EQ(w->navigation.selectOnLeft.get(), a);
  EXPECT_EQ(w->navigation.selectOnRight.get(), nullptr);
  EXPECT_EQ(w->navigation.mode, ui::Navigation::Mode::Explicit);
  EXPECT_TRUE(w->navigation.wrapAround);
  Core::GameExtensions::SetNavigationDown(nullptr, a);  // no widget: nothing to do, no crash
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

TEST_F(InterfaceTest, InputManagerSwitchesTheMainCanvasPointerHits) {
  Load(false);
  GameObject* main_canvas = scene().CreateObject("Main canvas", canvas);
  main_canvas->SetTag("MainCanvas");
  auto* group = main_canvas->AddComponent<ui::CanvasGroup>();
  // The manager reaches the group only through this callable: false turns blocksRaycasts off for
  // the gamepad, true turns it back on.
  input->_mainCanvas = ui::PointerHitsSwitch(group);
  auto* b = Make<ui::Button>("Play", {100, 100, 200, 60}, main_canvas);
  Counter n;
  b->onClick.Add(&n, &Counter::Hit);

  Devices::ConnectGamepad(2);
  Pad(GamepadButton::South);
  EXPECT_FALSE(group->blocksRaycasts);
  // The button is a child of the group, so pointer hits must be back on before the press lands or
  // the click would not count.
  Click({150, 130});  // the mouse moved past 3 pixels: keyboard and mouse again, then the click
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(n.hits, 1);
  // The switch outlives its group harmlessly.
  scene().Destroy(main_canvas);
  Frame();
  // Going back to the gamepad calls the stored switch again, this time with its group destroyed.
  Pad(GamepadButton::South);
  EXPECT_TRUE(InputManager::IsGamepad());
}

}  // namespace
}  // namespace sw::test
