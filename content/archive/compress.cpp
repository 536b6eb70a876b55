/*
 * Compresses and unpacks one file at a time through liblzma, moving the data in fixed blocks so
 * the file buffers do not grow with the input. Both directions follow the same path: check the
 * input, open both streams, set up a coder, let Pump move the data, then judge the run by the
 * coder's return code together with the state of the output stream. When coding fails, the partial
 * output is removed. The wrappers at the end fill in an output name when none is given.
 */
#include "content/archive/compress.h"

#include <lzma.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Debug::LogError;

namespace {

constexpr size_t kBlock = 64 * 1024;
constexpr size_t kHeader = 13;  // 5 property bytes + 8 length bytes
// The decoder refuses a dictionary that would need more memory than this.
constexpr uint64_t kDecoderMemLimit = 512ull << 20;

// Runs `strm` from `in` to `out` until the stream ends; the liblzma code.
lzma_ret Pump(lzma_stream& strm, std::istream& in, std::ostream& out) {
  // Expects a freshly initialised encoder or decoder with avail_in at 0, so the first pass reads.
  // Success is LZMA_STREAM_END. The caller must still test `out`, because the write that goes with
  // the stream's end is not checked here.
  std::vector<uint8_t> inBuf(kBlock), outBuf(kBlock);
  lzma_action action = LZMA_RUN;
  strm.next_out = outBuf.data();
  strm.avail_out = outBuf.size();
  for (;;) {
    if (strm.avail_in == 0 && action == LZMA_RUN) {
      in.read(reinterpret_cast<char*>(inBuf.data()), static_cast<std::streamsize>(inBuf.size()));
      strm.next_in = inBuf.data();
      strm.avail_in = static_cast<size_t>(in.gcount());
      // Only an empty read switches to LZMA_FINISH. Compressing 100000 bytes takes blocks of 65536
      // and 34464, then an empty read that tells the encoder to end its stream.
      if (strm.avail_in == 0) action = LZMA_FINISH;
    }
    const lzma_ret ret = lzma_code(&strm, action);
    // Size minus avail_out is what the coder has filled, so the last block is cut to its real
    // length.
    if (strm.avail_out == 0 || ret == LZMA_STREAM_END) {
      out.write(reinterpret_cast<const char*>(outBuf.data()),
                static_cast<std::streamsize>(outBuf.size() - strm.avail_out));
      strm.next_out = outBuf.data();
      strm.avail_out = outBuf.size();
    }
    if (ret == LZMA_STREAM_END) return ret;
    if (ret != LZMA_OK) return ret;
    if (!out) return LZMA_PROG_ERROR;
  }
}

const char* Describe(lzma_ret ret) {
  switch (ret) {
    case LZMA_MEM_ERROR:
      return "out of memory";
    case LZMA_MEMLIMIT_ERROR:
      return "dictionary too large";
    case LZMA_FORMAT_ERROR:
      return "not an LZMA file";
    case LZMA_OPTIONS_ERROR:
      return "unsupported LZMA properties";
    case LZMA_DATA_ERROR:
      return "damaged LZMA data";
    // Pump offers output room on every call, so a coder that can make no progress has run out of
    // input.
    case LZMA_BUF_ERROR:
      return "truncated LZMA data";
    default:
      return "LZMA coder error";
  }
}

}  // namespace

std::string Compress::GetDefaultFileName(const std::string& compress_file_name) {
  std::string name = compress_file_name;
  const std::string ext = EXTENSION;
  // The extension is cut wherever it stands, not just at the end: "a.7z.7z" gives "a" and
  // "a.7z.bak" gives "a.bak".
  for (size_t at = name.find(ext); at != std::string::npos; at = name.find(ext, at))
    name.erase(at, ext.size());
  return name;
}

bool Compress::CompressFileLZMA(const std::string& inFile, const std::string& outFile) {
  std::error_code ec;
  if (!fs::is_regular_file(inFile, ec)) {
    LogError("CompressFileLZMA: no file " + inFile);
    return false;
  }
  const uint64_t length = fs::file_size(inFile, ec);
  std::ifstream in(inFile, std::ios::binary);
  // Replaced, not overwritten in place: a longer old file must not leave a stale tail.
  std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
  if (!in || !out) {
    LogError("CompressFileLZMA: can not open " + (in ? outFile : inFile));
    return false;
  }
  lzma_options_lzma options;
  lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
  lzma_stream strm = LZMA_STREAM_INIT;
  lzma_ret ret = lzma_alone_encoder(&strm, &options);
  if (ret == LZMA_OK) ret = Pump(strm, in, out);
  lzma_end(&strm);
  // Flushing first lets a failed buffered write show in `out` before the test below.
  out.flush();
  if (ret != LZMA_STREAM_END || !out) {
    LogError(std::string("CompressFileLZMA: ") + Describe(ret) + ": " + inFile);
    out.close();
    fs::remove(outFile, ec);
    return false;
  }
  // The encoder writes "length unknown"; the layout carries the real one.
  uint8_t le[8];
  // Lowest byte first: a length of 1000 (0x3E8) is stored as E8 03 and six zero bytes.
  for (int i = 0; i < 8; ++i) le[i] = static_cast<uint8_t>(length >> (8 * i));
  out.seekp(5);
  out.write(reinterpret_cast<const char*>(le), 8);
  out.close();
  return static_cast<bool>(out);
}

bool Compress::DecompressFileLZMA(const std::string& inFile, const std::string& outFile) {
  std::error_code ec;
  if (!fs::is_regular_file(inFile, ec)) {
    LogError("DecompressFileLZMA: no file " + inFile);
    return false;
  }
  // Tested before the output is opened, so an input of 12 bytes or fewer leaves an existing
  // `outFile` untouched.
  if (fs::file_size(inFile, ec) < kHeader) {
    LogError("DecompressFileLZMA: truncated LZMA header: " + inFile);
    return false;
  }
  std::ifstream in(inFile, std::ios::binary);
  std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
  if (!in || !out) {
    LogError("DecompressFileLZMA: can not open " + (in ? outFile : inFile));
    return false;
  }
  lzma_stream strm = LZMA_STREAM_INIT;
  // The limit takes effect once Pump has fed in the header, so an oversized dictionary comes back
  // as LZMA_MEMLIMIT_ERROR from there.
  lzma_ret ret = lzma_alone_decoder(&strm, kDecoderMemLimit);
  if (ret == LZMA_OK) ret = Pump(strm, in, out);
  lzma_end(&strm);
  // Closing before the test catches a failure of the final flush, and releases the file before it
  // may be removed.
  out.close();
  if (ret != LZMA_STREAM_END || !out) {
    LogError(std::string("DecompressFileLZMA: ") + Describe(ret) + ": " + inFile);
    fs::remove(outFile, ec);
    return false;
  }
  return true;
}

bool Compress::CompressFile(const std::string& in_file, const std::string& out_file) {
  return CompressFileLZMA(in_file, out_file.empty() ? GetCompressFileName(in_file) : out_file);
}

bool Compress::DecompressFile(const std::string& in_file, const std::string& out_file) {
  return DecompressFileLZMA(in_file, out_file.empty() ? GetDefaultFileName(in_file) : out_file);
}
