// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "items/shop_manager.h"

namespace sw {

void ShopManager::StartShop() {}
// Null is also what an id outside the shop bands yields.
const Item* ShopManager::CardPicker(int) const {
  return nullptr;
}
// A null card tells a caller to stop adding, and the list of used ids stays as it came.
ItemScript* ShopManager::CreateCard(std::vector<int>&, ItemScript*) {
  return nullptr;
}
void ShopManager::AddItem(const Item*, int) {}
void ShopManager::RemoveItem(const Item*, int) {}
void ShopManager::RemoveItem(const std::function<bool(const std::pair<const Item* const, int>&)>&) {
}
bool ShopManager::HasItem(const Item*) const {
  return false;
}
bool ShopManager::HasItemInQuantity(const Item*, int) const {
  return false;
}
// Zero agrees with HasItem and GetItens here: together they describe an empty inventory.
int ShopManager::GetItemQuantity(const Item*) const {
  return 0;
}
std::vector<std::pair<const Item*, int>> ShopManager::GetItens() const {
  return {};
}
void ShopManager::Start() {}
int ShopManager::RandomPicker(const std::vector<int>*) {
  return 0;
}
void ShopManager::ClearShop() {}

}  // namespace sw
