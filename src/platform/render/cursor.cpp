/*
 * Forwards cursor requests to one replaceable hook, held in a function-local static so it exists
 * before its first use; without a hook, Set returns false.
 */
#include "platform/render/cursor.h"

#include <utility>

namespace sw {
namespace {

std::function<bool(std::string_view, Vec2)>& Hook() {
  static std::function<bool(std::string_view, Vec2)> hook;
  return hook;
}

}  // namespace

bool Cursor::Set(std::string_view sprite, Vec2 hot_spot) {
  return Hook() && Hook()(sprite, hot_spot);
}

void Cursor::SetHook(std::function<bool(std::string_view, Vec2)> hook) {
  Hook() = std::move(hook);
}

}  // namespace sw
