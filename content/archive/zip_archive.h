// Zip archives through minizip (zlib's contrib): a reader that takes in the
// central directory when it opens and reads single entries on request, and
// a writer that adds entries one after another. Bundles are such archives.
//
//   std::unique_ptr<ZipArchive> zip = ZipArchive::Open(path);
//   if (zip && zip->Contains("assets/ui/bar.png")) auto bytes = zip->Read("assets/ui/bar.png");
//
// Damaged archives are refused with a log line (Open answers nullptr, Read
// nothing); an entry is only handed out once its length and CRC-32 check.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class ZipArchive {
 public:
  struct Entry {
    std::string name;
    uint64_t compressedSize = 0;
    uint64_t size = 0;  // uncompressed
    uint32_t crc = 0;
    bool folder = false;  // a name ending with "/"
  };

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens the archive file and reads its central directory; nullptr (logged)
  // when the file is missing or damaged.
  static std::unique_ptr<ZipArchive> Open(const std::string& path);
  // The same over bytes in memory (kept by the archive).
  static std::unique_ptr<ZipArchive> OpenMemory(std::vector<uint8_t> bytes, std::string label = "memory");

  // Entries in directory order. Names that would leave their folder
  // (absolute, "..") are left out with a log line; so are encrypted entries.
  const std::vector<Entry>& entries() const { return entries_; }
  bool Contains(const std::string& name) const { return index_.count(name) != 0; }
  const Entry* Find(const std::string& name) const;
  // The entry's bytes, checked against its length and CRC; nothing (logged)
  // when it is missing or damaged.
  std::optional<std::vector<uint8_t>> Read(const std::string& name);
  // Entry by entry into `sink` (chunks of up to 2048 bytes); false (logged)
  // when the entry is damaged. `sink` answering false stops with false.
  template <class Sink>
  bool ReadTo(const std::string& name, Sink&& sink);
  const std::string& label() const { return label_; }
  // Entries the directory scan left out.
  size_t refusedEntries() const { return refused_; }

 private:
  struct Impl;
  explicit ZipArchive(std::unique_ptr<Impl> impl);
  bool ReadChunks(const std::string& name, bool (*call)(void*, std::span<const uint8_t>), void* context);
  bool ScanDirectory();

  std::unique_ptr<Impl> impl_;
  std::string label_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
  size_t refused_ = 0;
};

template <class Sink>
bool ZipArchive::ReadTo(const std::string& name, Sink&& sink) {
  auto call = [](void* context, std::span<const uint8_t> chunk) {
    return (*static_cast<Sink*>(context))(chunk);
  };
  return ReadChunks(name, call, &sink);
}

// Writes a new archive (replacing any file at the path).
class ZipWriter {
 public:
  ~ZipWriter();  // closes the archive when Close was not called
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // nullptr (logged) when the file cannot be made.
  static std::unique_ptr<ZipWriter> Create(const std::string& path, int level = 9);
  // Adds one file entry stamped with the local time now.
  bool Add(const std::string& name, std::span<const uint8_t> bytes);
  // Writes the central directory; false (logged) on failure.
  bool Close();

 private:
  ZipWriter() = default;
  void* zip_ = nullptr;
  int level_ = 9;
  std::string path_;
};

// True for an entry or file name that stays inside its folder: relative, no
// ".." step, no drive letter or URL, no NUL byte. Back-slashes count as
// separators.
bool IsContainedName(const std::string& name);
