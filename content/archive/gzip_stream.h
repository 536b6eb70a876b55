// Gzip (RFC 1952) with the file name and a comment in the header: a writer
// over any output stream, and a reader for whole gzip files.
//
//   std::ofstream file("save.gz", std::ios::binary);
//   GZipOutputStreamWithName gz(file, "save.json", "autosave");
//   gz.Write(bytes);
//   gz.Finish();
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

class GZipOutputStreamWithName {
 public:
  GZipOutputStreamWithName(std::ostream& baseOutputStream, std::string fileName, std::string comment);
  explicit GZipOutputStreamWithName(std::ostream& baseOutputStream, int size = 4096);
  ~GZipOutputStreamWithName();  // closes (finishing first)
  GZipOutputStreamWithName(const GZipOutputStreamWithName&) = delete;
  GZipOutputStreamWithName& operator=(const GZipOutputStreamWithName&) = delete;

  // Deflate level 0..9 (or -1, zlib's default), for data written from now on.
  void SetLevel(int level);
  int GetLevel() const { return level_; }
  // Writes the header first; throws std::logic_error "Write not permitted in
  // current state" after Finish.
  void Write(std::span<const uint8_t> bytes);
  void Write(const std::string& text) {
    Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  // Ends the deflate stream and writes the trailer; throws std::logic_error
  // "Finish() already called" the second time.
  void Finish();
  void Close();
  // False once the base stream failed.
  bool good() const { return static_cast<bool>(out_); }

 private:
  enum class State { Header, Footer, Finished, Closed };
  void WriteHeader();
  void Deflate(int flush);

  std::ostream& out_;
  std::string fileName_, comment_;
  int level_ = Z_DEFAULT_COMPRESSION;
  uint32_t crc_ = 0;
  uint64_t length_ = 0;
  State state_ = State::Header;
  z_stream z_{};
  bool zReady_ = false;
  std::vector<uint8_t> buffer_;
};

struct GZipContent {
  std::vector<uint8_t> bytes;
  std::string fileName;  // from the header; "" when absent
  std::string comment;
};

// The content of a gzip file; nothing (logged) when it is truncated,
// damaged, fails its CRC or length, or would unpack past `maxBytes`.
std::optional<GZipContent> ReadGZip(std::span<const uint8_t> gzip, uint64_t maxBytes = 1ull << 30);
