/*
 * Packs folders or file lists into a zip and unpacks zips into a folder. Both CreateZip forms set
 * the shared rootPath, then walk the input through CreateZipFiles and AddPath, which call each
 * other to descend into folders; EntryName cuts rootPath off each file path. UnzipFile goes the
 * other way, resolving each entry inside the destination before writing it. A failed item makes
 * the result false but does not stop the remaining ones.
 */
#include "content/archive/zip_helper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/archive/zip_archive.h"
#include "content/file_helper.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Debug::LogError;

namespace {

bool AddPath(const fs::path& path, ZipWriter& zip) {
  std::error_code ec;
  // Tested before is_directory, which follows links: a link to a parent folder would otherwise be
  // descended without end. Returning true means a skipped link does not fail the archive.
  if (fs::is_symlink(path, ec)) {
    LogError("Symbolic link not zipped: " + path.string());
    return true;
  }
  if (fs::is_directory(path, ec)) return ZipHelper::CreateZipFiles(path.string(), zip);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("Can not read file to zip: " + path.string());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return zip.Add(ZipHelper::EntryName(path.string()), bytes);
}

}  // namespace

// With rootPath "out/level/", the path "out/level/a/b.txt" becomes "a/b.txt". A path that does not
// start with rootPath keeps its full length.
std::string ZipHelper::EntryName(const std::string& path) {
  std::string name = path;
  if (!rootPath.empty() && name.starts_with(rootPath)) name.erase(0, rootPath.size());
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

bool ZipHelper::CreateZip(std::string sourceFilePath, const std::string& destinationZipFilePath) {
  // The slash belongs to the prefix EntryName cuts; without it names would begin with "/".
  if (!sourceFilePath.ends_with('/')) sourceFilePath += '/';
  // Must be set before CreateZipFiles runs. It is static, so only one archive may be built at a
  // time.
  rootPath = sourceFilePath;
  std::unique_ptr<ZipWriter> zip = ZipWriter::Create(destinationZipFilePath, 9);
  if (!zip) return false;
  const bool added = CreateZipFiles(sourceFilePath, *zip);
  // Close stands first so that the central directory is written even when some file could not be
  // added.
  return zip->Close() && added;
}

bool ZipHelper::CreateZip(const std::vector<std::string>& files, const std::string& parentPath,
                          const std::string& dest) {
  std::unique_ptr<ZipWriter> zip = ZipWriter::Create(dest, 9);
  if (!zip) return false;
  rootPath = parentPath;
  const bool added = CreateZipFiles(files, *zip);
  return zip->Close() && added;
}

bool ZipHelper::CreateZipFiles(const std::string& sourceFilePath, ZipWriter& zipStream) {
  std::error_code ec;
  std::vector<fs::path> children;
  for (const fs::directory_entry& e : fs::directory_iterator(sourceFilePath, ec))
    children.push_back(e.path());
  if (ec) {
    LogError("Can not list folder to zip: " + sourceFilePath);
    return false;
  }
  // Directory iteration has no defined order; sorting gives the same entry order on each run.
  std::sort(children.begin(), children.end());
  bool ok = true;
  // AddPath stands left of && so that it still runs after an earlier failure.
  for (const fs::path& child : children) ok = AddPath(child, zipStream) && ok;
  return ok;
}

bool ZipHelper::CreateZipFiles(const std::vector<std::string>& filesArray, ZipWriter& zipStream) {
  bool ok = true;
  for (const std::string& path : filesArray) ok = AddPath(path, zipStream) && ok;
  return ok;
}

bool ZipHelper::UnzipFile(const std::string& srcDirPath, const std::string& destDirPath) {
  std::unique_ptr<ZipArchive> zip = ZipArchive::Open(srcDirPath);
  if (!zip) return false;
  std::string dest = destDirPath;
  while (dest.size() > 1 && dest.ends_with('/')) dest.pop_back();
  FileHelper::ConfirmDirectory(dest);
  bool ok = true;
  for (const ZipArchive::Entry& entry : zip->entries()) {
    std::optional<std::string> target = FileHelper::ResolveInside(dest, entry.name);
    if (!target) {
      ok = false;
      continue;
    }
    std::error_code ec;
    if (entry.folder) {
      // A file of that name (an earlier entry's) is in the way.
      fs::create_directories(*target, ec);
      if (!fs::is_directory(*target)) {
        LogError("Zip folder not made: \"" + entry.name + "\" at " + *target);
        ok = false;
      }
      continue;
    }
    fs::create_directories(fs::path(*target).parent_path(), ec);
    // Links made by earlier entries are caught above; the file itself is written fresh.
    fs::remove(*target, ec);
    std::ofstream out(*target, std::ios::binary | std::ios::trunc);
    // Chunks reach the disk before the entry's checks are complete, so a false result can leave a
    // partial file, which is removed below.
    const bool written = out && zip->ReadTo(entry.name, [&](std::span<const uint8_t> chunk) {
      out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
      return static_cast<bool>(out);
    });
    // Closing flushes the last buffered bytes; a full disk may only show up here, hence the second
    // test of out.
    out.close();
    if (!written || !out) {
      LogError("Zip entry not extracted: \"" + entry.name + "\" to " + *target);
      fs::remove(*target, ec);
      ok = false;
    }
  }
  // Names the directory scan left out (leaving the folder, encrypted) count as refusals.
  return ok && zip->refusedEntries() == 0;
}
