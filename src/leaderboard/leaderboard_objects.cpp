/*
 * Assembles the leaderboard's objects in code: a controller with its request templates, and a list
 * panel whose parts are handed to UI_DemoLeaderboard. Row lays out both the fixed heading row and
 * the template for entries, so their columns line up. The panel's parts are placed by arithmetic
 * from its width, its height and listLeft, and the panel is left inactive for the caller to show.
 * The two build functions do not depend on each other.
 */
#include "leaderboard/leaderboard_objects.h"

#include "interface/better_button.h"
#include "interface/localize_text.h"
#include "interface/window.h"
#include "leaderboard/lb_change_username.h"
#include "leaderboard/lb_controller.h"
#include "leaderboard/lb_get_all_scores.h"
#include "leaderboard/lb_store_score.h"
#include "leaderboard/leader_board_entry_size_fitter.h"
#include "leaderboard/ui_demo_leaderboard_entry.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widget_factory.h"

namespace sw {
namespace {

// The panel's look, in canvas units of the 1920 x 1080 reference.
constexpr float kRowHeight = 48;
constexpr float kRowSpacing = 6;
constexpr float kListMargin = 20;
constexpr Color kPanelColor{0.035f, 0.03f, 0.1f, 0.78f};
constexpr Color kRowColor{0.16f, 0.13f, 0.33f, 0.88f};
constexpr Color kRowEdge{0.59f, 0.51f, 0.86f, 1};
constexpr Color kGold{1, 0.82f, 0.28f, 1};
constexpr Color kMagic{0.62f, 0.9f, 1, 1};
constexpr Color kHeadColor{0.72f, 0.66f, 0.92f, 1};

// The text is looked up here once as well as left to the LocalizeText component, so the label has
// its words as soon as it is returned.
ui::Text* Localized(Scene& s, GameObject* parent, const std::string& name, const char* table,
                    const std::string& entry, float size, Rect box) {
  ui::Text* t = ui::CreateLabel(s, parent, name, "", size, &box);
  auto* loc = t->gameObject()->AddComponent<Core::LocalizeText>();
  loc->_localString = LocalizedString(table, entry);
  t->text = loc->_localString.GetLocalizedString();
  return t;
}

// A column of a row, tied to the row's left edge and vertical middle: its x is its left edge.
ui::Text* Column(GameObject* row, const char* name, float x, float w, ui::TextAnchor align) {
  GameObject* g = row->CreateChild(name);
  auto* rt = g->AddComponent<ui::RectTransform>();
  // Both anchors are the same point, so sizeDelta below is the column's actual size and not an
  // addition to a stretched one.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0.5f};
  rt->anchoredPosition = {x, 0};
  rt->sizeDelta = {w, kRowHeight};
  auto* t = g->AddComponent<ui::Text>();
  t->fontSize = 30;
  t->alignment = align;
  t->wrap = false;
  return t;
}

// The parts of a row of the list, laid out for the reference width less `left`, the room the
// list keeps at its left.
UIDemoLeaderboardEntry* Row(GameObject* g, float left) {
  // With `left` 0 the row is 1920 - 40 = 1880 wide: rank takes 470, name 940 and score 470. Rank
  // and name are shifted by the inset but score is not, so score starts at 1410 and ends exactly
  // at the row's right edge.
  const float w = ui::Canvas::kReferenceSize.x - 2 * kListMargin - left;
  g->AddComponent<ui::RectTransform>()->SetRect(0, 0, w, kRowHeight);
  auto* entry = g->AddComponent<UIDemoLeaderboardEntry>();
  g->AddComponent<LeaderBoardEntrySizeFitter>();
  const float inset = UIDemoLeaderboardEntry::kColumnInset;
  entry->rankText = Column(g, "Rank", inset, 0.25f * w, ui::TextAnchor::MiddleCenter);
  entry->playernameText =
      Column(g, "Name", inset + 0.25f * w, 0.5f * w, ui::TextAnchor::MiddleLeft);
  entry->scoreText = Column(g, "Score", 0.75f * w, 0.25f * w, ui::TextAnchor::MiddleCenter);
  return entry;
}

GameObject* RowTemplate(Scene& s, float left) {
  GameObject* t = s.CreateTemplate("LeaderboardRow");
  // Marks rows copied from this template as entries; HeadRow builds its row without the tag.
  t->SetTag(kLeaderBoardRowTag);
  UIDemoLeaderboardEntry* entry = Row(t, left);
  auto* plate = t->AddComponent<ui::Image>();
  plate->color = kRowColor;
  plate->raycastTarget = false;
  // A thin bright edge on the left, like the cards' frames.
  GameObject* edge = t->CreateChild("Edge");
  edge->AddComponent<ui::RectTransform>()->SetRect(0, 0, 6, kRowHeight);
  edge->AddComponent<ui::Image>()->color = kRowEdge;
  entry->rankText->color = kGold;
  entry->rankText->bold = true;
  entry->scoreText->color = kMagic;
  return t;
}

// The column heads: a row of the list that is not an entry, so reloads keep it.
void HeadRow(Scene& s, GameObject* list, float left) {
  GameObject* head = s.CreateObject("Heads", list);
  UIDemoLeaderboardEntry* entry = Row(head, left);
  const std::pair<ui::Text*, const char*> heads[] = {{entry->rankText.get(), "rank"},
                                                     {entry->playernameText.get(), "player"},
                                                     {entry->scoreText.get(), "points"}};
  for (auto [text, key] : heads) {
    auto* loc = text->gameObject()->AddComponent<Core::LocalizeText>();
    // `key` is a char pointer, so it is turned into a string to compare the text and not the
    // address. Only "points" comes from the "Leaderboard" table; "rank" and "player" are in "UI".
    loc->_localString = LocalizedString(key == std::string("points") ? "Leaderboard" : "UI", key);
    text->color = kHeadColor;
    text->fontSize = 26;
    text->bold = true;
  }
}

}  // namespace

LB_Controller* BuildLeaderboardController(Scene& s, const LeaderboardSettings& settings) {
  // Outside a scene's building the controller wakes at once: its parts must be there first.
  const bool wake_later = !s.building();
  GameObject* g = s.CreateObject("LeaderboardController");
  if (wake_later) g->SetActive(false);
  auto* controller = g->AddComponent<LB_Controller>();
  g->AddComponent<LB_GetAllScores>();
  GameObject* store = s.CreateTemplate("LeaderboardStoreScore");
  store->AddComponent<LB_StoreScore>();
  GameObject* rename = s.CreateTemplate("LeaderboardChangeUsername");
  rename->AddComponent<LB_ChangeUsername>();
  controller->leaderboardStoreScore = store;
  controller->changeUsername = rename;
  controller->API_KEY = settings.api_key;
  controller->boardID = settings.board_id;
  // Templates, key and board are all set by now. During a scene's building the object was never
  // switched off, so there is nothing to switch on.
  if (wake_later) g->SetActive(true);
  return controller;
}

LeaderboardPanel BuildLeaderboardPanel(Scene& s, GameObject* parent,
                                       const LeaderboardPanelSetup& setup) {
  LeaderboardPanel out;
  GameObject* panel = s.CreateObject("LeaderboardPanel", parent);
  auto* prt = panel->AddComponent<ui::RectTransform>();
  if (setup.box)
    prt->SetRect(setup.box->x, setup.box->y, setup.box->w, setup.box->h);
  else
    prt->Stretch();
  panel->AddComponent<ui::Image>()->color = kPanelColor;
  // Hidden before the window and the view are added further down, so that neither wakes while its
  // fields are still unset.
  panel->SetActive(false);
  out.panel = panel;
  // Without a box the panel stretches over its parent, yet its parts are still placed for the 1920
  // x 1080 reference; they do not follow a parent of another size.
  const float width = setup.box ? setup.box->w : ui::Canvas::kReferenceSize.x;
  const float height = setup.box ? setup.box->h : ui::Canvas::kReferenceSize.y;
  const float left = setup.listLeft, column = width - setup.listLeft;

  ui::Text* title =
      Localized(s, panel, "Title", "Leaderboard", "title", 60, {left, 28, column, 84});
  title->bold = true;
  title->font = "serif";
  title->outline = true;
  title->color = kGold;

  // The list scrolls inside its viewport when the board is longer than the screen.
  const float list_top = 128, list_bottom = height - 196;
  // At a height of 1080 the viewport runs from 128 to 884, the rank line from 904 to 968 and the
  // back button from 976 to 1056. A change to one of these offsets has to leave room for the
  // others.
  GameObject* viewport =
      ui::CreateRect(s, panel, "Viewport", {0, list_top, width, list_bottom - list_top});
  viewport->AddComponent<ui::RectMask2D>();
  auto* scroll = viewport->AddComponent<ui::ScrollRect>();
  GameObject* list = ui::CreateRect(s, viewport, "List", {0, 0, width, list_bottom - list_top});
  auto* group = list->AddComponent<ui::VerticalLayoutGroup>();
  // The viewport spans the full width, so the room at the left is made by padding. At width 1920
  // and `left` 500 this leaves 1920 - 520 - 20 = 1380, the same width Row computes; the two must
  // stay in step.
  group->padding = {left + kListMargin, kListMargin, 8, 8};
  group->spacing = kRowSpacing;
  scroll->content = list->GetComponent<ui::RectTransform>();
  HeadRow(s, list, left);

  // The notice itself starts at `left`, so its lines begin at x 0. They use smaller type when
  // listLeft narrows the column.
  GameObject* notice = ui::CreateRect(s, panel, "NotSetUp", {left, list_top + 160, column, 240});
  Localized(s, notice, "Message", "Leaderboard", setup.notSetUpEntry, left > 0 ? 40 : 48,
            {0, 0, column, 90})
      ->outline = true;
  Localized(s, notice, "Hint", "Leaderboard", setup.notSetUpHintEntry, left > 0 ? 28 : 30,
            {0, 100, column, 60})
      ->color = kHeadColor;

  // The view writes the rank line itself, in the language of the moment.
  Rect rank_box{left, list_bottom + 20, column, 64};
  ui::Text* rank = ui::CreateLabel(s, panel, "RankLine", "", 40, &rank_box);
  rank->color = kGold;
  rank->bold = true;
  rank->outline = true;

  ui::WidgetLook look;
  look.widget = Color::White();  // the sprite's own colours
  look.widgetSprite = "ui_button";
  look.fontSize = 34;
  // Centred in the whole panel, not in the column beside listLeft: at width 1920 it spans 780 to
  // 1140.
  auto* back = ui::CreateButton<Core::BetterButton>(
      s, panel, "Back", {width / 2 - 180, height - 104, 360, 80}, "", look);
  // The caption is found by its child name, so this depends on CreateButton calling it "Label".
  auto* back_label = back->gameObject()->transform().Find("Label")->gameObject();
  back_label->AddComponent<Core::LocalizeText>()->_localString = LocalizedString("UI", "back");
  auto* window = panel->AddComponent<Core::Window>();
  window->closeBtn = back;

  auto* view = panel->AddComponent<UI_DemoLeaderboard>();
  view->mainPanel = setup.mainPanel;
  view->leaderBoardPanel = panel;
  view->layoutGroup = group;
  view->rowTemplate = RowTemplate(s, left);
  view->rankText = rank;
  view->rankUserName = setup.rankUserName;
  view->notSetUpNotice = notice;
  back->onClick.Add(view, &UI_DemoLeaderboard::BackbutttonTouched);
  out.view = view;
  out.backButton = back;
  return out;
}

}  // namespace sw
