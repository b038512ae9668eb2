#include "platform/files/output_stream.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace sw::files {

bool FlushedWhole(std::ostream& out, const std::string& name, std::string* error) {
  errno = 0;
  out.flush();
  if (out) return true;
  // A write that failed earlier leaves nothing for the flush to report: then no reason is
  // better than a stale one.
  const int reason = errno;
  if (error) {
    *error = "cannot write to " + name;
    if (reason != 0) *error += std::string(": ") + std::strerror(reason);
  }
  return false;
}

}  // namespace sw::files
