// Zip, LZMA, gzip and the record serialisers: each format round trip, and
// truncated or damaged input of each refused with a log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bundle_test_support.h"
#include "content/archive/compress.h"
#include "content/archive/gzip_stream.h"
#include "content/archive/simple_serializers.h"
#include "content/archive/zip_archive.h"
#include "content/archive/zip_helper.h"
#include "content/crc32.h"
#include "content/file_helper.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using bundle_test::TempDir;

namespace {

// Copies by iterator, not as a C string, so NUL bytes inside the content are kept.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Pseudo-random but repeatable content that deflate cannot shrink much.
std::string Noise(size_t n, uint32_t seed = 1) {
  // A linear congruential generator whose 32-bit state wraps on overflow. The top byte is used
  // because the low bits of such a generator repeat quickly. From seed 1 the first state is
  // 1015568748, whose top byte is 60, the character '<'. The same length and seed give the same
  // bytes, so tests call it again instead of keeping a copy.
  std::string s(n, '\0');
  for (char& c : s) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

// Folders are marked with a trailing slash. The list is sorted because a directory iterator gives
// no fixed order.
std::vector<std::string> Tree(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    out.push_back(fs::relative(e.path(), dir).generic_string() + (e.is_directory() ? "/" : ""));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every cut of the file's bytes, at a coarse step, and single-byte changes.
std::vector<std::vector<uint8_t>> Damaged(const std::vector<uint8_t>& good) {
  std::vector<std::vector<uint8_t>> out;
  // The step yields about 23 positions and is never below 1, which would make the loops endless.
  // For 2300 bytes it is 100: cuts at 0, 100 and so on to 2200, then one changed byte at each of
  // the same positions. The first cut is the empty file, and the full length is not among them.
  const size_t step = std::max<size_t>(1, good.size() / 23);
  for (size_t n = 0; n < good.size(); n += step) out.emplace_back(good.begin(), good.begin() + n);
  for (size_t at = 0; at < good.size(); at += step) {
    std::vector<uint8_t> flipped = good;
    // XOR with a value other than zero always changes the byte, so none of these copies equals the
    // original.
    flipped[at] ^= 0x5A;
    out.push_back(flipped);
  }
  return out;
}

TEST(ZipArchives, AFolderRoundTripsWithForwardSlashNamesAndNoFolderEntries) {
  TempDir dir;
  dir.Write("src/a/b.txt", "bee");
  dir.Write("src/top.bin", Noise(5000));
  dir.Write("src/a/deep/c.txt", "");
  // Gets no entry in the archive, so the restored tree below must come back without it. The empty
  // file c.txt, in contrast, has to survive.
  fs::create_directories(dir.path() / "src/empty");
  ASSERT_TRUE(ZipHelper::CreateZip(dir / "src", dir / "out.zip"));
  auto zip = ZipArchive::Open(dir / "out.zip");
  ASSERT_NE(zip, nullptr);
  std::vector<std::string> names;
  for (const auto& e : zip->entries()) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a/b.txt", "a/deep/c.txt", "top.bin"}));
  EXPECT_EQ(Text(*zip->Read("a/b.txt")), "bee");
  // The checksum in an entry is that of the unpacked content, so it can be compared with a fresh
  // calculation over the same noise.
  EXPECT_EQ(zip->Find("top.bin")->crc, crc32_utils::ComputeCRC32(Bytes(Noise(5000))));

  ASSERT_TRUE(ZipHelper::UnzipFile(dir / "out.zip", dir / "restored/"));
  EXPECT_EQ(Tree(dir.path() / "restored"),
            (std::vector<std::string>{"a/", "a/b.txt", "a/deep/", "a/deep/c.txt", "top.bin"}));
  EXPECT_EQ(dir.Read("restored/top.bin"), Noise(5000));
}

TEST(ZipArchives, AFileListIsNamedRelativeToItsParentOnlyFromTheStart) {
  TempDir dir;
  dir.Write("p/x/p/y.txt", "y");  // the parent path occurs again inside
  const std::string parent = dir / "p/";
  // The list names a folder, which is expanded to its files. Cutting the parent off the front
  // leaves "x/p/y.txt"; the inner "p/" has to stay in the name.
  ASSERT_TRUE(ZipHelper::CreateZip({dir / "p/x"}, parent, dir / "list.zip"));
  auto zip = ZipArchive::Open(dir / "list.zip");
  ASSERT_NE(zip, nullptr);
  ASSERT_EQ(zip->entries().size(), 1u);
  EXPECT_EQ(zip->entries()[0].name, "x/p/y.txt");
}

TEST(ZipArchives, FolderEntriesMakeFoldersAndNamesLeavingTheDestinationAreRefused) {
  TempDir dir;
  {
    auto w = ZipWriter::Create(dir / "evil.zip");
    ASSERT_NE(w, nullptr);
    // The writer accepts these names as given, so the refusals checked below have to come from the
    // extraction.
    EXPECT_TRUE(w->Add("folder/", {}));
    EXPECT_TRUE(w->Add("ok/file.txt", Bytes("fine")));
    EXPECT_TRUE(w->Add("../escaped.txt", Bytes("bad")));
    EXPECT_TRUE(w->Add("/tmp/absolute.txt", Bytes("bad")));
    EXPECT_TRUE(w->Add("a/../../b.txt", Bytes("bad")));
    EXPECT_TRUE(w->Add("link/inside.txt", Bytes("bad")));
    EXPECT_TRUE(w->Close());
  }
  fs::create_directories(dir.path() / "out");
  fs::create_directories(dir.path() / "elsewhere");
  // "link/inside.txt" looks harmless as text. It leaves the destination only through this link, so
  // checking the name alone is not enough: the path on disk has to be resolved.
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "out/link");
  engine::LogCapture log;
  // One refused entry makes the whole result false, yet the good entries are still written. A
  // caller must not read false as "nothing was extracted".
  EXPECT_FALSE(ZipHelper::UnzipFile(dir / "evil.zip", dir / "out/"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "out/folder"));
  EXPECT_EQ(dir.Read("out/ok/file.txt"), "fine");
  EXPECT_FALSE(fs::exists(dir.path() / "escaped.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "b.txt"));
  // This path lies outside the temporary folder and could exist for other reasons, so its presence
  // counts as a failure only when the refusal was not logged either.
  EXPECT_FALSE(fs::exists("/tmp/absolute.txt") && log.Count("/tmp/absolute.txt") == 0);
  EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
  for (const char* name : {"../escaped.txt", "/tmp/absolute.txt", "a/../../b.txt", "link/inside.txt"}) {
    EXPECT_GE(log.Count(name), 1) << name;
  }
}

// A folder entry where an earlier entry wrote a file cannot be made: the
// extraction reports it instead of answering success without the folder.
TEST(ZipArchives, AFolderEntryBlockedByAFileIsReportedAsAFailure) {
  TempDir dir;
  {
    auto w = ZipWriter::Create(dir / "clash.zip");
    ASSERT_NE(w, nullptr);
    // The order matters: the file "a" is written first, so both "a/" and "a/b/" need a folder
    // where a file stands.
    EXPECT_TRUE(w->Add("a", Bytes("file")));
    EXPECT_TRUE(w->Add("a/", {}));
    EXPECT_TRUE(w->Add("a/b/", {}));
    EXPECT_TRUE(w->Add("c/", {}));
    EXPECT_TRUE(w->Close());
  }
  engine::LogCapture log;
  EXPECT_FALSE(ZipHelper::UnzipFile(dir / "clash.zip", dir / "out/"));
  EXPECT_EQ(dir.Read("out/a"), "file");
  // "c/" comes after the two failures, so the extraction has to go on past an entry it cannot
  // make.
  EXPECT_TRUE(fs::is_directory(dir.path() / "out/c"));
  // The quotes belong to the search. Without them "a/" would also be found in the line about
  // "a/b/", and one message could satisfy both checks.
  EXPECT_GE(log.Count("\"a/\""), 1);
  EXPECT_GE(log.Count("\"a/b/\""), 1);
}

// A name with a NUL byte would be cut short on disk and overwrite another
// entry's file ("l\0x" writing "l"): such entries are left out and counted.
TEST(ZipArchives, ANameWithANulByteIsRefused) {
  TempDir dir;
  {
    auto w = ZipWriter::Create(dir / "nul.zip");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Add("l", Bytes("the real l")));
    EXPECT_TRUE(w->Add("l#x", Bytes("bad")));
    EXPECT_TRUE(w->Close());
  }
  // The writer takes C names; the NUL goes in afterwards, in both headers.
  std::string bytes = dir.Read("nul.zip");
  // The name occurs in the local header and again in the central directory. After the change it no
  // longer matches, so searching on from the same position moves to the next occurrence.
  for (size_t at = bytes.find("l#x"); at != std::string::npos; at = bytes.find("l#x", at))
    bytes[at + 1] = '\0';
  dir.Write("nul.zip", bytes);

  engine::LogCapture log;
  auto zip = ZipArchive::Open(dir / "nul.zip");
  ASSERT_NE(zip, nullptr);
  ASSERT_EQ(zip->entries().size(), 1u);
  EXPECT_EQ(zip->entries()[0].name, "l");
  EXPECT_EQ(zip->refusedEntries(), 1u);
  // The extraction is reported as failed because of the entry left out, though "l" is written with
  // its own content.
  EXPECT_FALSE(ZipHelper::UnzipFile(dir / "nul.zip", dir / "out/"));
  EXPECT_EQ(dir.Read("out/l"), "the real l");
  // The explicit lengths keep the NUL inside the string. Built from the literal alone, it would
  // end at "a" and test an ordinary name.
  EXPECT_FALSE(IsContainedName(std::string("a\0/b", 4)));
  EXPECT_FALSE(FileHelper::ResolveInside(dir / "out", std::string("l\0x", 3)));
}

TEST(ZipArchives, DamagedArchivesAreRefusedWithALogLine) {
  TempDir dir;
  {
    auto w = ZipWriter::Create(dir / "good.zip");
    // One entry hardly shrinks and the other shrinks to very little, so the damage falls on both
    // kinds of compressed data.
    w->Add("assets/a.txt", Bytes(Noise(3000, 7)));
    w->Add("assets/b.txt", Bytes(std::string(4000, 'b')));
    w->Close();
  }
  std::ifstream in(dir / "good.zip", std::ios::binary);
  const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int refused = 0, all = 0;
  for (const auto& bytes : Damaged(good)) {
    ++all;
    engine::LogCapture log;
    auto zip = ZipArchive::OpenMemory(bytes, "damaged.zip");
    // A copy counts as intact when the archive opens and both entries can be read. Some changed
    // bytes may touch nothing that matters, so an intact copy is allowed.
    bool intact = zip != nullptr;
    for (const char* name : {"assets/a.txt", "assets/b.txt"}) {
      if (!zip) break;
      std::optional<std::vector<uint8_t>> got = zip->Read(name);
      const std::string expected =
          std::string(name) == "assets/a.txt" ? Noise(3000, 7) : std::string(4000, 'b');
      if (got)
        EXPECT_EQ(Text(*got), expected);  // whatever is handed out is right
      else
        intact = false;
    }
    if (!intact) {
      ++refused;
      // Every copy that did not come through whole must have left a message, whether it failed on
      // opening or on reading.
      EXPECT_GE(log.Count("Zip "), 1);
    }
  }
  // Only a majority is required, since a changed byte in a field that is not checked may do no
  // harm.
  EXPECT_GT(refused, all / 2);
  engine::LogCapture log;
  EXPECT_EQ(ZipArchive::Open(dir / "missing.zip"), nullptr);
  EXPECT_EQ(log.Count("missing.zip"), 1);
  EXPECT_FALSE(ZipHelper::UnzipFile(dir / "missing.zip", dir / "x/"));
}

TEST(LzmaFiles, RoundTripInTheAloneLayoutWithTheRealLength) {
  TempDir dir;
  dir.Write("ten.txt", "0123456789");
  dir.Write("ten.txt.7z", std::string(100000, 'x'));  // an older, longer file is replaced
  ASSERT_TRUE(Compress::CompressFile(dir / "ten.txt"));
  const std::string packed = dir.Read("ten.txt.7z");
  // The header takes 13 bytes: one for the properties, four for the dictionary size and eight for
  // the unpacked length.
  ASSERT_GT(packed.size(), 13u);
  EXPECT_LT(packed.size(), 1000u);
  // The properties byte is (pb * 5 + lp) * 9 + lc, here (2 * 5 + 0) * 9 + 3 = 93, which is 0x5D.
  EXPECT_EQ(static_cast<uint8_t>(packed[0]), 0x5D);  // lc 3, lp 0, pb 2
  // The length is little-endian, so ten bytes of content give 0x0A followed by seven zeros. An
  // unknown length would be eight bytes of 0xFF. The size passed to the string keeps the zeros.
  EXPECT_EQ(packed.substr(5, 8), std::string("\x0A\0\0\0\0\0\0\0", 8));
  // The source is removed so that the text read back can only come from unpacking.
  fs::remove(dir.path() / "ten.txt");
  ASSERT_TRUE(Compress::DecompressFile(dir / "ten.txt.7z"));
  EXPECT_EQ(dir.Read("ten.txt"), "0123456789");

  // Half noise and half a long run, 600000 bytes in all, so that both literal data and long
  // matches are covered.
  dir.Write("big.bin", Noise(300000) + std::string(300000, 'z'));
  ASSERT_TRUE(Compress::CompressFileLZMA(dir / "big.bin", dir / "big.lzma"));
  ASSERT_TRUE(Compress::DecompressFileLZMA(dir / "big.lzma", dir / "big.out"));
  EXPECT_EQ(dir.Read("big.out"), dir.Read("big.bin"));
}

TEST(LzmaFiles, TruncatedOrDamagedInputIsRefusedAndLeavesNoOutput) {
  TempDir dir;
  dir.Write("in.bin", Noise(20000) + std::string(20000, 'q'));
  ASSERT_TRUE(Compress::CompressFileLZMA(dir / "in.bin", dir / "in.lzma"));
  const std::string good = dir.Read("in.lzma");
  const std::vector<uint8_t> goodBytes(good.begin(), good.end());
  int refused = 0, all = 0;
  for (const auto& bytes : Damaged(goodBytes)) {
    ++all;
    dir.Write("bad.lzma", Text(bytes));
    engine::LogCapture log;
    if (Compress::DecompressFileLZMA(dir / "bad.lzma", dir / "bad.out")) {
      // This layout carries no checksum, so a changed byte can decode to wrong content unnoticed.
      // Only the length from the header can be relied on, and the content is not compared here.
      EXPECT_EQ(dir.Read("bad.out").size(), 40000u);
    } else {
      ++refused;
      EXPECT_EQ(log.Count("DecompressFileLZMA: "), 1);
      // All copies unpack to the same name, so an output left by an earlier accepted copy must be
      // gone as well after a refusal.
      EXPECT_FALSE(fs::exists(dir.path() / "bad.out"));
    }
  }
  EXPECT_GT(refused, all / 2);
  EXPECT_FALSE(Compress::DecompressFileLZMA(dir / "none.lzma", dir / "none.out"));
  EXPECT_FALSE(Compress::CompressFileLZMA(dir / "none.bin", dir / "none.lzma"));
}

TEST(LzmaFiles, Names) {
  EXPECT_TRUE(Compress::IsCompressFile("a.bundle.7z"));
  EXPECT_FALSE(Compress::IsCompressFile("a.bundle"));
  EXPECT_EQ(Compress::GetCompressFileName("a.bundle"), "a.bundle.7z");
  // Every ".7z" in the name is removed, not just the last one, so the result is not always the
  // exact reverse of GetCompressFileName.
  EXPECT_EQ(Compress::GetDefaultFileName("a.7z.bundle.7z"), "a.bundle");
}

TEST(GzipStreams, TheHeaderCarriesTheNameAndCommentAndTheDataRoundTrips) {
  struct Case {
    std::string name, comment;
    uint8_t flags;
  };
  // The flags follow from which texts are present: 0x08 for a name, 0x10 for a comment and 0x18
  // for both. An empty text sets no flag and writes no field.
  for (const Case& c :
       std::vector<Case>{{"save.json", "", 0x08}, {"", "autosave", 0x10}, {"n", "c", 0x18}, {"", "", 0}}) {
    SCOPED_TRACE(c.name + "/" + c.comment);
    std::ostringstream out;
    {
      GZipOutputStreamWithName gz(out, c.name, c.comment);
      gz.SetLevel(9);
      // Two separate writes must form one continuous stream, and they are compared as one text
      // below.
      gz.Write(Noise(10000));
      gz.Write(std::string(10000, 'a'));
      gz.Finish();
      // Finish writes the end of the stream and may run once. A second call or a later write
      // throws, because bytes after the trailer would damage the file.
      EXPECT_THROW(gz.Finish(), std::logic_error);
      EXPECT_THROW(gz.Write("late"), std::logic_error);
    }
    const std::string bytes = out.str();
    // Eighteen bytes are the fixed header of 10 and the trailer of 8, so a valid stream with data
    // has to be longer.
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x1F\x8B\x08", 3) + static_cast<char>(c.flags));
    // The last byte of the fixed header names the operating system; 0xFF means unknown.
    EXPECT_EQ(static_cast<uint8_t>(bytes[9]), 0xFF);
    if (!c.name.empty()) {
      // Optional fields begin right after the fixed header at offset 10. The name comes first and
      // ends with a zero byte.
      EXPECT_EQ(bytes.substr(10, c.name.size() + 1), c.name + std::string(1, '\0'));
    }
    std::optional<GZipContent> back = ReadGZip(Bytes(bytes));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Text(back->bytes), Noise(10000) + std::string(10000, 'a'));
    EXPECT_EQ(back->fileName, c.name);
    EXPECT_EQ(back->comment, c.comment);
  }
}

TEST(GzipStreams, TruncatedOrDamagedInputIsRefused) {
  std::ostringstream out;
  {
    GZipOutputStreamWithName gz(out, "f.txt", "c");
    gz.Write(Noise(8000) + std::string(8000, 'k'));
  }  // closing finishes
  const std::vector<uint8_t> good = Bytes(out.str());
  ASSERT_TRUE(ReadGZip(good).has_value());
  int refused = 0, all = 0;
  for (const auto& bytes : Damaged(good)) {
    ++all;
    engine::LogCapture log;
    std::optional<GZipContent> r = ReadGZip(bytes);
    if (!r) {
      ++refused;
      EXPECT_EQ(log.Count("Gzip data refused: "), 1);
    } else {
      // A change in a header field that carries no check may be accepted. The content must then
      // still have its full 16000 bytes.
      EXPECT_EQ(r->bytes.size(), 16000u);
    }
  }
  EXPECT_GT(refused, all / 2);
  engine::LogCapture log;
  const std::vector<uint8_t> bomb = Bytes(out.str());
  // The data itself is intact. It is refused because 16000 unpacked bytes exceed the limit of
  // 1000, so a small input cannot fill the memory.
  EXPECT_FALSE(ReadGZip(bomb, 1000).has_value());
  EXPECT_EQ(log.Count("past its limit"), 1);
}

// A small record with a number, a text and a list. The initial values differ from those set in the
// round-trip test, so a field that was not restored shows up.
struct SaveRecord {
  int level = 1;
  std::string name = "none";
  std::vector<int> stars;
  // One function serves both directions: the archive either reads a field or writes it. The names
  // become the keys in the stored data, so changing one breaks reading of records already written.
  void Serialize(engine::Archive& ar) {
    ar("level", level);
    ar("name", name);
    ar("stars", stars);
  }
};

TEST(RecordSerialisers, CborAndJsonRoundTrip) {
  TempDir dir;
  SaveRecord r;
  r.level = 42;
  r.name = "衣柜";
  r.stars = {3, 2, 1};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SimpleBinarySerializer::SerializeToBytes(r, bytes));
  // Read with the general CBOR parser, which shows that the bytes carry no header or wrapper of
  // their own.
  EXPECT_EQ(engine::Json::from_cbor(bytes)["level"], 42);  // plain CBOR
  std::optional<SaveRecord> back = SimpleBinarySerializer::FromBytes<SaveRecord>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->level, 42);
  EXPECT_EQ(back->name, "衣柜");
  EXPECT_EQ(back->stars, r.stars);
  // The "saves" folder does not exist yet, so the writer has to create it.
  ASSERT_TRUE(SimpleBinarySerializer::WriteToFileByte(r, dir / "saves/r.bin"));
  EXPECT_EQ(SimpleBinarySerializer::ReadFromFileByte<SaveRecord>(dir / "saves/r.bin")->level, 42);
  EXPECT_FALSE(SimpleBinarySerializer::ReadFromFileByte<SaveRecord>(dir / "saves/none.bin"));
  EXPECT_FALSE(SimpleBinarySerializer::ReadFromFileByte<SaveRecord>(""));

