// Single-file LZMA compression in liblzma's "alone" (.lzma) layout: the
// coder's 5 property bytes, the input length as 8 bytes little-endian, then
// the LZMA stream. Compressed files are named with ".7z" appended (their
// content is that stream, not a 7z archive).
#pragma once

#include <string>

class Compress {
 public:
  static constexpr const char* EXTENSION = ".7z";

  static bool IsCompressFile(const std::string& file_name) {
    return file_name.find(EXTENSION) != std::string::npos;
  }
  static std::string GetCompressFileName(const std::string& file_name) { return file_name + EXTENSION; }
  // The name with every ".7z" removed.
  static std::string GetDefaultFileName(const std::string& compress_file_name);

  // False (logged) when the input is missing or the coder fails; `outFile`
  // is replaced.
  static bool CompressFileLZMA(const std::string& inFile, const std::string& outFile);
  // False (logged, no output left behind) when the input is missing,
  // truncated or damaged.
  static bool DecompressFileLZMA(const std::string& inFile, const std::string& outFile);
  // `out_file` empty: in_file + ".7z".
  static bool CompressFile(const std::string& in_file, const std::string& out_file = "");
  // `out_file` empty: in_file without ".7z".
  static bool DecompressFile(const std::string& in_file, const std::string& out_file = "");
  // Folders are not compressed.
  static void CompressDirectory(const std::string& /*dir*/, const std::string& /*outFile*/) {}
};
