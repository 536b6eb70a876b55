// Fuzz target: a bundle's zip archive as the game opens it. Any input is
// refused with a log line or opens with entries whose names stay inside
// their folder; reading every entry gives its bytes or nothing (a damaged
// entry), never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content/archive/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<ZipArchive> zip = ZipArchive::OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz");
  if (!zip) return 0;
  for (const ZipArchive::Entry& e : zip->entries()) {
    if (!IsContainedName(e.name)) std::abort();
    if (e.folder) continue;
    // Large claimed sizes are the archive's business to refuse.
    std::optional<std::vector<uint8_t>> bytes = zip->Read(e.name);
    if (bytes && bytes->size() != e.size) std::abort();
  }
  return 0;
}
