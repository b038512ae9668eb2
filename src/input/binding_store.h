#pragma once
// Where the player's controls are kept: one text value of the save store, "input_bindings",
// holding the overrides of a BindingTable on the built-in action map.
#include <string>

#include "input/binding_table.h"

namespace sw {

/// The save key of the overrides.
inline constexpr const char* kBindingsKey = "input_bindings";

/// Applies the stored overrides to `table`. A missing value leaves the built-in map; a
/// damaged or unknown one is ignored with one warning for that value (the built-in map applies)
/// and true is returned only when stored overrides were applied.
bool LoadStoredBindings(BindingTable& table);
/// Stores the table's overrides; false when the store refused the write.
bool StoreBindings(const BindingTable& table);

}  // namespace sw
