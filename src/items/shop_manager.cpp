/*
 * Fills the shop with randomly drawn cards, links them for gamepad navigation and keeps the count
 * of each owned item. StartShop removes the old cards, then has CreateCard make one card at a
 * time; that draws an id through RandomPicker and turns it into an item through CardPicker, which
 * reads the table of card fields. DrawFilling makes the same draws without a panel. Both paths
 * update last_picked, so a draw depends on the one before it, even across fillings.
 */
#include "items/shop_manager.h"

#include <algorithm>
#include <array>

#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "interface/game_extensions.h"
#include "items/card_manager.h"
#include "items/item_script.h"
#include "items/reroll_card.h"
#include "model/run_events.h"
#include "platform/core/random.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace sw {
namespace {

using CardMember = const Item* ShopManager::*;

// The card field of every id from 0 to 90; ids without a card hold null.
constexpr std::array<CardMember, 91> MakeCardFields() {
  // The braces set every entry to null, which is what the gaps (10 to 19, 37 to 39, 53 to 59)
  // keep. The index must equal the id, since CardField looks cards up by it.
  std::array<CardMember, 91> f{};
  f[0] = &ShopManager::card0;
  f[1] = &ShopManager::card1;
  f[2] = &ShopManager::card2;
  f[3] = &ShopManager::card3;
  f[4] = &ShopManager::card4;
  f[5] = &ShopManager::card5;
  f[6] = &ShopManager::card6;
  f[7] = &ShopManager::card7;
  f[8] = &ShopManager::card8;
  f[9] = &ShopManager::card9;
  f[20] = &ShopManager::card20;
  f[21] = &ShopManager::card21;
  f[22] = &ShopManager::card22;
  f[23] = &ShopManager::card23;
  f[24] = &ShopManager::card24;
  f[25] = &ShopManager::card25;
  f[26] = &ShopManager::card26;
  f[27] = &ShopManager::card27;
  f[28] = &ShopManager::card28;
  f[29] = &ShopManager::card29;
  f[30] = &ShopManager::card30;
  f[31] = &ShopManager::card31;
  f[32] = &ShopManager::card32;
  f[33] = &ShopManager::card33;
  f[34] = &ShopManager::card34;
  f[35] = &ShopManager::card35;
  f[36] = &ShopManager::card36;
  f[40] = &ShopManager::card40;
  f[41] = &ShopManager::card41;
  f[42] = &ShopManager::card42;
  f[43] = &ShopManager::card43;
  f[44] = &ShopManager::card44;
  f[45] = &ShopManager::card45;
  f[46] = &ShopManager::card46;
  f[47] = &ShopManager::card47;
  f[48] = &ShopManager::card48;
  f[49] = &ShopManager::card49;
  f[50] = &ShopManager::card50;
  f[51] = &ShopManager::card51;
  f[52] = &ShopManager::card52;
  f[60] = &ShopManager::card60;
  f[61] = &ShopManager::card61;
  f[62] = &ShopManager::card62;
  f[63] = &ShopManager::card63;
  f[64] = &ShopManager::card64;
  f[65] = &ShopManager::card65;
  f[66] = &ShopManager::card66;
  f[67] = &ShopManager::card67;
  f[68] = &ShopManager::card68;
  f[69] = &ShopManager::card69;
  f[70] = &ShopManager::card70;
  f[71] = &ShopManager::card71;
  f[72] = &ShopManager::card72;
  f[73] = &ShopManager::card73;
  f[74] = &ShopManager::card74;
  f[75] = &ShopManager::card75;
  f[76] = &ShopManager::card76;
  f[77] = &ShopManager::card77;
  f[78] = &ShopManager::card78;
  f[79] = &ShopManager::card79;
  f[80] = &ShopManager::card80;
  f[81] = &ShopManager::card81;
  f[82] = &ShopManager::card82;
  f[83] = &ShopManager::card83;
  f[84] = &ShopManager::card84;
  f[85] = &ShopManager::card85;
  f[86] = &ShopManager::card86;
  f[87] = &ShopManager::card87;
  f[88] = &ShopManager::card88;
  f[89] = &ShopManager::card89;
  f[90] = &ShopManager::card90;
  return f;
}

constexpr std::array<CardMember, 91> kCardFields = MakeCardFields();

// A shop filling holds at most this many cards, in rows of this many.
constexpr int kMaxCards = 9;
// The up and down links are worked out from this number, so it must match the rows of five on the
// panel's frame.
constexpr int kRowLength = 5;

// The shops after waves 1, 5, 10, 15, ..., 100 offer only epic cards.
bool ForcedEpicWave(int w) {
  // w is one past the wave just fought: after wave 15 it is 16, and 16 % 5 is 1.
  return w == 2 || w == 6 || (w >= 11 && w <= 101 && w % 5 == 1);
}

// One uniform draw in [first, last], drawn once more when it repeats the previous draw.
int DrawBand(int first, int last, int last_picked) {
  // Range leaves out its upper bound, hence last + 1. The second draw may repeat too: in a band of
  // ten ids, a repeat falls from 1 in 10 to 1 in 100.
  int id = Random::Range(first, last + 1);
  if (id == last_picked) id = Random::Range(first, last + 1);
  return id;
}

ui::Selectable* ButtonOf(ItemScript* card) {
  return card ? card->button.get() : nullptr;
}

}  // namespace

