#pragma once
// LB_Request: what the three leaderboard request components share. Each start posts one form
// to the service and waits for the end of the exchange frame by frame; a transport failure or
// an HTTP error starts the same request again after 5 s of game time, for as long as it takes.
// A request keeps its object through scene loads, so it outlives the scene that started it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/http/form_body.h"

namespace sw {

class HttpRequest;
struct Status;

class LB_Request : public Component {
 public:
  /// Seconds of game time between a failed attempt and the next.
  static constexpr float kRetryDelay = 5.0f;

  void Awake() override;

 protected:
  /// One attempt: posts `form` to the service's `path` (as multipart/form-data when asked, for
  /// large values) and hands a complete answer to Answered.
  Routine WaitForRequest(std::string path, FormBody form, bool multipart = false);
  /// Waits kRetryDelay of game time, then calls Repeat.
  Routine Queue();
  /// The service answered without a transport or HTTP error.
  virtual void Answered(const HttpRequest& reply) = 0;
  /// Starts the request again with the parameters of its last start.
  virtual void Repeat() = 0;
  /// No web board is set up, so nothing was sent and nothing will come.
  virtual void Unanswerable() {}
  /// An attempt failed (no connection, an HTTP error); the next one follows in kRetryDelay.
  virtual void Failed() {}
  /// The operation's name in the log.
  virtual const char* Operation() const = 0;
  /// Writes a warning with the key of this request (and of the settings) taken out.
  void Warn(const std::string& message, const std::string& key) const;
  /// Writes an error reply's message as a warning (its code when it has none).
  void WarnErrorReply(const Status& status, const std::string& key) const;

 private:
  bool failing_ = false;  // the last attempt failed: a streak of failures is logged once
};

}  // namespace sw
