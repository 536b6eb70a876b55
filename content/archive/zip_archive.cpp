/*
 * Reads and writes zip archives through minizip. A reader is opened over a file or a block of
 * memory, each served by its own set of callbacks; ScanDirectory then walks the central directory
 * once and builds the entry list, the name index and the positions. Later reads look a name up,
 * jump to its stored position and hand out the data in chunks, checking size and checksum at the
 * end. All reads on one archive share a single minizip handle, so they must not overlap. The
 * writer adds entries one by one, and closing it writes the directory that makes the file
 * readable.
 */
#include "content/archive/zip_archive.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sstream>

#include "engine/log.h"

using engine::Debug::LogError;

namespace {

// Bytes in memory served through minizip's file functions.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  uint64_t pos = 0;
};

// The stream minizip gets is the MemoryFile itself; the name is ignored. Its owner is Impl, which
// is why MemClose has nothing to free.
voidpf MemOpen(voidpf opaque, const void*, int) { return opaque; }
uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  // A read past the end is shortened rather than failed, and at the end it returns 0.
  const uint64_t left = f->pos < f->bytes.size() ? f->bytes.size() - f->pos : 0;
  const uLong n = static_cast<uLong>(std::min<uint64_t>(left, size));
  if (n) std::memcpy(buf, f->bytes.data() + f->pos, n);
  f->pos += n;
  return n;
}
// Zero bytes written signals failure: these archives are read-only.
uLong MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->pos; }
long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = f->pos;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = f->bytes.size();
  // The first test keeps base + offset from wrapping round. Landing exactly on the end is allowed:
  // with 100 bytes and pos 40, moving on by 60 works and by 61 fails.
  if (offset > UINT64_MAX - base || base + offset > f->bytes.size()) return -1;
  f->pos = base + offset;
  return 0;
}
int MemClose(voidpf, voidpf) { return 0; }
int MemError(voidpf, voidpf) { return 0; }

// A file whose last kTailBytes are held in memory: the central directory
// (and the end record) sit there, so reading the directory takes one read
// instead of a seek and a read per entry. Other reads go to the file.
constexpr uint64_t kTailBytes = 1 << 20;
// Owns the FILE and closes it, since the close callback does nothing. `pos` is the position
// minizip sees; the FILE's own position may differ.
struct TailCachedFile {
  FILE* file = nullptr;
  uint64_t length = 0;
  uint64_t pos = 0;
  uint64_t tailStart = 0;
  std::vector<uint8_t> tail;
  ~TailCachedFile() {
    if (file) std::fclose(file);
  }
};

voidpf TailOpen(voidpf opaque, const void*, int) { return opaque; }
uLong TailRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<TailCachedFile*>(stream);
  if (f->pos >= f->length) return 0;
  const uLong n = static_cast<uLong>(std::min<uint64_t>(f->length - f->pos, size));
  // n is already cut to the file's end, so a read starting in the tail stays inside it. One that
  // starts before tailStart goes to the file in full, even if it runs on into the tail.
  if (f->pos >= f->tailStart) {
    std::memcpy(buf, f->tail.data() + (f->pos - f->tailStart), n);
    f->pos += n;
    return n;
  }
  // Needed before each file read, because TailSeek and reads from the tail move only `pos`.
  if (std::fseek(f->file, static_cast<long>(f->pos), SEEK_SET) != 0) return 0;
  const size_t got = std::fread(buf, 1, n, f->file);
  f->pos += got;
  return static_cast<uLong>(got);
}
ZPOS64_T TailTell(voidpf, voidpf stream) { return static_cast<TailCachedFile*>(stream)->pos; }
long TailSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<TailCachedFile*>(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = f->pos;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = f->length;
  if (offset > UINT64_MAX - base || base + offset > f->length) return -1;
  f->pos = base + offset;
  return 0;
}
int TailError(voidpf, voidpf stream) { return std::ferror(static_cast<TailCachedFile*>(stream)->file); }

// Every central-directory record takes at least 46 bytes, so no archive of
// n bytes holds more than n / 46 entries; a directory claiming more is bogus.
constexpr uint64_t kMinRecord = 46;
// The largest piece ReadChunks passes to its callback at once.
constexpr size_t kChunk = 2048;

}  // namespace

