#pragma once
// GCC 12 at -O3 (the Release build) reports overlapping copies (-Wrestrict) inside libstdc++'s
// own string code where a literal is put before a temporary string or a one-letter literal is
// assigned (GCC bugs 105329 and 105651): those copies never overlap. Wrapped around the
// statements where it arises, so every build keeps warnings as errors and the warning stays on
// everywhere else. Other compilers see nothing.
#if defined(__GNUC__) && !defined(__clang__)
#define SW_FALSE_RESTRICT_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define SW_FALSE_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define SW_FALSE_RESTRICT_BEGIN
#define SW_FALSE_RESTRICT_END
#endif
