// The standard CRC-32 (ISO-HDLC, the one zip uses): reflected polynomial
// 0xEDB88320, register started at 0xFFFFFFFF, result complemented. The
// table and the arithmetic are zlib's.
//
//   CRC32 c;
//   uint32_t sum = c.Compute(stream);   // or Accumulate(...) block by block
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <string>

class CRC32 {
 public:
  CRC32() = default;
  // Reads `stream` in 4096-byte blocks to its end; the CRC of everything read.
  uint32_t Compute(std::istream& stream);
  // Adds `count` bytes of `buffer` from `offset` (clamped to the buffer).
  void Accumulate(std::span<const uint8_t> buffer, size_t offset, size_t count);
  void Accumulate(std::span<const uint8_t> buffer) { Accumulate(buffer, 0, buffer.size()); }
  // Back to the empty state.
  void ClearCrc() { crc_ = 0; }
  // The CRC of what was accumulated so far.
  uint32_t crc() const { return crc_; }

 private:
  uint32_t crc_ = 0;  // zlib keeps the complemented register; 0 is the empty CRC
};

namespace crc32_utils {
// The CRC of the whole stream.
uint32_t ComputeCRC32(std::istream& stream);
// The CRC of the file's bytes; 0 when the file does not exist.
uint32_t ComputeCRC32(const std::string& filename);
// The CRC of a byte range.
uint32_t ComputeCRC32(std::span<const uint8_t> bytes);
}  // namespace crc32_utils