// Decides whether an entry name stays below the folder it is unpacked into. Absolute paths,
// URL-like names and a colon as second character ("C:x") are refused, with both slash kinds
// treated as separators.
bool IsContainedName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find("://") != std::string::npos) return false;
  if (name.size() > 1 && name[1] == ':') return false;
  // A NUL byte would end the name early once it is a file path: "a\0b" would write "a".
  if (name.find('\0') != std::string::npos) return false;
  // No ".." step between separators ('/' or '\\').
  size_t start = 0;
  // Running to i == size treats the end as a separator, so a final step is tested as well: in
  // "x/.." start is 2 and i is 4, which refuses it. "a/..b" and "..." pass, as their steps are
  // longer than two characters.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (i - start == 2 && name[start] == '.' && name[start + 1] == '.') return false;
      start = i + 1;
    }
  }
  return true;
}

struct ZipArchive::Impl {
  unzFile file = nullptr;
  std::unique_ptr<MemoryFile> memory;
  std::unique_ptr<TailCachedFile> disk;
  uint64_t length = 0;
  std::vector<unz64_file_pos> positions;  // by entry index
  // The handle is closed before the members are destroyed, because minizip still calls back into
  // `memory` or `disk` while closing.
  ~Impl() {
    if (file) unzClose(file);
  }
};

ZipArchive::ZipArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  auto disk = std::make_unique<TailCachedFile>();
  disk->file = std::fopen(path.c_str(), "rb");
  if (!disk->file) {
    LogError("Zip archive not found: " + path);
    return nullptr;
  }
  std::fseek(disk->file, 0, SEEK_END);
  disk->length = static_cast<uint64_t>(std::max(0L, std::ftell(disk->file)));
  // A 3 MiB file gets tailStart at 2 MiB and a 1 MiB tail; a file up to 1 MiB is held whole, with
  // tailStart 0.
  disk->tailStart = disk->length > kTailBytes ? disk->length - kTailBytes : 0;
  disk->tail.resize(disk->length - disk->tailStart);
  if (std::fseek(disk->file, static_cast<long>(disk->tailStart), SEEK_SET) != 0 ||
      std::fread(disk->tail.data(), 1, disk->tail.size(), disk->file) != disk->tail.size()) {
    LogError("Zip archive cannot be read: " + path);
    return nullptr;
  }
  impl->length = disk->length;
  zlib_filefunc64_def io{};
  io.zopen64_file = TailOpen;
  io.zread_file = TailRead;
  io.zwrite_file = MemWrite;
  io.ztell64_file = TailTell;
  io.zseek64_file = TailSeek;
  io.zclose_file = MemClose;
  io.zerror_file = TailError;
  // Moving the unique_ptr on the next line does not move the object, so this raw pointer stays
  // valid as long as Impl lives.
  io.opaque = disk.get();
  impl->disk = std::move(disk);
  impl->file = unzOpen2_64(path.c_str(), &io);
  if (!impl->file) {
    LogError("Zip archive damaged (no central directory): " + path);
    return nullptr;
  }
  std::unique_ptr<ZipArchive> zip(new ZipArchive(std::move(impl)));
  // Set before ScanDirectory, whose log lines use it.
  zip->label_ = path;
  if (!zip->ScanDirectory()) return nullptr;
  return zip;
}

// Takes over the bytes. The label serves log lines only, as MemOpen ignores the name it is given.
std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes, std::string label) {
  auto impl = std::make_unique<Impl>();
  impl->memory = std::make_unique<MemoryFile>();
  impl->memory->bytes = std::move(bytes);
  impl->length = impl->memory->bytes.size();
  zlib_filefunc64_def io{};
  io.zopen64_file = MemOpen;
  io.zread_file = MemRead;
  io.zwrite_file = MemWrite;
  io.ztell64_file = MemTell;
  io.zseek64_file = MemSeek;
  io.zclose_file = MemClose;
  io.zerror_file = MemError;
  io.opaque = impl->memory.get();
  impl->file = unzOpen2_64(label.c_str(), &io);
  if (!impl->file) {
    LogError("Zip archive damaged (no central directory): " + label);
    return nullptr;
  }
  std::unique_ptr<ZipArchive> zip(new ZipArchive(std::move(impl)));
  zip->label_ = std::move(label);
  if (!zip->ScanDirectory()) return nullptr;
  return zip;
}

