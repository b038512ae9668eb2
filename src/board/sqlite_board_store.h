#pragma once
// SqliteBoardStore: a board in one SQLite file, in WAL mode with synchronous FULL, so a store
// that was answered has reached the disk. Writes go through one writer thread that commits the
// writes waiting at that moment together (one sync for many), and each is answered only after
// its commit; reads run on connections of their own, beside the writer.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/board_store.h"

struct sqlite3;

namespace sw::board {

class SqliteConnection;

class SqliteBoardStore : public BoardStore {
 public:
  /// Opens (and creates) the file; throws StoreError when it cannot.
  explicit SqliteBoardStore(std::string path);
  ~SqliteBoardStore() override;
  SqliteBoardStore(const SqliteBoardStore&) = delete;
  SqliteBoardStore& operator=(const SqliteBoardStore&) = delete;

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
  struct Job {
    std::function<void(SqliteConnection&)> run;
    std::exception_ptr error;
    bool done = false;
  };
  /// Runs `work` inside the writer's next transaction and returns once that has committed.
  void Write(std::function<void(SqliteConnection&)> work);
  /// Runs `work` on a reading connection of its own.
  void Read(const std::function<void(SqliteConnection&)>& work);
  void WriterLoop();
  std::unique_ptr<SqliteConnection> Connect();

  std::string path_;
  std::unique_ptr<SqliteConnection> writer_;
  std::mutex jobs_mutex_;
  std::condition_variable jobs_ready_;
  std::condition_variable jobs_done_;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool stopping_ = false;
  std::thread writer_thread_;
  std::mutex readers_mutex_;
  std::vector<std::unique_ptr<SqliteConnection>> readers_;
};

}  // namespace sw::board
