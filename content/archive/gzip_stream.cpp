/*
 * Writes gzip by placing a hand-made header and trailer around zlib's raw deflate, and reads it
 * back with zlib's own gzip decoding. The writer moves through states: the first Write or Finish
 * emits the header and starts deflate, writes update the checksum and length next to the
 * compressed output, and Finish adds the trailer. Output goes to a borrowed base stream, which
 * must outlive the writer because the destructor may still write to it. ReadGZip shares nothing
 * with the writer and inflates a whole buffer in memory under a size limit.
 */
#include "content/archive/gzip_stream.h"

#include <ctime>
#include <stdexcept>

#include "engine/log.h"

namespace {

// The header's text: ASCII only, no zero bytes.
std::string Ascii(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c != 0) out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}

void PutLe32(std::ostream& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}

}  // namespace

GZipOutputStreamWithName::GZipOutputStreamWithName(std::ostream& baseOutputStream, std::string fileName,
                                                   std::string comment)
    : out_(baseOutputStream), fileName_(Ascii(fileName)), comment_(Ascii(comment)), buffer_(4096) {}

// Without a name or comment the header carries neither field. A size of zero or less falls back to
// 4096.
GZipOutputStreamWithName::GZipOutputStreamWithName(std::ostream& baseOutputStream, int size)
    : out_(baseOutputStream), buffer_(static_cast<size_t>(size > 0 ? size : 4096)) {}

// A writer that was never used still leaves a complete, empty gzip file, because Close finishes
// and Finish writes the header. Exceptions are swallowed, since one leaving a destructor would end
// the program; call Finish directly to see them.
GZipOutputStreamWithName::~GZipOutputStreamWithName() {
  try {
    Close();
  } catch (...) {
  }
  if (zReady_) deflateEnd(&z_);
}

void GZipOutputStreamWithName::SetLevel(int level) {
  level_ = level;
  // Before the header is written the level is just stored for deflateInit2. Later, deflateParams
  // may first push out data taken in under the old level, so it needs output room and its bytes
  // must be written here.
  if (zReady_) {
    z_.next_out = buffer_.data();
    z_.avail_out = static_cast<uInt>(buffer_.size());
    deflateParams(&z_, level_, Z_DEFAULT_STRATEGY);
    out_.write(reinterpret_cast<const char*>(buffer_.data()),
               static_cast<std::streamsize>(buffer_.size() - z_.avail_out));
  }
}