// Fills entries_, index_ and positions in step. A damaged directory fails the whole archive, while
// a refused entry is logged, counted and left out.
bool ZipArchive::ScanDirectory() {
  unzFile uf = impl_->file;
  unz_global_info64 global{};
  // Bounds the loop before it starts: a 1000-byte archive may claim up to 1000 / 46 + 1 = 22
  // entries.
  if (unzGetGlobalInfo64(uf, &global) != UNZ_OK || global.number_entry > impl_->length / kMinRecord + 1) {
    LogError("Zip archive damaged (entry count): " + label_);
    return false;
  }
  if (global.number_entry == 0) return true;
  int status = unzGoToFirstFile(uf);
  for (uint64_t i = 0; i < global.number_entry; ++i) {
    // Holds the result of the last move, so a directory that ends before its stated count is
    // caught here.
    if (status != UNZ_OK) {
      LogError("Zip archive damaged (central directory): " + label_);
      return false;
    }
    unz_file_info64 info{};
    // Names may be up to 1023 bytes; a longer one would arrive cut off and fails the archive
    // below.
    char name[1024];
    if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename >= sizeof name) {
      LogError("Zip archive damaged (entry header): " + label_);
      return false;
    }
    unz64_file_pos pos{};
    unzGetFilePos64(uf, &pos);
    Entry e;
    // Copied by length, not up to the first zero, so that IsContainedName can see a NUL inside the
    // name.
    e.name.assign(name, info.size_filename);
    e.compressedSize = info.compressed_size;
    e.size = info.uncompressed_size;
    e.crc = static_cast<uint32_t>(info.crc);
    e.folder = e.name.ends_with('/');
    if (!IsContainedName(e.name)) {
      LogError("Zip entry refused, it leaves its folder: \"" + e.name + "\" in " + label_);
      ++refused_;
    } else if (info.flag & 1) {
      LogError("Zip entry refused, it is encrypted: \"" + e.name + "\" in " + label_);
      ++refused_;
    } else if (index_.count(e.name) == 0) {
      // The size before push_back is the index the entry is about to get, and the name must be
      // copied before `e` is moved. When a name occurs twice the first entry wins; the later one
      // is skipped without a log line and not counted as refused.
      index_.emplace(e.name, entries_.size());
      entries_.push_back(std::move(e));
      impl_->positions.push_back(pos);
    }
    if (i + 1 < global.number_entry) status = unzGoToNextFile(uf);
  }
  return true;
}

// Null for an unknown name and for refused entries. The pointer refers into entries_, so it must
// not outlive the archive.
const ZipArchive::Entry* ZipArchive::Find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