  ASSERT_TRUE(SimpleJsonWriter::WriteToFile(r, dir / "json/r.json"));
  // The JSON file must not start with a UTF-8 byte order mark.
  EXPECT_NE(dir.Read("json/r.json").substr(0, 3), "\xEF\xBB\xBF");
  SaveRecord fromJson;
  ASSERT_TRUE(SimpleJsonReader::ReadFromFile(fromJson, dir / "json/r.json"));
  EXPECT_EQ(fromJson.stars, r.stars);
  std::string text;
  ASSERT_TRUE(SimpleJsonWriter::WriteToString(r, text));
  EXPECT_EQ(SimpleJsonReader::ReadFromString<SaveRecord>(text)->name, "衣柜");
}

TEST(RecordSerialisers, BadInputGivesNothingWithALogLine) {
  SaveRecord r;
  std::vector<uint8_t> good;
  ASSERT_TRUE(SimpleBinarySerializer::SerializeToBytes(r, good));
  // These fail at different stages: some bytes do not parse, while others are valid CBOR that does
  // not fit the record. The last one announces a byte string of 2 to the 64th minus 1 bytes, so
  // the length must be checked against the input before memory is reserved.
  const std::vector<std::vector<uint8_t>> cases = {
      {good.begin(), good.end() - 1},                          // truncated
      engine::Json::to_cbor(engine::Json(7)),                  // not a record
      engine::Json::to_cbor(engine::Json{{"level", "x"}}),     // a field of the wrong shape
      {0x9F, 0x9F, 0x9F},                                      // open arrays, never closed
      std::vector<uint8_t>(100000, 0x81),                      // nested far too deeply
      {0x5B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // a string longer than the input
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    engine::LogCapture log;
    EXPECT_FALSE(SimpleBinarySerializer::FromBytes<SaveRecord>(cases[i]));
    EXPECT_EQ(log.Count("SimpleBinarySerializer: "), 1);
    EXPECT_FALSE(SimpleBinarySerializer::FromBytes<SaveRecord>(cases[i], false));
    // The count is still one because the log capture spans both calls; the quiet call added
    // nothing.
    EXPECT_EQ(log.Count("SimpleBinarySerializer: "), 1);  // not logged when not asked
  }
  engine::LogCapture log;
  EXPECT_FALSE(SimpleJsonReader::ReadFromString<SaveRecord>(""));
  // An empty text counts as having no record, not as damaged data, so it gives nothing and logs
  // nothing.
  EXPECT_EQ(log.lines().size(), 0u);
  for (const std::string& text : {std::string("{\"level\":"), std::string(50000, '['), std::string("[1]")}) {
    EXPECT_FALSE(SimpleJsonReader::ReadFromString<SaveRecord>(text));
  }
  // One line for each of the three texts: cut short, nested too deeply, and valid JSON that is an
  // array instead of a record.
  EXPECT_EQ(log.Count("SimpleJsonReader: "), 3);
}

}  // namespace