const Item* ShopManager::*ShopManager::CardField(int n) {
  // The result is a pointer to a member, not an item. It is null outside 0 to 90 and for the gaps,
  // so test it before applying it to a shop.
  if (n < 0 || n >= static_cast<int>(kCardFields.size())) return nullptr;
  return kCardFields[static_cast<size_t>(n)];
}

void ShopManager::Start() {
  if (GameObject* player = scene()->Find("Player"))
    player_stats = player->GetComponent<PlayerStats>();
  itens.clear();
}

void ShopManager::StartShop() {
  OnScreen = true;
  if (!OnOpen.Empty()) OnOpen.Invoke(true);
  if (GameObject* panel = shop_panel.get()) panel->SetActive(true);
  // Must come before the new cards are made, because they carry the same tag and would be removed
  // as well.
  ClearShop();

  std::vector<int> ids;
  std::vector<ItemScript*> cards;
  const int cards_plus = player_stats ? player_stats->cards_plus : 0;
  for (int i = 0;; ++i) {
    // Gives 3 + cards_plus cards, within 3 and 9: a cards_plus of 4 stops at i = 7, and one of 10
    // stops at kMaxCards.
    if ((i >= 3 && i - 3 >= cards_plus) || i >= kMaxCards) break;
    ItemScript* card = CreateCard(ids, cards.empty() ? nullptr : cards.back());
    if (!card) break;
    cards.push_back(card);
    // Card 5 lies under card 0 and card 7 under card 2, so each pair is linked both ways.
    if (i >= kRowLength) {
      ItemScript* above = cards[static_cast<size_t>(i - kRowLength)];
      Core::GameExtensions::SetNavigationUp(card->button.get(), above->button.get());
      Core::GameExtensions::SetNavigationDown(above->button.get(), card->button.get());
    }
    if (i == 0)
      if (ui::EventSystem* es = ui::EventSystem::current()) {
        es->SetSelectedGameObject(nullptr);
        es->SetSelectedGameObject(card->gameObject());
      }
  }

  const int count = static_cast<int>(cards.size());
  if (reroll_card && shop_panel) {
    GameObject* copy = scene()->Instantiate(reroll_card, shop_panel.get());
    RerollCard* reroll = copy ? copy->GetComponent<RerollCard>() : nullptr;
    ui::Button* reroll_button = reroll ? reroll->Btn.get() : nullptr;
    // Without cards there is no neighbour to link, and cards.back() on an empty vector would be
    // undefined.
    if (reroll_button && count > 0) {
      Core::GameExtensions::SetNavigationRight(ButtonOf(cards.back()), reroll_button);
      Core::GameExtensions::SetNavigationLeft(reroll_button, ButtonOf(cards.back()));
      // The reroll card takes the place after the last card: with 7 cards it is at place 7, under
      // card 2.
      if (count > kRowLength)
        Core::GameExtensions::SetNavigationUp(
            reroll_button, ButtonOf(cards[static_cast<size_t>(count - kRowLength)]));
    }
  }

  // A gamepad reaches the owned items from the last row of cards, and comes back to it.
  if (CardManager* strip = card_manager.get(); strip && count > 0) {
    // Integer division finds the first card of the last row: 7 cards give 6 / 5 * 5 = 5, while 5
    // cards give 0.
    const int last_row = (count - 1) / kRowLength * kRowLength;
    if (ui::Selectable* first_owned =
            strip->LinkToShop(ButtonOf(cards[static_cast<size_t>(last_row)])))
      for (int i = last_row; i < count; ++i)
        Core::GameExtensions::SetNavigationDown(ButtonOf(cards[static_cast<size_t>(i)]),
                                                first_owned);
  }

  // Sent last, when the cards and their links are in place. The ids are in card order, one for
  // each card made.
  RunEvents::ShopFilled.Invoke(ids);
}

void ShopManager::ClearShop() {
  for (GameObject* old : scene()->FindGameObjectsWithTag("ShopCard")) scene()->Destroy(old);
}

ItemScript* ShopManager::CreateCard(std::vector<int>& usingCards, ItemScript* antecessor) {
  // Each failure returns before an id is drawn, so usingCards gains an id only together with a
  // finished card.
  if (!shop_card || !shop_panel) return nullptr;
  GameObject* copy = scene()->Instantiate(shop_card, shop_panel.get());
  ItemScript* card = copy ? copy->GetComponent<ItemScript>() : nullptr;
  if (!card) return nullptr;
  const int id = RandomPicker(&usingCards);
  usingCards.push_back(id);
  card->SetCard(CardPicker(id));
  // The left and right chain runs on across row ends: card 4 and card 5 are linked although they
  // lie in different rows.
  if (antecessor) {
    antecessor->SetNavigation(nullptr, nullptr, nullptr, card);
    card->SetNavigation(nullptr, nullptr, antecessor, nullptr);
  }
  return card;
}

