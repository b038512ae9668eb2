#pragma once
// PostgresBoardStore: boards in a PostgreSQL database that several services may share. Each
// operation is one transaction on a pooled connection; ranks, the order of equal points and
// the uniqueness of names all come from the database, so every service answers alike.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/board_store.h"

namespace sw::board {

class PostgresConnection;

class PostgresBoardStore : public BoardStore {
 public:
  /// Connections kept open at most, per store.
  static constexpr std::size_t kMostConnections = 16;

  /// Connects once to check the address; throws StoreError when it cannot.
  explicit PostgresBoardStore(std::string url);
  ~PostgresBoardStore() override;
  PostgresBoardStore(const PostgresBoardStore&) = delete;
  PostgresBoardStore& operator=(const PostgresBoardStore&) = delete;

  int SchemaVersion() override;
  std::vector<int> Migrate() override;
  std::optional<KeyRecord> FindKey(const std::string& key_hash) override;
  KeyRecord AddKey(int board_id, const std::string& key_hash) override;
  std::vector<KeyRecord> Keys() override;
  bool RemoveKey(long long id) override;
  StoreOutcome StoreScore(int board_id, const std::string& name, long long points) override;
  RenameOutcome Rename(int board_id, const std::string& old_name,
                       const std::string& new_name) override;
  std::vector<Entry> Top(int board_id, int limit) override;
  std::vector<StoredEntry> All(int board_id) override;
  long long Count(int board_id) override;
  void Import(int board_id, const std::vector<StoredEntry>& entries,
              const std::vector<KeyRecord>& keys) override;
  std::optional<long long> SubmitRun(const RunSubmission& run) override;
  std::optional<RunRecord> FindRun(long long id) override;
  bool VerifyNextRun(const RunCheck& check) override;
  int RequeueUnfinishedRuns() override;
  std::vector<Entry> DayTop(int board_id, const std::string& day, int limit) override;
  std::optional<std::string> VerifiedRecording(long long id) override;

 private:
  /// Runs `work` on a pooled connection; a failure of the database becomes a StoreError, and a
  /// connection that broke is dropped, so the next call makes a new one.
  void Use(const std::function<void(PostgresConnection&)>& work);
  std::unique_ptr<PostgresConnection> Connect();

  std::string url_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::unique_ptr<PostgresConnection>> idle_;
  std::size_t open_ = 0;
};

}  // namespace sw::board
