// The start screen: the title, the soul orb count, the staff and hat selection (arrows, icon,
// name, description, and a buy button with the price and a lock for a locked item), the start
// control tagged "StartGame", and the buttons of the other screens (upgrades, options,
// encyclopedia, leaderboard), which those screens' builders wire.
//
// Every control is reachable with arrows or the d-pad from the start control, which holds the
// selection when the screen opens; Enter or the south button presses it; mouse and touch press
// it directly.
#include "game/daily_run.h"
#include "game/item_buy_button.h"
#include "game/menu_builders.h"
#include "game/sample_scene.h"
#include "game/scene_builders.h"
#include "game/screen_parts.h"
#include "game/start_control.h"
#include "game/start_navigation.h"
#include "game/stats_panel.h"
#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "interface/better_button.h"
#include "platform/audio/sound_bank.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"

namespace sw::game {
namespace {

constexpr Color kCard{1, 1, 1, 0.94f};
constexpr Color kTitle{1, 0.86f, 0.42f, 1};

// What Column hands back to BuildStartScreen: the icon, texts and buy button go to PlayerStats,
// and the arrows and buy button to StartNavigation.
struct Selection {
  ui::Button* previous = nullptr;
  ui::Button* next = nullptr;
  ui::Image* icon = nullptr;
  ui::Text* name = nullptr;
  ui::Text* description = nullptr;
  GameObject* buy_button = nullptr;
  ui::Text* price = nullptr;
};

// The arrow picture is a child covering the middle of the button: a 90 by 130 box gives a 54 by 52
// picture at 18, 39. One sprite serves both directions, turned by the angle.
ui::Button* Arrow(Scene& s, GameObject* parent, const std::string& name, Rect box, float angle,
                  const ui::WidgetLook& look, Ref<PlayerStats> stats, bool staff, int step) {
  auto* button = ui::CreateButton<Core::BetterButton>(s, parent, name, box, "", look);
  ui::Image* arrow = ui::CreatePanel(s, button->gameObject(), "Arrow",
                                     {box.w * 0.2f, box.h * 0.3f, box.w * 0.6f, box.h * 0.4f},
                                     Color::White(), "ui_arrow");
  arrow->angle = angle;
  arrow->raycastTarget = false;
  // The callback captures the reference and resolves it at each click, so a click without a stats
  // object does nothing. The step is -1 for previous and 1 for next.
  button->onClick.AddCallback(
      [stats, staff, step] {
        if (PlayerStats* p = stats.get()) staff ? p->SelectStaff(step) : p->SelectHat(step);
      },
      button);
  return button;
}

// One column of the selection: the heading, the arrows around the icon, the name, the
// description and the buy button.
Selection Column(SceneContext& ctx, GameObject* screen, const std::string& name, Rect box,
                 const char* heading, bool staff) {
  Scene& s = ctx.scene;
  const ui::WidgetLook& look = ctx.look;
  Selection out;
  ui::Image* card = ui::CreatePanel(s, screen, name, box, kCard, "ui_panel");
  GameObject* c = card->gameObject();
  ui::Text* title = Label(s, c, "Heading", "", 34, {0, 18, box.w, 44});
  Localize(title, "Game", heading);
  title->color = {0.75f, 0.85f, 1, 1};
  Ref<PlayerStats> stats = ctx.player_stats;
  out.previous = Arrow(s, c, "Previous", {24, 130, 90, 130}, 90, look, stats, staff, -1);
  // Mirrors the left arrow: 114 is the arrow's width of 90 plus the same margin of 24, so in a 580
  // wide card it starts at 466.
  out.next = Arrow(s, c, "Next", {box.w - 114, 130, 90, 130}, -90, look, stats, staff, 1);
  // Centred by taking half of its 210 width from the middle: x is 185 in a 580 wide card.
  out.icon = ui::CreatePanel(s, c, "Icon", {box.w / 2 - 105, 90, 210, 210}, Color::White());
  out.icon->raycastTarget = false;
  out.name = Label(s, c, "Name", "", 40, {20, 312, box.w - 40, 52});
  out.name->bold = true;
  out.name->color = kTitle;
  // This one uses CreateLabel directly because Label turns wrapping off, and a description can
  // need several lines.
  Rect desc_box{36, 366, box.w - 72, 92};
  out.description = ui::CreateLabel(s, c, "Description", "", 26, &desc_box);
  out.description->color = {0.88f, 0.9f, 1, 1};

  // Shown only for a locked item: the lock, the price in soul orbs, and a lock on the icon.
  auto* buy =
      ui::CreateButton<Core::BetterButton>(s, c, "Buy", {box.w / 2 - 160, 466, 320, 70}, "", look);
  // The lock, price, soul picture and icon badge are all children of this button, so hiding the
  // button for an owned item hides them together.
  GameObject* b = buy->gameObject();
  ui::Image* lock = ui::CreatePanel(s, b, "Lock", {14, 11, 48, 48}, Color::White(), "icon_lock");
  lock->raycastTarget = false;
  out.price = Label(s, b, "Price", "0", 34, {66, 0, 180, 70});
  out.price->bold = true;
  ui::Image* soul = ui::CreatePanel(s, b, "Soul", {252, 11, 48, 48}, Color::White(), "icon_soul");
  soul->raycastTarget = false;
  // The icon's lock sits on the item itself, up and to the right of the button.
  ui::Image* badge =
      ui::CreatePanel(s, b, "IconLock", {205, -270, 72, 72}, Color::White(), "icon_lock");
  // The button starts at 130, 466 in a 580 wide card, so the badge lands at 335, 196, across the
  // right edge of the icon, which ends at 395. It lies outside the button's box and must not catch
  // the pointer there.
  badge->raycastTarget = false;
  auto* purchase = b->AddComponent<ItemBuyButton>();
  purchase->kind = staff ? ItemBuyButton::Kind::Staff : ItemBuyButton::Kind::Hat;
  purchase->player_stats = ctx.player_stats;
  purchase->audio_source = ctx.sfx;
  purchase->buy_audio = SoundBank::Get("BuyCardSfx");
  out.buy_button = b;
  return out;
}

// The label starts at "0" and is handed to the progression manager as its soul_counter, so the
// manager must already be in the context.
void SoulCount(SceneContext& ctx, GameObject* screen) {
  Scene& s = ctx.scene;
  ui::Image* frame = ui::CreatePanel(s, screen, "SoulOrbs", {1546, 40, 340, 74}, kCard, "ui_panel");
  ui::Image* icon = ui::CreatePanel(s, frame->gameObject(), "Icon", {14, 11, 52, 52},
                                    Color::White(), "icon_soul");
  icon->raycastTarget = false;
  ui::Text* count = Label(s, frame->gameObject(), "Count", "0", 36, {76, 0, 250, 74});
  count->bold = true;
  count->alignment = ui::TextAnchor::MiddleLeft;
  ctx.progression_manager->soul_counter = count;
}

// A store written with another password is left as it is (SaveManager::HoldStoreOfOtherPassword):
// the player sees here that this session saves nothing.
void HeldStoreNotice(Scene& s, GameObject* screen) {
  if (Core::Management::SaveManager::HeldStore().empty()) return;
  ui::Text* notice = Label(s, screen, "StoreNotice", "", 30, {0, 188, 1920, 40});
  Localize(notice, "Game", "store_held");
  notice->color = {1, 0.6f, 0.5f, 1};
}

}  // namespace

void BuildStartScreen(SceneContext& ctx) {
  Scene& s = ctx.scene;
  const ui::WidgetLook& look = ctx.look;
  GameObject* screen = ctx.start_screen =
      ScreenRoot(s, ctx.main_canvas, "StartScreen", {0.02f, 0.02f, 0.08f, 0.62f});

  ui::Text* title = Label(s, screen, "Title", "", 120, {0, 40, 1920, 150});
  Localize(title, "Game", "title");
  title->font = "serif-bold";
  title->color = kTitle;
  SoulCount(ctx, screen);
  HeldStoreNotice(s, screen);

  Selection staff = Column(ctx, screen, "StaffSelection", {330, 230, 580, 560}, "staff", true);
  Selection hat = Column(ctx, screen, "HatSelection", {1010, 230, 580, 560}, "hat", false);
  PlayerStats* stats = ctx.player_stats;
  stats->staff_ui_graphic = staff.icon;
  stats->staff_name = staff.name;
  stats->staff_description = staff.description;
  stats->buy_staff_button = staff.buy_button;
  stats->buy_staff_text = staff.price;
  stats->hat_ui_graphic = hat.icon;
  stats->hat_name = hat.name;
  stats->hat_description = hat.description;
  stats->buy_hat_button = hat.buy_button;
  stats->buy_hat_text = hat.price;

  ui::WidgetLook big = look;
  big.fontSize = 54;
  big.widget = {1, 0.95f, 1, 1};
  auto* play = MenuButton(s, screen, "Play", {760, 818, 400, 104}, "UI", "play", big);
  GameObject* start = ctx.start_button = play->gameObject();
  start->SetTag("StartGame");
  auto* control = start->AddComponent<StartControl>();
  control->start_screen = screen;
  control->wave_manager = ctx.wave_manager;
  control->first_wave = GetSampleSceneSettings().first_wave;
  control->build = GetSampleSceneSettings().build;
  control->build_seed = GetSampleSceneSettings().build_seed;
  ui::Selectable* daily = BuildDailyRunChoice(ctx, screen, control);
  auto* how_to_play =
      MenuButton(s, screen, "HowToPlay", {390, 828, 330, 84}, "UI", "how_to_play", look);

  auto* nav = screen->AddComponent<StartNavigation>();
  nav->arrows = {staff.previous, staff.next, hat.previous, hat.next};
  nav->buy_staff = staff.buy_button->GetComponent<ui::Selectable>();
  nav->buy_hat = hat.buy_button->GetComponent<ui::Selectable>();
  nav->start = play;
  nav->beside_start = daily;
  nav->left_of_start = how_to_play;
  const char* entries[] = {"upgrades", "options", "encyclopedia", "leaderboard"};
  GameObject** buttons[] = {&ctx.upgrades_button, &ctx.options_button, &ctx.encyclopedia_button,
                            &ctx.leaderboard_button};
  for (int i = 0; i < 4; ++i) {
    Rect box{168.75f + 322.5f * static_cast<float>(i), 952, 292.5f, 76};
    auto* button = MenuButton(s, screen, entries[i], box, "UI", entries[i], look);
    *buttons[i] = button->gameObject();
    nav->screens.push_back(button);
  }
  auto* history = MenuButton(s, screen, "history", {168.75f + 322.5f * 4, 952, 292.5f, 76}, "Stats",
                             "history_button", look);
  nav->screens.push_back(history);
  BuildHistoryScreen(ctx, history);
  BuildHowToPlayScreen(ctx, how_to_play);

  HideHudBehind(ctx, screen);

  ctx.event_system->firstSelectedGameObject = start;
  screen->AddComponent<SelectOnShow>()->target = start;
}

}  // namespace sw::game
