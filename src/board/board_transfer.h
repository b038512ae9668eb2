#pragma once
// A board as one JSON document, so it can move between databases (SQLite to PostgreSQL and
// back): its entries in rank order with the moment each reached its points, and the hashes of
// its keys, so the game's key still works after the move. No key itself is in it.
//
//   {"format": "spellwave-board", "version": 1, "board_id": 7, "exported_at": "...",
//    "keys": [{"key_hash": "...", "created_at": "..."}],
//    "entries": [{"rank": 1, "name": "Ana", "points": 900, "reached_at": "..."}, ...]}
#include <optional>
#include <string>
#include <vector>

#include "board/board_store.h"

namespace sw::board {

struct BoardExport {
  int board_id = 0;
  std::vector<StoredEntry> entries;
  std::vector<KeyRecord> keys;
};

/// Reads a board and its keys from the store.
BoardExport ExportBoard(BoardStore& store, int board_id);
/// The document, indented.
std::string ExportText(const BoardExport& board);
/// Reads a document, checking every entry as the service checks a store; none with the first
/// problem in `error` (naming the entry by its place in the list). The entries come out in
/// rank order: by points, and on equal points in the order listed.
std::optional<BoardExport> ParseExport(const std::string& text, std::string* error);

}  // namespace sw::board
