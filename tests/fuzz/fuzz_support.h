// Shared by the fuzz targets: silenced error lines (every refused input logs
// one; the sanitizers' reports and libFuzzer's own output are unaffected) and
// a check that aborts with a message, so that a broken promise of the code
// under test counts as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace fuzz {

// Error lines stay visible with TN_FUZZ_LOG=1 (for reading one crash).
inline void QuietLog() {
  if (!std::getenv("TN_FUZZ_LOG")) std::cerr.rdbuf(nullptr);
}

inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
