#pragma once
// Whether what a program printed reached its standard output (or any stream): a full device or
// a closed pipe fails writes silently until someone looks.
#include <iosfwd>
#include <string>

namespace sw::files {

/// Flushes `out` and tells whether everything written to it arrived. When not, `error` gets
/// "cannot write to NAME", with the system's reason when the flush gave one.
bool FlushedWhole(std::ostream& out, const std::string& name, std::string* error);

}  // namespace sw::files