bool ZipArchive::ReadChunks(const std::string& name, bool (*call)(void*, std::span<const uint8_t>),
                            void* context) {
  // The callback must not read from the same archive, since that would move the shared handle off
  // the open entry. Chunks are delivered before the checksum is known, so on false the caller has
  // to discard what it received.
  auto it = index_.find(name);
  if (it == index_.end()) {
    LogError("Zip entry not found: \"" + name + "\" in " + label_);
    return false;
  }
  const Entry& entry = entries_[it->second];
  unzFile uf = impl_->file;
  unz64_file_pos pos = impl_->positions[it->second];
  if (unzGoToFilePos64(uf, &pos) != UNZ_OK || unzOpenCurrentFile(uf) != UNZ_OK) {
    LogError("Zip entry damaged: \"" + name + "\" in " + label_);
    return false;
  }
  uint8_t buffer[kChunk];
  uint64_t total = 0;
  bool ok = true;
  for (;;) {
    const int n = unzReadCurrentFile(uf, buffer, sizeof buffer);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // A callback returning false stops the read. That is the caller's choice, so nothing is
    // logged.
    if (!call(context, std::span<const uint8_t>(buffer, static_cast<size_t>(n)))) {
      unzCloseCurrentFile(uf);
      return false;
    }
  }
  // Once an entry has been read to its end, closing it compares the CRC and returns UNZ_CRCERROR
  // on a mismatch.
  const int closed = unzCloseCurrentFile(uf);
  if (!ok || closed != UNZ_OK || total != entry.size) {
    LogError("Zip entry damaged (" + std::string(closed == UNZ_CRCERROR ? "checksum" : "data") + "): \"" +
             name + "\" in " + label_);
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(const std::string& name) {
  std::vector<uint8_t> out;
  // The directory's size is only a claim, so the reservation is capped by the archive's real
  // length: 1000 bytes allow at most 12096. A larger entry still fits, as the vector grows while
  // reading.
  if (const Entry* e = Find(name))
    out.reserve(static_cast<size_t>(std::min<uint64_t>(e->size, impl_->length * 8 + 4096)));
  if (!ReadTo(name, [&](std::span<const uint8_t> chunk) {
        out.insert(out.end(), chunk.begin(), chunk.end());
        return true;
      })) {
    return std::nullopt;
  }
  return out;
}

// Finishes an archive that was not closed, but a failure goes unreported here; call Close to learn
// of it.
ZipWriter::~ZipWriter() {
  if (zip_) zipClose(static_cast<zipFile>(zip_), nullptr);
}

std::unique_ptr<ZipWriter> ZipWriter::Create(const std::string& path, int level) {
  // APPEND_STATUS_CREATE starts a new archive, replacing an existing file at that path.
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) {
    LogError("Can not create zip archive: " + path);
    return nullptr;
  }
  std::unique_ptr<ZipWriter> w(new ZipWriter());
  w->zip_ = zf;
  w->level_ = level;
  w->path_ = path;
  return w;
}

// The name is stored as given. Adding one twice writes two entries, of which ZipArchive keeps the
// first.
bool ZipWriter::Add(const std::string& name, std::span<const uint8_t> bytes) {
  if (!zip_) return false;
  zip_fileinfo zi{};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  zi.tmz_date.tm_sec = static_cast<uInt>(t.tm_sec);
  zi.tmz_date.tm_min = static_cast<uInt>(t.tm_min);
  zi.tmz_date.tm_hour = static_cast<uInt>(t.tm_hour);
  zi.tmz_date.tm_mday = static_cast<uInt>(t.tm_mday);
  zi.tmz_date.tm_mon = static_cast<uInt>(t.tm_mon);
  // std::tm counts years from 1900 while minizip takes the full year: 124 becomes 2024. Months
  // count from 0 in both.
  zi.tmz_date.tm_year = static_cast<uInt>(t.tm_year + 1900);
  auto zf = static_cast<zipFile>(zip_);
  // Must be known before any data is written, because it settles the layout of the entry's header.
  // 0xFFFFFFFF itself counts as large, as zip uses that value to mark a 64-bit size.
  const int large = bytes.size() >= 0xFFFFFFFFu ? 1 : 0;
  // Level 0 stores the bytes without compression.
  bool ok = zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                  level_ ? Z_DEFLATED : 0, level_, large) == ZIP_OK;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    // minizip takes an unsigned int length, so large data goes in pieces: 2.5 GiB as 1, 1 and 0.5
    // GiB.
    const unsigned n = static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1u << 30));
    ok = zipWriteInFileInZip(zf, bytes.data() + done, n) == ZIP_OK;
    done += n;
  }
  // The close comes first in the expression so that it runs even after a failed write; the &&
  // keeps the earlier failure.
  ok = zipCloseFileInZip(zf) == ZIP_OK && ok;
  if (!ok) LogError("Can not add \"" + name + "\" to zip archive " + path_);
  return ok;
}

bool ZipWriter::Close() {
  if (!zip_) return false;
  const bool ok = zipClose(static_cast<zipFile>(zip_), nullptr) == ZIP_OK;
  // zipClose releases the handle even when it fails, so it is cleared either way. Afterwards Add
  // and a second Close return false, and the destructor does nothing.
  zip_ = nullptr;
  if (!ok) LogError("Can not finish zip archive " + path_);
  return ok;
}
