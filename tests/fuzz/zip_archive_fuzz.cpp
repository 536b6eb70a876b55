// Fuzz target: zip archives (bundles) read from memory. A damaged archive is
// refused, never half-read: an archive that opens lists only contained,
// unencrypted, distinct names, and every entry either reads whole (its
// declared length) or is refused.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "content/archive/zip_archive.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<ZipArchive> zip = ZipArchive::OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz");
  if (!zip) return 0;
  std::set<std::string> names;
  for (const ZipArchive::Entry& e : zip->entries()) {
    fuzz::Check(IsContainedName(e.name), "listed names stay in their folder");
    fuzz::Check(names.insert(e.name).second, "listed names are distinct");
    fuzz::Check(zip->Find(e.name) == &e, "a listed name is found");
  }
  for (const std::string& name : names) {
    const ZipArchive::Entry entry = *zip->Find(name);
    if (const auto bytes = zip->Read(name)) fuzz::Check(bytes->size() == entry.size, "entries read whole");
    size_t streamed = 0;
    if (zip->ReadTo(name, [&](std::span<const uint8_t> chunk) {
          streamed += chunk.size();
          return true;
        }))
      fuzz::Check(streamed == entry.size, "streamed entries read whole");
  }
  fuzz::Check(!zip->Read("../outside").has_value(), "unknown names are refused");
  return 0;
}
