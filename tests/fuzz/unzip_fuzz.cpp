// Fuzz target: extracting a zip archive to disk. Whatever the archive holds,
// extraction writes only inside its destination folder: the work folder ends
// up holding the archive, the destination and nothing else, and an
// extraction that reports success wrote every entry (folders as folders,
// files whole).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "content/archive/zip_archive.h"
#include "content/archive/zip_helper.h"
#include "tests/fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder of this process, removed at exit.
struct WorkFolder {
  fs::path path = fs::temp_directory_path() / ("tn-unzip-fuzz-" + std::to_string(::getpid()));
  WorkFolder() {
    fs::remove_all(path);
    fs::create_directories(path / "in");
  }
  ~WorkFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// After a reported success every entry is on disk as the last entry naming
// its path left it: a folder, or a file of the entry's length.
void CheckWritten(const fs::path& archive, const fs::path& dest) {
  const std::unique_ptr<ZipArchive> zip = ZipArchive::Open(archive.string());
  fuzz::Check(zip != nullptr, "an extracted archive opens");
  std::map<std::string, const ZipArchive::Entry*> last;
  for (const ZipArchive::Entry& entry : zip->entries()) {
    std::string name = entry.name;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::string path = (dest / name).lexically_normal().generic_string();
    while (path.ends_with('/')) path.pop_back();
    last[path] = &entry;
  }
  std::error_code ec;
  for (const auto& [path, entry] : last) {
    if (entry->folder) {
      fuzz::Check(fs::is_directory(path, ec), "folder entries make folders");
    } else {
      fuzz::Check(fs::is_regular_file(path, ec), "file entries make files");
      fuzz::Check(fs::file_size(path, ec) == entry->size, "files are written whole");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const WorkFolder folder;
  const fs::path& work = folder.path;
  const fs::path archive = work / "in" / "bundle.zip";
  const fs::path dest = work / "out" / "dest";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const bool ok = ZipHelper::UnzipFile(archive.string(), dest.string() + "/");

  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(work, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(work);
    const std::string text = relative.generic_string();
    fuzz::Check(text == "in" || text == "in/bundle.zip" || text == "out" || text == "out/dest" ||
                    text.starts_with("out/dest/"),
                "extraction stays in its destination");
    fuzz::Check(!it->is_symlink(), "extraction makes no links");
  }
  if (ok) CheckWritten(archive, dest);
  fs::remove_all(work / "out", ec);
  return 0;
}
