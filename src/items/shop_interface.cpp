/*
 * Builds the shop's screen objects in code: first the templates that are copied later, then the
 * live panel, inventory strip and item popup under the canvas, and separately the encyclopedia
 * window. BuildShopInterface returns the pieces in one struct, and Connect hands the shop manager
 * those it needs. Small helpers place boxes either in fixed units from the parent's top left or as
 * shares of the parent. Texts that never change are bound to string table entries; names and icons
 * of items are left for the components to fill in.
 */
#include "items/shop_interface.h"

#include "interface/better_button.h"
#include "interface/localize_text.h"
#include "items/card.h"
#include "items/card_manager.h"
#include "items/enc_card.h"
#include "items/encyclopedia_manager.h"
#include "items/inventory_layout.h"
#include "items/item_catalogue.h"
#include "items/item_popup.h"
#include "items/item_script.h"
#include "items/reroll_card.h"
#include "items/shop_card_grid.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "platform/audio/sound_bank.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/press_guard.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace sw {
namespace {

// The last number is the opacity: panels are almost solid at 0.94, while the backdrop at 0.6 lets
// the game show through.
constexpr Color kPanel{0.06f, 0.05f, 0.13f, 0.94f};
constexpr Color kBackdrop{0.01f, 0.01f, 0.05f, 0.6f};
// The shop's frame of cards, on a 1920 wide screen; it keeps to the top middle on any other.
constexpr Rect kFrame{110, 36, 1700, 856};
// Inventory cards sit on the floor stones, below the mage's feet, so they never hide play.
constexpr Rect kStripBox{110, 978, 1700, 100};
// With the strip's padding of 5 above and below, a height of 90 fills its 100 units exactly.
constexpr Vec2 kInventoryCard{66, 90};
constexpr Color kTranscendent{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// The card of the panel: 292 x 355, five to a row.
constexpr Vec2 kCardSize{292, 355};

// The box is in the parent's units from its top left and does not scale with the parent;
// RelativeChild is the one that does.
GameObject* Child(Scene& s, GameObject* parent, const char* name, Rect box) {
  GameObject* g = s.CreateObject(name, parent);
  g->AddComponent<ui::RectTransform>()->SetRect(box.x, box.y, box.w, box.h);
  return g;
}

// A child box given as shares of the parent's (so it scales with the parent).
GameObject* RelativeChild(Scene& s, GameObject* parent, const char* name, Vec2 min, Vec2 max) {
  GameObject* g = s.CreateObject(name, parent);
  auto* rt = g->AddComponent<ui::RectTransform>();
  rt->anchorMin = min;
  rt->anchorMax = max;
  // With no size of its own the box is exactly the span between the anchors: 0.05 to 0.95 of a
  // 1920 wide parent runs from 96 to 1824.
  rt->sizeDelta = {0, 0};
  return g;
}

ui::Image* AddImage(GameObject* g, const std::string& sprite, Color color, bool hits) {
  auto* img = g->AddComponent<ui::Image>();
  img->sprite = sprite;
  img->color = color;
  // True for backgrounds that must take the pointer, false for decoration, which would otherwise
  // catch the clicks meant for the widget under it.
  img->raycastTarget = hits;
  return img;
}

// Labels that may wrap go without the dark rim: the dark boxes behind them keep them readable.
ui::Text* AddText(GameObject* g, float size, ui::TextAnchor alignment, bool bold = false) {
  auto* t = g->AddComponent<ui::Text>();
  t->fontSize = size;
  t->alignment = alignment;
  t->bold = bold;
  return t;
}

// A one-line label with the dark rim.
ui::Text* AddLine(GameObject* g, float size, ui::TextAnchor alignment, bool bold = false) {
  ui::Text* t = AddText(g, size, alignment, bold);
  t->wrap = false;
  t->outline = true;
  return t;
}

// A label that shows one entry of a string table in the selected language.
void Localize(GameObject* label, const char* table, const char* entry) {
  // The label is given its table and entry, not a text. Each caller adds the text component first.
  label->AddComponent<Core::LocalizeText>()->_localString = {table, entry};
}

GameObject* BuildCardTemplate(Scene& s) {
  GameObject* card = s.CreateTemplate("ShopCard");
  // The tag does two jobs: ShopCardGrid places only children that carry it, and closing the shop
  // destroys every object that has it.
  card->SetTag("ShopCard");
  card->AddComponent<ui::RectTransform>()->SetRect(0, 0, kCardSize.x, kCardSize.y);
  AddImage(card, "ui_card", Color::White(), true);
  // Added before the script, whose Awake looks for a button on its own object.
  auto* button = card->AddComponent<Core::BetterButton>();
  // Explicit means the card has no neighbours until SetNavigation gives it some.
  button->navigation.mode = ui::Navigation::Mode::Explicit;
  auto* script = card->AddComponent<ItemScript>();

  script->item_rarity_ui = AddImage(RelativeChild(s, card, "Rarity", {0, 0}, {1, 1}),
                                    "ui_card_frame", Color::White(), false);
  // Centred across the card: 82 + 128 + 82 = 292.
  script->item_icon_ui =
      AddImage(Child(s, card, "Icon", {82, 22, 128, 128}), "", Color::White(), false);
  // The name may take two lines: its box ends at 226, just above the description at 230, which
  // ends at 340 of the card's 355.
  script->item_name_ui =
      AddText(Child(s, card, "Name", {18, 156, 258, 70}), 29, ui::TextAnchor::MiddleLeft, true);
  script->item_desc_ui =
      AddText(Child(s, card, "Description", {18, 230, 258, 110}), 23, ui::TextAnchor::UpperLeft);
  return card;
}

GameObject* BuildRerollTemplate(Scene& s) {
  GameObject* card = s.CreateTemplate("RerollCard");
  // Shares the item cards' tag, so the grid places this card with them and it goes away with them
  // when the shop closes.
  card->SetTag("ShopCard");
  card->AddComponent<ui::RectTransform>()->SetRect(0, 0, kCardSize.x, kCardSize.y);
  AddImage(card, "ui_card", {0.75f, 0.9f, 1, 1}, true);
  auto* button = card->AddComponent<Core::BetterButton>();
  button->navigation.mode = ui::Navigation::Mode::Explicit;
  auto* reroll = card->AddComponent<RerollCard>();
  // Both texts are given here because the card switches between a paid and a free reroll.
  reroll->cost_text = {ItemCatalogue::kTextTable, "reroll_cost"};
  reroll->free_text = {ItemCatalogue::kTextTable, "reroll_free"};

  AddImage(Child(s, card, "Icon", {82, 60, 128, 128}), "icon_reroll", Color::White(), false);
  reroll->card_desc =
      AddText(Child(s, card, "Text", {14, 210, 264, 70}), 29, ui::TextAnchor::MiddleCenter, true);
  // Sits just below the cost line, which ends at 280, and is centred: 122 + 48 + 122 = 292.
  reroll->soul_img =
      AddImage(Child(s, card, "Soul", {122, 282, 48, 48}), "icon_soul", Color::White(), false);
  return card;
}

// When one purchase brings two transcendences their panels stack: the older one fades out while
// a newer one is shown, so only the newest's words are read through the backdrop.
class HiddenUnderNewerPanel : public ComponentT<HiddenUnderNewerPanel> {
 public:
  // Looks only at siblings that come after this panel, so the last one is never covered. With
  // panels A, B and C open, A and B get alpha 0 and C gets 1. It is worked out again each frame,
  // so B shows once C is gone.
  void Update() override {
    const Transform* parent = transform().parent();
    auto* group = GetComponent<ui::CanvasGroup>();
    if (!parent || !group) return;
    bool after = false, covered = false;
    for (const Transform* sibling : parent->children()) {
      const GameObject* g = sibling->gameObject();
      if (sibling == &transform()) {
        after = true;
      } else if (after && g->activeSelf() && !g->isDestroying() &&
                 g->GetComponent<Transcendence>()) {
        covered = true;
      }
    }
    group->alpha = covered ? 0 : 1;
  }
};

// Header, title, names and description are placed by shares of the screen, while the icon and the
// button keep a fixed size and are only anchored by share.
GameObject* BuildTranscendenceTemplate(Scene& s) {
  GameObject* panel = s.CreateTemplate("TranscendencePanel");
  panel->AddComponent<ui::RectTransform>()->Stretch();
  AddImage(panel, "", {0, 0, 0, 0.88f}, true);  // also keeps the pointer off the game below
  // The press that bought the card, or a jump just after, does not continue.
  panel->AddComponent<ui::PressGuard>();
  auto* t = panel->AddComponent<Transcendence>();
  panel->AddComponent<ui::CanvasGroup>();
  panel->AddComponent<HiddenUnderNewerPanel>();
  t->transcend_audio = SoundBank::Get("TranscendSfx");
  t->button_audio = SoundBank::Get("ButtonClickSfx");

  GameObject* header = RelativeChild(s, panel, "Header", {0.05f, 0.09f}, {0.95f, 0.15f});
  AddLine(header, 40, ui::TextAnchor::MiddleCenter, true)->color = kTranscendent;
  Localize(header, "UI", "transcendence");
  // Not bold: each transcendence's face decides.
  t->title_name = AddLine(RelativeChild(s, panel, "Title", {0.05f, 0.16f}, {0.95f, 0.28f}), 84,
                          ui::TextAnchor::MiddleCenter);
  GameObject* frame = Child(s, panel, "IconFrame", {0, 0, 232, 232});
  frame->GetComponent<ui::RectTransform>()->Anchor({0.5f, 0.31f}, {0, 0}, {232, 232});
  // The pivot at the top middle makes the frame hang down from its anchor. On a 1080 high canvas
  // it runs from about 335 to 567, clear of the card name that starts at 583.
  frame->GetComponent<ui::RectTransform>()->pivot = {0.5f, 0};
  AddImage(frame, "ui_card_frame", kTranscendent, false);
  t->card_icon = AddImage(RelativeChild(s, frame, "Icon", {0.07f, 0.07f}, {0.93f, 0.93f}), "",
                          Color::White(), false);
  t->card_name = AddText(RelativeChild(s, panel, "CardName", {0.1f, 0.54f}, {0.9f, 0.6f}), 44,
                         ui::TextAnchor::MiddleCenter, true);
  t->card_description =
      AddText(RelativeChild(s, panel, "Description", {0.2f, 0.61f}, {0.8f, 0.75f}), 34,
              ui::TextAnchor::UpperCenter);

  GameObject* button = Child(s, panel, "Continue", {0, 0, 380, 96});
  auto* brt = button->GetComponent<ui::RectTransform>();
  brt->Anchor({0.5f, 0.8f}, {0, 0}, {380, 96});
  // Hangs from its anchor too: on a 1080 high canvas the button covers 864 to 960.
  brt->pivot = {0.5f, 0};
  AddImage(button, "ui_button", Color::White(), true);
  t->button = button->AddComponent<ui::Button>();
  GameObject* label = RelativeChild(s, button, "Label", {0, 0}, {1, 1});
  AddText(label, 38, ui::TextAnchor::MiddleCenter, true);
  Localize(label, "UI", "continue");
  return panel;
}

GameObject* BuildInventoryCardTemplate(Scene& s) {
  GameObject* card = s.CreateTemplate("InventoryCard");
  card->AddComponent<ui::RectTransform>()->SetRect(0, 0, kInventoryCard.x, kInventoryCard.y);
  // The frame image is the card's background and its outline at once, and starts in the resting
  // colour.
  AddImage(card, "ui_card_frame", Card::kRestOutline, true);
  auto* widget = card->AddComponent<ui::Button>();  // selectable, with no click action
  // The button brings no selected or pressed look of its own, so it does not disturb the outline
  // colour.
  widget->transition = ui::Selectable::Transition::None;
  widget->navigation.mode = ui::Navigation::Mode::Explicit;
  auto* c = card->AddComponent<Card>();
  AddImage(RelativeChild(s, card, "Back", {0.05f, 0.04f}, {0.95f, 0.96f}), "", kPanel, false);
  c->icon = AddImage(RelativeChild(s, card, "Icon", {0.1f, 0.08f}, {0.9f, 0.66f}), "",
                     Color::White(), false);
  c->quantity = AddLine(RelativeChild(s, card, "Count", {0.05f, 0.64f}, {0.95f, 0.96f}), 22,
                        ui::TextAnchor::MiddleCenter, true);
  return card;
}

}  // namespace

// The other pieces need no hand-over here: the announcement panel hangs on the card template and
// the popup on the card manager.
void ShopInterface::Connect(ShopManager& shop) const {
  shop.shop_card = shop_card;
  shop.reroll_card = reroll_card;
  shop.shop_panel = shop_panel;
  shop.card_manager = card_manager;
}

// The templates come first because the live objects refer to them. The canvas becomes the parent
// of the shop panel, the strip and the popup, in that order.
ShopInterface BuildShopInterface(Scene& s, GameObject* canvas) {
  ShopInterface out;
  out.shop_card = BuildCardTemplate(s);
  out.reroll_card = BuildRerollTemplate(s);
  out.transcendence_panel = BuildTranscendenceTemplate(s);
  out.inventory_card = BuildInventoryCardTemplate(s);
  // Set on the template, once both exist, so that cards copied from it know which panel to open.
  out.shop_card->GetComponent<ItemScript>()->transcendence_panel = out.transcendence_panel;

  // The shop covers the whole screen: play, the HUD with it, lies dimmed behind it and takes no
  // pointer. The cards sit on a frame at the top middle.
  GameObject* panel = s.CreateObject("ShopPanel", canvas);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  panel->SetTag("ShopPanel");
  AddImage(panel, "", kBackdrop, true);
  GameObject* frame = s.CreateObject("Frame", panel);
  frame->AddComponent<ui::RectTransform>()->Anchor({0.5f, 0}, {0, kFrame.y}, {kFrame.w, kFrame.h});
  // Together with the anchor at half the width, this pivot keeps the frame in the middle on any
  // screen width.
  frame->GetComponent<ui::RectTransform>()->pivot = {0.5f, 0};
  AddImage(frame, "", kPanel, false);
  // It opens on the frame the last enemy falls: a jump or a shot of the fight buys nothing.
  panel->AddComponent<ui::PressGuard>();
  // The cards are children of the panel and not of the frame, so the grid has to repeat the
  // frame's position in its padding.
  auto* grid = panel->AddComponent<ShopCardGrid>();
  grid->cellSize = kCardSize;
  grid->spacing = {22, 24};
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 5;
  grid->childAlignment = ui::TextAnchor::UpperCenter;
  // On a 1920 wide screen 130 units go on each side and leave 1660; five cards with their gaps
  // take 5 x 292 + 4 x 22 = 1548. Cards start at 132, below the title, and two rows end at 132 +
  // 734 = 866, inside the frame's lower edge at 892. Changing the card size or the spacing means
  // checking both sums again.
  grid->padding = {kFrame.x + 20, kFrame.x + 20, kFrame.y + 96, 20};
  GameObject* title = s.CreateObject("Title", panel);
  title->AddComponent<ui::RectTransform>()->Anchor({0.5f, 0}, {0, kFrame.y + 14}, {kFrame.w, 70});
  title->GetComponent<ui::RectTransform>()->pivot = {0.5f, 0};
  AddText(title, 46, ui::TextAnchor::MiddleCenter, true);
  Localize(title, "UI", "choose_card");
  // Hidden until the shop opens; this is the same object that a purchase switches off again.
  panel->SetActive(false);
  out.shop_panel = panel;

  GameObject* strip = Child(s, canvas, "Inventory", kStripBox);
  auto* layout = strip->AddComponent<InventoryLayout>();
  layout->cellSize = kInventoryCard;
  // At this spacing 23 cards take 23 x 66 + 22 x 6 = 1650 of the strip's 1700 units.
  layout->spacing = 6;
  layout->padding = {0, 0, 5, 5};
  layout->childAlignment = ui::TextAnchor::MiddleLeft;
  out.card_manager = strip->AddComponent<CardManager>();
  out.card_manager->cardTemplate = out.inventory_card;

  // Wide enough for the longest item name on one line ("Tempestade de Estilhaços").
  GameObject* popup = Child(s, canvas, "ItemPopup", {0, 0, 520, 190});
  AddImage(popup, "ui_panel", Color::White(), false);
  // The popup follows the pointer, so it must let the pointer through; otherwise it could cover
  // the card it describes and take the hover away from it.
  popup->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
  out.popup = popup->AddComponent<ItemPopup>();
  out.popup->title_text =
      AddText(Child(s, popup, "Title", {18, 12, 484, 48}), 32, ui::TextAnchor::MiddleLeft, true);
  out.popup->description_text =
      AddText(Child(s, popup, "Description", {18, 62, 484, 116}), 25, ui::TextAnchor::UpperLeft);
  popup->SetActive(false);
  out.card_manager->popup = out.popup;
  return out;
}

// Builds a window that scales its inner boxes from the given box, with a scrolling list and the
// two templates the manager fills it from. The window comes back active.
EncyclopediaManager* BuildEncyclopedia(Scene& s, GameObject* parent, Rect box,
                                       const ItemGroup* group) {
  GameObject* window = Child(s, parent, "Encyclopedia", box);
  // Hidden while it is put together, so the list is made only once everything is set.
  window->SetActive(false);
  // Takes the pointer, so clicks between the entries do not reach what lies behind the window.
  AddImage(window, "", kPanel, true);
  GameObject* title = Child(s, window, "Title", {0, 16, box.w, 64});
  AddText(title, 46, ui::TextAnchor::MiddleCenter, true);
  Localize(title, "UI", "encyclopedia");

  // Ends 36 units from the right edge and at a height of 84, above the list that starts at 100.
  GameObject* close = Child(s, window, "Close", {box.w - 236, 20, 200, 64});
  AddImage(close, "ui_button", Color::White(), true);
  auto* close_button = close->AddComponent<Core::BetterButton>();
  GameObject* close_label = RelativeChild(s, close, "Label", {0, 0}, {1, 1});
  AddText(close_label, 30, ui::TextAnchor::MiddleCenter, true);
  Localize(close_label, "UI", "close");
  // The callback holds a reference it can test, not a bare pointer, so a click finds null if the
  // window is gone.
  Ref<GameObject> window_ref(window);
  close_button->onClick.AddCallback(
      [window_ref] {
        if (GameObject* w = window_ref.get()) w->SetActive(false);
      },
      window);

  // Leaves a margin of 24 at the left, right and bottom: 100 + (box.h - 124) ends at box.h - 24.
  GameObject* viewport = Child(s, window, "Viewport", {24, 100, box.w - 48, box.h - 124});
  // Cuts off the entries that are scrolled out of the list's box.
  viewport->AddComponent<ui::RectMask2D>();
  AddImage(viewport, "", Color::Clear(), true);  // takes the wheel and drags between entries
  auto* scroll = viewport->AddComponent<ui::ScrollRect>();
  GameObject* content = Child(s, viewport, "Content", {0, 0, box.w - 48, 10});
  auto* column = content->AddComponent<ui::VerticalLayoutGroup>();
  column->spacing = 10;
  // The column sets the width of its children: box.w - 48 less 4 of padding on each side is box.w
  // - 56, the width both templates are given.
  column->childControlWidth = true;
  column->padding = {4, 4, 4, 12};
  scroll->content = content->GetComponent<ui::RectTransform>();

  GameObject* title_template = s.CreateTemplate("EncyclopediaTitle");
  title_template->AddComponent<ui::RectTransform>()->SetRect(0, 0, box.w - 56, 64);
  AddText(title_template, 38, ui::TextAnchor::MiddleLeft, true);

  GameObject* entry = s.CreateTemplate("EncyclopediaEntry");
  entry->AddComponent<ui::RectTransform>()->SetRect(0, 0, box.w - 56, 150);
  auto* enc = entry->AddComponent<EncCard>();
  enc->_mainOutline = AddImage(entry, "ui_white", Color::White(), true);
  // Drawn over the outline image but 6 units smaller each way, so the outline colour stays visible
  // as a thin rim.
  AddImage(RelativeChild(s, entry, "Back", {0, 0}, {1, 1}), "", {0.1f, 0.09f, 0.2f, 1}, false)
      ->gameObject()
      ->GetComponent<ui::RectTransform>()
      ->sizeDelta = {-6, -6};
  // Gamepad and keys step through the entries; the list scrolls to the one selected.
  auto* widget = entry->AddComponent<ui::Button>();  // selectable, with no click action
  widget->transition = ui::Selectable::Transition::None;
  widget->targetGraphic = enc->_mainOutline.get();
  // Entries find their neighbours above and below by themselves, unlike the shop cards, whose
  // links are set one by one.
  widget->navigation.mode = ui::Navigation::Mode::Vertical;
  GameObject* frame = Child(s, entry, "IconFrame", {14, 11, 128, 128});
  enc->_iconOutline = AddImage(frame, "ui_card_frame", Color::White(), false);
  enc->_itemIcon = AddImage(RelativeChild(s, frame, "Icon", {0.08f, 0.08f}, {0.92f, 0.92f}), "",
                            Color::White(), false);
  // Text starts at 160, right of the icon, and ends 16 before the entry's edge. For a box 1400
  // wide the entry is 1344 and the text 1168, and 160 + 1168 = 1328.
  const float text_w = box.w - 56 - 176;
  enc->_itemName =
      AddText(Child(s, entry, "Name", {160, 10, text_w, 44}), 32, ui::TextAnchor::MiddleLeft, true);
  enc->_itemDescription =
      AddText(Child(s, entry, "Description", {160, 56, text_w, 88}), 25, ui::TextAnchor::UpperLeft);

  auto* manager = window->AddComponent<EncyclopediaManager>();
  manager->_itemGroup = group;
  manager->_container = content;
  manager->_encCardTemplate = entry;
  manager->_titleTemplate = title_template;
  // These three lists are read by the same index and must keep one order and length: index 1 joins
  // "rarity_rare", "Rare" and green. A further rarity needs an element in each and a higher loop
  // limit.
  const char* names[] = {"rarity_common", "rarity_rare", "rarity_epic", "rarity_transcendent"};
  const char* authoring[] = {"Common", "Rare", "Epic", "Transcendent"};
  const Color colors[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}, kTranscendent};
  for (int i = 0; i < 4; ++i)
    manager->_rarities.push_back(
        {authoring[i], LocalizedString(ItemCatalogue::kTextTable, names[i]), colors[i]});
  // Has to stay last: the manager's group, container, templates and rarities must all be set
  // before the window wakes.
  window->SetActive(true);
  return manager;
}

}  // namespace sw
