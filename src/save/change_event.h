#pragma once
// An event without arguments: listeners called in the order they were added.
#include <functional>
#include <utility>
#include <vector>

namespace Core::Management {

/// The change notification of the store's records.
class ChangeEvent {
 public:
  using Listener = std::function<void()>;

  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
  }
  /// Removes a listener; an unknown id changes nothing.
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  /// Calls every listener in order. A copy is walked, so a listener may remove itself.
  void Invoke() const {
    auto copy = listeners_;
    for (auto& [id, listener] : copy) {
      if (listener) listener();
    }
  }
  bool Empty() const { return listeners_.empty(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 1;
};

}  // namespace Core::Management
