/*
 * A shop card shows its item, and a click on it becomes a finished purchase. The item has to be
 * set before Start, which colours the card by rarity, registers the click and finds the shop, the
 * player and the canvas by tag. From there Buy calls BuyCard, which changes the stats first, then
 * files the item in the inventory, then checks the transcendences against the new stats, and
 * closes the shop last unless the purchase is taken ahead.
 */
#include "items/item_script.h"

#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "items/shop_manager.h"
#include "items/space_submit.h"
#include "model/run_events.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "save/save_manager.h"

namespace sw {
namespace {

constexpr Color kCommonColor{1, 1, 1, 1};
constexpr Color kRareColor{0, 1, 0, 1};
constexpr Color kEpicFrame{1, 0, 1, 1};
constexpr Color kGold{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// The hat whose wearer may get a purchase twice.
constexpr int kDoublePurchaseHat = 4;

// A null scene, an unknown tag and an object without the component all end in null, so callers
// need one test.
template <class T>
T* ComponentWithTag(Scene* scene, const char* tag) {
  GameObject* g = scene ? scene->FindWithTag(tag) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}

}  // namespace

// Other cards read this field to link their navigation; until it is set, a link to this card is
// skipped.
void ItemScript::Awake() {
  button = GetComponent<ui::Button>();
}

void ItemScript::Start() {
  if (item_) SetCard(item_);
  // Only Start sets the colours; SetCard leaves them alone.
  if (item_) {
    switch (item_->rarity) {
      case 0:
        if (item_rarity_ui) item_rarity_ui->color = kCommonColor;
        if (item_name_ui) item_name_ui->color = kCommonColor;
        break;
      case 1:
        if (item_rarity_ui) item_rarity_ui->color = kRareColor;
        if (item_name_ui) item_name_ui->color = kRareColor;
        break;
      case 2:
        if (item_rarity_ui) item_rarity_ui->color = kEpicFrame;
        if (item_name_ui) item_name_ui->color = kGold;
        break;
      default:
        break;  // the template's colours stay
    }
  }
  if (button) button->onClick.Add(this, &ItemScript::Buy);
  shop_panel = scene()->FindWithTag("ShopPanel");
  shop_manager = ComponentWithTag<ShopManager>(scene(), "ShopManager");
  player_stats = ComponentWithTag<PlayerStats>(scene(), "Player");
  main_canvas = scene()->FindWithTag("MainCanvas");
}

// The panel found in Start is the card's lifeline: hidden, destroyed or never found, it takes the
// card with it.
void ItemScript::Update() {
  GameObject* panel = shop_panel.get();
  if (!panel || !panel->activeInHierarchy()) scene()->Destroy(gameObject());
}

void ItemScript::SetCard(const Item* item) {
  item_ = item;
  if (!item) return;
  if (item_name_ui) item_name_ui->text = item->LocalizedName.GetLocalizedString();
  if (item_desc_ui) item_desc_ui->text = item->LocalizedDescription.GetLocalizedString();
  if (item_icon_ui) item_icon_ui->sprite = item->item_icon;
}

void ItemScript::SetNavigation(ui::Selectable* up, ui::Selectable* down, ui::Selectable* left,
                               ui::Selectable* right) {
  ui::Button* b = button.get();
  if (!b) return;
  // The navigation is copied, changed and written back whole, so its mode survives; a null
  // argument cannot clear a link.
  ui::Navigation nav = b->navigation;
  if (up) nav.selectOnUp = up;
  if (down) nav.selectOnDown = down;
  if (left) nav.selectOnLeft = left;
  if (right) nav.selectOnRight = right;
  b->navigation = nav;
}

void ItemScript::SetNavigation(ItemScript* up, ItemScript* down, ItemScript* left,
                               ItemScript* right) {
  auto of = [](ItemScript* card) -> ui::Selectable* { return card ? card->button.get() : nullptr; };
  SetNavigation(of(up), of(down), of(left), of(right));
}

void ItemScript::OnPointerEnter(ui::PointerEventData&) {
  if (ui::EventSystem* es = ui::EventSystem::current()) {
    // Clearing first makes the next call a change of selection even when this card already holds
    // it.
    es->SetSelectedGameObject(nullptr);
    es->SetSelectedGameObject(gameObject());
  }
}

void ItemScript::OnUpdateSelected(ui::BaseEventData&) {
  SubmitOnSpace(button.get());
}

void ItemScript::Buy() {
  if (!item_) return;
  const int id = item_->item_id;
  // Sent once per click and before the effect, so a doubled purchase still counts as one pick.
  RunEvents::CardPicked.Invoke(id);
  BuyCard(id);
  if (PlayerStats* p = player_stats.get(); p && p->hat == kDoublePurchaseHat)
    if (Random::Range(0, 100) < 20) BuyCard(id);
  // The flag is read after the purchase, so the card that lifts tome_lvl to 1.3 already brings the
  // free one.
  if (PlayerStats* p = player_stats.get(); p && p->nerd) BuyCard(Random::Range(0, 10));
}

void ItemScript::BuyCard(int value) {
  if (item_ && !ahead)
    Core::Management::SaveManager::SetValue(UnlockKey(item_->item_id),
                                            Core::Management::SaveValue(true));
  ApplyEffect(value);
  if (ShopManager* shop = shop_manager.get()) {
    if (const Item* bought = shop->CardPicker(value)) {
      const ItemEquivalence& eq = bought->item_equivalence;
      // An item with an equivalence enters the inventory as that other item, in its quantity,
      // instead of as itself.
      if (eq.has_equivalence) {
        shop->AddItem(eq.item, eq.quantity);
      } else {
        shop->AddItem(bought, 1);
      }
    }
  }
  GetTranscendents();
  if (!ahead) CloseShop();
}

void ItemScript::CloseShop() {
  // Cleared before the event, so listeners already read the shop as closed.
  ShopManager::OnScreen = false;
  if (!ShopManager::OnOpen.Empty()) ShopManager::OnOpen.Invoke(false);
  wave_manager = ComponentWithTag<WaveManager>(scene(), "WaveManager");
  if (WaveManager* wm = wave_manager.get()) {
    if (GameObject* music = wm->shop_audio.get()) music->SetActive(false);
    if (AudioSource* source = wm->audio_source.get()) source->PlayOneShot(wm->buy_card_audio, 0.5f);
    wm->StartWave();
  }
  // A card hidden with the panel never runs its frame again to notice: the cards and the reroll
  // card go now, with the panel.
  if (Scene* s = scene())
    for (GameObject* card : s->FindGameObjectsWithTag("ShopCard")) s->Destroy(card);
  if (GameObject* panel = shop_panel.get()) panel->SetActive(false);
}

}  // namespace sw
