#pragma once
// SctValue: one key and the value to store under it.
#include <string>

#include "save/value_text.h"

namespace Core::Management {

/// A key/value pair handed to the store's writes.
struct SctValue {
  std::string Property;
  SaveValue Value;
};

}  // namespace Core::Management