void GZipOutputStreamWithName::WriteHeader() {
  // Bit 0x08 announces a file name and 0x10 a comment; a reader relies on them to know which
  // zero-terminated fields follow, name first.
  uint8_t flags = 0;
  if (!fileName_.empty()) flags |= 0x08;
  if (!comment_.empty()) flags |= 0x10;
  const char head[4] = {'\x1F', '\x8B', 8, static_cast<char>(flags)};
  out_.write(head, 4);
  // The modification time is the current time, so the same data written at another second gives
  // different bytes.
  PutLe32(out_, static_cast<uint32_t>(std::time(nullptr)));
  const char tail[2] = {0, '\xFF'};
  out_.write(tail, 2);
  if (!fileName_.empty()) out_.write(fileName_.c_str(), static_cast<std::streamsize>(fileName_.size() + 1));
  if (!comment_.empty()) out_.write(comment_.c_str(), static_cast<std::streamsize>(comment_.size() + 1));
  // Negative window bits select raw deflate. A positive value would make zlib add a wrapper of its
  // own inside this one.
  if (deflateInit2(&z_, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflate could not start");
  }
  zReady_ = true;
  state_ = State::Footer;
}

void GZipOutputStreamWithName::Deflate(int flush) {
  int ret = Z_OK;
  // A full buffer may mean more output is waiting, so the loop goes round again; if nothing was
  // left, deflate returns Z_BUF_ERROR and that ends it. With Z_FINISH it runs until deflate stops
  // returning Z_OK, normally at Z_STREAM_END.
  do {
    z_.next_out = buffer_.data();
    z_.avail_out = static_cast<uInt>(buffer_.size());
    ret = deflate(&z_, flush);
    out_.write(reinterpret_cast<const char*>(buffer_.data()),
               static_cast<std::streamsize>(buffer_.size() - z_.avail_out));
  } while (ret == Z_OK && (z_.avail_in > 0 || z_.avail_out == 0 || (flush == Z_FINISH)));
}

void GZipOutputStreamWithName::Write(std::span<const uint8_t> bytes) {
  if (state_ == State::Header) WriteHeader();
  if (state_ != State::Footer) throw std::logic_error("Write not permitted in current state");
  // Checksum and length cover the uncompressed bytes; raw deflate keeps no gzip trailer, so they
  // are tracked here.
  crc_ = static_cast<uint32_t>(crc32(crc_, bytes.data(), static_cast<uInt>(bytes.size())));
  length_ += bytes.size();
  z_.next_in = const_cast<Bytef*>(bytes.data());
  z_.avail_in = static_cast<uInt>(bytes.size());
  Deflate(Z_NO_FLUSH);
}

void GZipOutputStreamWithName::Finish() {
  if (state_ == State::Header) WriteHeader();
  if (state_ != State::Footer) throw std::logic_error("Finish() already called");
  z_.next_in = nullptr;
  z_.avail_in = 0;
  Deflate(Z_FINISH);
  PutLe32(out_, crc_);
  // The trailer holds the length modulo 2^32: 5 GiB written in total is stored as 1073741824.
  PutLe32(out_, static_cast<uint32_t>(length_));
  out_.flush();
  state_ = State::Finished;
}

// Repeated calls do nothing. The base stream stays open, and deflate's memory is held until the
// destructor.
void GZipOutputStreamWithName::Close() {
  if (state_ == State::Closed) return;
  if (state_ != State::Finished) Finish();
  state_ = State::Closed;
}

std::optional<GZipContent> ReadGZip(std::span<const uint8_t> gzip, uint64_t maxBytes) {
  z_stream z{};
  // Adding 16 makes zlib accept gzip only and check the trailer's CRC and length itself.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  std::vector<Bytef> name(1024), comment(1024);
  gz_header header{};
  header.name = name.data();
  // One byte less than the zeroed buffer, so a name cut off at 1023 bytes still ends in a zero.
  header.name_max = static_cast<uInt>(name.size() - 1);
  header.comment = comment.data();
  header.comm_max = static_cast<uInt>(comment.size() - 1);
  inflateGetHeader(&z, &header);
  GZipContent out;
  std::vector<uint8_t> chunk(16 * 1024);
  z.next_in = const_cast<Bytef*>(gzip.data());
  z.avail_in = static_cast<uInt>(gzip.size());
  int ret = Z_OK;
  const char* problem = nullptr;
  while (!problem) {
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    ret = inflate(&z, Z_NO_FLUSH);
    out.bytes.insert(out.bytes.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    // The limit is tested after each chunk, so the result overshoots by at most 16 KiB before it
    // is refused; exactly `maxBytes` is accepted. Further down, used-up input with output room to
    // spare means the stream stopped short of its end.
    if (out.bytes.size() > maxBytes)
      problem = "unpacks past its limit";
    else if (ret == Z_STREAM_END)
      break;
    else if (ret == Z_DATA_ERROR)
      problem = z.msg && std::string(z.msg).find("check") != std::string::npos ? "checksum or length mismatch"
                                                                               : "damaged data";
    else if (ret == Z_BUF_ERROR || (ret == Z_OK && z.avail_in == 0 && z.avail_out != 0))
      problem = "truncated";
    else if (ret != Z_OK)
      problem = "damaged data";
  }
  inflateEnd(&z);
  if (problem) {
    engine::Debug::LogError(std::string("Gzip data refused: ") + problem);
    return std::nullopt;
  }
  // zlib sets header.name to null when the field is absent, and done to 1 once the header has been
  // read in full.
  if (header.name && header.done == 1 && name[0]) out.fileName = reinterpret_cast<const char*>(name.data());
  if (header.comment && header.done == 1 && comment[0])
    out.comment = reinterpret_cast<const char*>(comment.data());
  return out;
}
