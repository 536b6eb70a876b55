/*
 * Feeds bytes from streams, files or memory through zlib's crc32 into one running register. A
 * CRC32 object keeps adding until ClearCrc, so Compute continues from earlier input; the
 * crc32_utils functions start from a new object.
 */
#include "content/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

void CRC32::Accumulate(std::span<const uint8_t> buffer, size_t offset, size_t count) {
  if (offset >= buffer.size()) return;
  count = std::min(count, buffer.size() - offset);
  const uint8_t* p = buffer.data() + offset;
  while (count > 0) {
    // zlib takes the length as a uInt, so a longer buffer goes in pieces.
    const uInt chunk = static_cast<uInt>(std::min<size_t>(count, std::numeric_limits<uInt>::max()));
    crc_ = static_cast<uint32_t>(::crc32(crc_, p, chunk));
    p += chunk;
    count -= chunk;
  }
}

uint32_t CRC32::Compute(std::istream& stream) {
  std::vector<uint8_t> block(4096);
  for (;;) {
    stream.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    // The last block is usually short and sets the stream's fail state, so the loop trusts the
    // byte count instead.
    const std::streamsize n = stream.gcount();
    if (n <= 0) break;
    Accumulate(block, 0, static_cast<size_t>(n));
  }
  return crc_;
}

namespace crc32_utils {

uint32_t ComputeCRC32(std::istream& stream) { return CRC32().Compute(stream); }

uint32_t ComputeCRC32(const std::string& filename) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(filename, ec)) return 0;
  std::ifstream in(filename, std::ios::binary);
  if (!in) return 0;
  return ComputeCRC32(in);
}

uint32_t ComputeCRC32(std::span<const uint8_t> bytes) {
  CRC32 c;
  c.Accumulate(bytes);
  return c.crc();
}

}  // namespace crc32_utils