const Item* ShopManager::CardPicker(int n) const {
  // These are the bands RandomPicker draws from, and each id in them has a field, so the member
  // pointer is never null here. Ids 60 to 90 have fields too but give null.
  const bool shop_band = (n >= 0 && n <= 9) || (n >= 20 && n <= 36) || (n >= 40 && n <= 52);
  if (!shop_band) return nullptr;
  return this->*CardField(n);
}

std::vector<int> ShopManager::DrawFilling() {
  std::vector<int> ids;
  const int cards_plus = player_stats ? player_stats->cards_plus : 0;
  // Keep this limit in step with the loop in StartShop, or the two would draw fillings of
  // different sizes.
  for (int i = 0; (i < 3 || i - 3 < cards_plus) && i < kMaxCards; ++i)
    ids.push_back(RandomPicker(&ids));
  return ids;
}

int ShopManager::RandomPicker(const std::vector<int>* pickedCards) {
  int w = 0;
  if (GameObject* g = scene()->FindWithTag("WaveManager"))
    if (auto* wm = g->GetComponent<WaveManager>()) w = wm->wave_number;
  // A daily run's shops draw from the day's shop sequence of this wave.
  Random::Side side(Random::Stream::Shop, w);
  // Draws a rarity, then an id within its band. A duplicate repeats both steps, so the replacement
  // can be of another rarity.
  auto roll = [&]() {
    // 101 is above the highest ordinary roll of 100, so it lands beyond the epic floor.
    const float r = ForcedEpicWave(w) ? 101.0f : static_cast<float>(Random::Range(0, 101));
    const bool fixed_roll = player_stats && player_stats->hat == 3;
    // The fixed value replaces even the forced 101. With the default chances 80 is rare; at an
    // epic_chance of 20 the floor drops to 80 and it becomes epic.
    const float a = fixed_roll ? 80.0f : r;
    // By default the floor is 90: rolls 0 to 60 are common, 61 to 89 rare and 90 to 100 epic.
    const float epic_floor = 100 - epic_chance;
    int id = 0;
    if (a <= normal_chance) id = DrawBand(0, 9, last_picked);
    if (normal_chance < a && a < epic_floor) id = DrawBand(20, 36, last_picked);
    // The value exactly at the epic floor belongs to the epic band (unless it is common), so
    // every value has a band and a filling can always be completed.
    if (a > epic_floor || (a == epic_floor && a > normal_chance))
      id = DrawBand(40, 52, last_picked);
    return id;
  };
  // The loop below can end even when all cards are epic: the smallest band has 10 ids, and a
  // filling holds at most 9.
  int id = roll();
  if (pickedCards)
    while (std::find(pickedCards->begin(), pickedCards->end(), id) != pickedCards->end())
      id = roll();
  // Set only once the id is accepted, so rejected rolls are compared with the previous card and
  // not with each other.
  last_picked = id;
  return id;
}

void ShopManager::AddItem(const Item* item, int quantity) {
  if (!item) return;
  auto it = itens.find(item);
  if (it == itens.end()) {
    // Items without display are counted but get no card on the strip.
    if (item->item_equivalence.display)
      if (CardManager* strip = card_manager.get()) strip->CreateCard(item, quantity);
    itens.emplace(item, quantity);
    return;
  }
  // The strip receives the new total, not the amount added: owning 2 and adding 3 passes 5.
  it->second += quantity;
  if (item->item_equivalence.display)
    if (CardManager* strip = card_manager.get()) strip->CreateCard(item, it->second);
}

void ShopManager::RemoveItem(const Item* item, int quantity) {
  auto it = itens.find(item);
  if (it == itens.end()) return;
  // Removing the full count or more erases the entry, so no zero count stays behind to make
  // HasItem true.
  if (quantity < it->second) {
    it->second -= quantity;
  } else {
    itens.erase(it);
  }
}

void ShopManager::RemoveItem(
    const std::function<bool(const std::pair<const Item* const, int>&)>& predicate) {
  // Drops matching entries whole, whatever their count.
  std::erase_if(itens, [&](const auto& entry) { return predicate(entry); });
}

std::vector<std::pair<const Item*, int>> ShopManager::GetItens() const {
  // A copy, so callers may change the inventory while going through it. The order follows the
  // items' addresses and has no meaning.
  return {itens.begin(), itens.end()};
}

bool ShopManager::HasItem(const Item* item) const {
  return itens.count(item) > 0;
}

bool ShopManager::HasItemInQuantity(const Item* item, int quantity) const {
  auto it = itens.find(item);
  // An item that isn't owned fails even for a quantity of 0.
  return it != itens.end() && it->second >= quantity;
}

int ShopManager::GetItemQuantity(const Item* item) const {
  auto it = itens.find(item);
  return it == itens.end() ? 0 : it->second;
}

}  // namespace sw
