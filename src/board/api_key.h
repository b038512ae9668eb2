#pragma once
// API keys: made from the system's secure random source, shown once, stored only as a hash.
#include <string>
#include <string_view>

namespace sw::board {

/// A new random key: "swb_" and 43 URL-safe Base64 characters (256 bits).
std::string NewApiKey();

/// SHA-256 of a key, lower-case hex: all that is ever stored or compared.
std::string HashApiKey(std::string_view key);

/// Compares two hashes in time that depends only on their length.
bool SameKeyHash(std::string_view a, std::string_view b);

/// Whether text looks like a stored hash (64 lower-case hex digits).
bool IsKeyHash(std::string_view text);

}  // namespace sw::board
