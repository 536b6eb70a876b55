/*
 * Runs the file helpers against real files in a temporary content root: path checks, copies,
 * reads, writes, checksums and deletions. The fixture starts an engine on that root with its data
 * folder inside it, and a host component on which coroutine versions are started. Those advance
 * when the engine steps, so a test either steps a known number of frames or uses Pump to wait for
 * work that may finish on another thread. Files are checked with plain filesystem calls,
 * independent of the helpers under test.
 */
#include "content/file_helper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "content/crc32.h"
#include "content_test_root.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using content_test::ContentTest;

namespace {

// Has no behaviour of its own; it is there because a coroutine needs a component to run on.
struct Host : engine::Component {
  TN_COMPONENT(Host)
};

// Reads in binary, so zero bytes and line ends come through unchanged. A missing file gives an
// empty string, which is why absence is checked with fs::exists.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Folders get a trailing "/" to tell them from files. The result is sorted because the order of
// directory iteration is unspecified.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    out.push_back(fs::relative(e.path(), dir).generic_string() + (e.is_directory() ? "/" : ""));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// An engine whose content root and data folder are the test's own.
class FileHelperTest : public ContentTest {
 protected:
  FileHelperTest() {
    // The engine has to be running before the game object below is created.
    Start(root.path() / "data");
    host = engine::GameObject::Create("host").AddComponent<Host>();
  }
  fs::path P(const std::string& relative) const { return root.path() / relative; }
  // Runs frames (letting worker threads run between them) until `done`; a
  // loaded machine may take seconds, so the bound is a minute of wall time.
  bool Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine_->Step();
      std::this_thread::yield();
    }
    // Asks once more, so a condition met by the very last step still counts as success.
    return done();
  }
  Host* host = nullptr;
};

TEST_F(FileHelperTest, TheAppFoldersAreTheContentRootsStreamingAssetsAndTheDataFolder) {
  EXPECT_EQ(Platform::STREAMING_ASSETS_PATH(), (root.path() / "StreamingAssets").string());
  EXPECT_EQ(Platform::PERSISTENT_DATA_PATH(), (root.path() / "data").string());
  root.Write("StreamingAssets/AssetBundle/tidynest/a.bundle", "shipped");
  EXPECT_EQ(FileHelper::ReadStreamingAssetsFileAllText("AssetBundle/tidynest/a.bundle"), "shipped");
  // Asking for the path also creates the folder, as the next check shows.
  EXPECT_EQ(FileHelper::GetWritableFolderPath("AssetBundle/tidynest"),
            (root.path() / "data/AssetBundle/tidynest").string());
  EXPECT_TRUE(fs::is_directory(P("data/AssetBundle/tidynest")));
  // Ends in a slash, so a file name can be appended directly.
  EXPECT_EQ(FileHelper::GetTemporaryFolderPath().back(), '/');
}

TEST_F(FileHelperTest, PathsThatLeaveTheirFolderAreRefusedAndNamed) {
  // The file really exists, so an empty read below comes from the refusal and not from a missing
  // file.
  root.Write("outside.txt", "secret");
  root.Write("StreamingAssets/in/ok.txt", "fine");
  fs::create_directories(P("StreamingAssets"));
  // By its text "link/outside.txt" stays inside the folder; only following the link reveals that
  // it leads out.
  fs::create_symlink(root.path(), P("StreamingAssets/link"));
  struct Case {
    std::string path;
    bool accepted;
  };
  // "in/../../x" goes down one level and up two. The backslash row shows that "\" counts as a
  // separator here too, although on this platform it is legal in a file name.
  const std::vector<Case> cases = {
      {"in/ok.txt", true},         {"./in//ok.txt", true},     {"../outside.txt", false},
      {"in/../../x", false},       {"..\\outside.txt", false}, {P("outside.txt").string(), false},
      {"link/outside.txt", false}, {"http://host/x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::LogCapture log;
    const std::optional<std::string> full =
        FileHelper::ResolveInside(Platform::STREAMING_ASSETS_PATH(), c.path);
    EXPECT_EQ(full.has_value(), c.accepted);
    if (!c.accepted) {
      // Counted before the read on the next line, which resolves the same path again and may log
      // it a second time.
      EXPECT_EQ(log.Count(c.path), 1);
      EXPECT_EQ(FileHelper::ReadStreamingAssetsFileAllText(c.path), "");
    }
  }
  engine::LogCapture log;
  EXPECT_EQ(FileHelper::GetWritableFolderPath("../escape"), "");
  EXPECT_FALSE(fs::exists(P("escape")));
  EXPECT_EQ(log.Count("../escape"), 1);
}

TEST_F(FileHelperTest, CopyDirectoryAllChildrenKeepsTheTreeAndHonoursItsFilters) {
  root.Write("src/a.txt", "a");
  root.Write("src/skip.meta", "m");
  root.Write("src/sub/b.txt", "b");
  root.Write("src/ignored/c.txt", "c");
  root.Write("dst/a.txt", "old");
  // The link must not be followed or copied; the listing of the target below would show it.
  fs::create_symlink(P("outside"), P("src/link"));
  std::vector<std::string> notified;
  // Of the four files, a.txt already exists in the target and cover is off, skip.meta is dropped
  // by its extension and c.txt by its folder. That leaves sub/b.txt as the one copy and the one
  // notification, which carries the target path.
  EXPECT_TRUE(FileHelper::CopyDirectoryAllChildren(P("src").string(), P("dst").string(), {".meta"},
                                                   {"ignored"}, false,
                                                   [&](const std::string& t) { notified.push_back(t); }));
  EXPECT_EQ(Listing(P("dst")), (std::vector<std::string>{"a.txt", "sub/", "sub/b.txt"}));
  EXPECT_EQ(Slurp(P("dst/a.txt")), "old");  // existing target, no cover
  EXPECT_EQ(notified, (std::vector<std::string>{P("dst/sub/b.txt").string()}));

  EXPECT_TRUE(FileHelper::CopyDirectoryAllChildren(P("src").string(), P("dst").string(), {}, {}, true));
  EXPECT_EQ(Slurp(P("dst/a.txt")), "a");
  EXPECT_TRUE(fs::exists(P("dst/ignored/c.txt")));
  EXPECT_FALSE(fs::exists(P("dst/link")));

  // The source folder's own name listed: nothing at all.
  EXPECT_TRUE(FileHelper::CopyDirectoryAllChildren(P("src").string(), P("dst2").string(), {}, {"src"}, true));
  EXPECT_FALSE(fs::exists(P("dst2")));
}

TEST_F(FileHelperTest, CopyDirectoryToFlatFolderFlattensAndStartsEmpty) {
  root.Write("src/a/b/c.txt", "c");
  root.Write("src/top.txt", "t");
  root.Write("src/x.meta", "m");
  root.Write("flat/stale.txt", "s");
  // The first run has to clear stale.txt, the second its own earlier output. Folder names are
  // joined to the file name with "_", so a/b/c.txt becomes a_b_c.txt.
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(FileHelper::CopyDirectoryToFlatFolder(P("src").string(), P("flat").string(), {".meta"}));
    EXPECT_EQ(Listing(P("flat")), (std::vector<std::string>{"a_b_c.txt", "top.txt"}));
  }
  EXPECT_FALSE(FileHelper::CopyDirectoryToFlatFolder(P("missing").string(), P("flat2").string(), {}));
}

TEST_F(FileHelperTest, WritesCreateTheFolderAndWriteTheFirstBytes) {
  const std::vector<uint8_t> bytes = {'a', 'b', 'c', 'd'};
  // The last argument is how many bytes to write: 2 gives "ab", 0 leaves an empty file in place of
  // the old one, and 99 is cut to the 4 there are.
  EXPECT_TRUE(FileHelper::WriteBytesToFile(P("w/x/y.bin").string(), bytes, 2));
  EXPECT_EQ(Slurp(P("w/x/y.bin")), "ab");
  EXPECT_TRUE(FileHelper::WriteBytesToFile(P("w/x/y.bin").string(), bytes, 0));
  EXPECT_EQ(Slurp(P("w/x/y.bin")), "");
  EXPECT_TRUE(FileHelper::WriteBytesToFile(P("w/x/y.bin").string(), bytes, 99));
  EXPECT_EQ(Slurp(P("w/x/y.bin")), "abcd");
  EXPECT_TRUE(FileHelper::WriteTextToFile(P("w/t.txt").string(), "héllo"));
  // An exact match also means that no byte order mark is put in front of the text.
  EXPECT_EQ(Slurp(P("w/t.txt")), "héllo");
  engine::LogCapture log;
  // Unlike WriteBytesToFile, this call does not create the folder, so it fails and logs the path.
  EXPECT_FALSE(FileHelper::CreateAssetbundleFile(P("nofolder/z.bin").string(), bytes, 4));
  EXPECT_EQ(log.Count("nofolder/z.bin"), 1);
}

TEST_F(FileHelperTest, CopyFileCreatesTheFolderAndOverwritesOnlyWhenAsked) {
  root.Write("a.txt", "new");
  root.Write("out/b.txt", "old");
  EXPECT_FALSE(FileHelper::CopyFile(P("missing").string(), P("out/c.txt").string(), true));
  // True although nothing was copied: an existing target that may not be overwritten is no error.
  // A caller cannot take true to mean that the content is new.
  EXPECT_TRUE(FileHelper::CopyFile(P("a.txt").string(), P("out/b.txt").string(), false));
  EXPECT_EQ(Slurp(P("out/b.txt")), "old");
  EXPECT_TRUE(FileHelper::CopyFile(P("a.txt").string(), P("out/b.txt").string(), true));
  EXPECT_EQ(Slurp(P("out/b.txt")), "new");
  EXPECT_TRUE(FileHelper::CopyFile(P("a.txt").string(), P("deep/er/c.txt").string(), false));
  EXPECT_EQ(Slurp(P("deep/er/c.txt")), "new");
}

TEST_F(FileHelperTest, ReadsOfPlainPathsAndFileUrls) {
  root.Write("t.txt", "text");
  EXPECT_EQ(FileHelper::ReadFileAllText(P("t.txt").string()), "text");
  EXPECT_EQ(FileHelper::ReadFileAllText("file://" + P("t.txt").string()), "text");
  engine::LogCapture log;
  const std::string missing = P("missing.txt").string();
  EXPECT_EQ(FileHelper::ReadFileAllText(missing), "");
  EXPECT_TRUE(log.Contains("File not exist at: " + missing));
  // A file that exists but holds no image gives null.
  EXPECT_EQ(FileHelper::ReadTexture(P("t.txt").string()), nullptr);

  std::vector<std::string> got;
  // The coroutine overload hands the text to a callback instead of returning it.
  host->StartCoroutine(
      FileHelper::ReadFileAllText(P("t.txt").string(), [&](const std::string& s) { got.push_back(s); }));
  EXPECT_TRUE(got.empty());  // an existing file answers one frame later
  engine_->Step();
  EXPECT_EQ(got, (std::vector<std::string>{"text"}));
  host->StartCoroutine(FileHelper::ReadFileAllText(missing, [&](const std::string& s) { got.push_back(s); }));
  engine_->RunFrames(3);
  // For a missing file the callback is not called at all, so a caller waiting for it gets no
  // answer.
  EXPECT_EQ(got.size(), 1u);
  // One entry from the direct read above and one from the coroutine, both in the same capture.
  EXPECT_EQ(log.Count("File not exist at: " + missing), 2);
}

TEST_F(FileHelperTest, ShippedFilesAreCopiedToTheirWorkingPlace) {
  // The length is given because the text holds a zero byte, at which a plain literal would end: 3
  // + 1 + 5 = 9. A copy that treated the content as a C string would lose the second half.
  root.Write("StreamingAssets/AssetBundle/tidynest/ui.bundle", std::string("zip\0bytes", 9));
  const std::string src = Platform::STREAMING_ASSETS_PATH() + "/AssetBundle/tidynest/ui.bundle";
  const std::string dest = Platform::PERSISTENT_DATA_PATH() + "/AssetBundle/tidynest/ui.bundle";
  auto c = host->StartCoroutine(FileHelper::CopyStreamingAssetsToFile(src, dest));
  // Pumped instead of stepped a fixed number of times, as the number of frames the copy takes is
  // not known.
  ASSERT_TRUE(Pump([&] { return !c.isRunning(); }));
  EXPECT_EQ(Slurp(dest), std::string("zip\0bytes", 9));

  // A missing source: logged, the destination left as it was.
  root.Write("data/AssetBundle/tidynest/kept.bundle", "kept");
  const std::string kept = Platform::PERSISTENT_DATA_PATH() + "/AssetBundle/tidynest/kept.bundle";
  engine::LogCapture log;
  c = host->StartCoroutine(FileHelper::CopyStreamingAssetsToFile(src + ".missing", kept));
  ASSERT_TRUE(Pump([&] { return !c.isRunning(); }));
  EXPECT_EQ(Slurp(kept), "kept");
  // The coroutine puts a line break before "dest:" and the synchronous copy below a space, so the
  // two counts do not mix.
  EXPECT_EQ(log.Count("\ndest:" + kept), 1);

  // Removed first, so the file found afterwards must come from the synchronous copy.
  fs::remove(dest);
  EXPECT_TRUE(FileHelper::SyncCopyStreamingAssetsToFile(src, dest));
  EXPECT_EQ(Slurp(dest), std::string("zip\0bytes", 9));
  EXPECT_FALSE(FileHelper::SyncCopyStreamingAssetsToFile(src + ".missing", kept));
  EXPECT_EQ(Slurp(kept), "kept");
  EXPECT_EQ(log.Count(" dest:" + kept), 1);
}

TEST_F(FileHelperTest, SizesAndChecksums) {
  for (const char* name : {"s/a", "s/b", "s/sub/c"}) root.Write(name, std::string(1500, 'x'));
  // Each file of 1500 bytes counts as 1 before adding, which gives 3; adding first, 4500 bytes
  // would give 4. GetFileSize, in contrast, answers in bytes.
  EXPECT_EQ(FileHelper::GetAllFileSize(P("s").string()), 3);  // each remainder dropped
  EXPECT_EQ(FileHelper::GetAllFileSize(P("none").string()), 0);
  EXPECT_EQ(FileHelper::GetFileSize(P("s/a").string()), 1500);
  EXPECT_EQ(FileHelper::GetFileSize(P("none").string()), 0);
  root.Write("digits", "123456789");
  // The standard CRC-32 check value for the text "123456789".
  EXPECT_EQ(FileHelper::GetFileCrc(P("digits").string()), 0xCBF43926u);
  // A missing file gives 0, the same as empty input, so 0 alone does not tell the two apart.
  EXPECT_EQ(FileHelper::GetFileCrc(P("none").string()), 0u);

  CRC32 crc;
  std::istringstream empty("");
  EXPECT_EQ(crc.Compute(empty), 0u);
  const std::string text = "123456789";
  const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // Offset and count: bytes 0 to 3, then the rest from 4. The running value carries over between
  // the calls, so the pieces add up to the checksum of the whole text.
  crc.Accumulate(bytes, 0, 4);
  crc.Accumulate(bytes, 4, 100);  // clamped to the buffer
  EXPECT_EQ(crc.crc(), 0xCBF43926u);
  crc.ClearCrc();
  std::istringstream big(std::string(10000, 'q'));
  // The stream and the in-memory version must agree on a longer input. The temporary string lives
  // to the end of the full expression, long enough for the span that points into it.
  EXPECT_EQ(crc.Compute(big), crc32_utils::ComputeCRC32(std::span(
                                  reinterpret_cast<const uint8_t*>(std::string(10000, 'q').data()), 10000)));
}

TEST_F(FileHelperTest, Deletions) {
  root.Write("d/keep/.hidden", "h");
  root.Write("d/.dot", "h");
  root.Write("d/plain.txt", "p");
  root.Write("d/folder/x", "x");
  // The attribute names what to spare, and it is judged on the direct children. So .dot stays,
  // while keep/.hidden goes together with its folder, which is not hidden itself.
  FileHelper::DeleteAllChild(P("d").string(), FileAttributes::Hidden);
  EXPECT_EQ(Listing(P("d")), (std::vector<std::string>{".dot"}));
  root.Write("e/f.txt", "f");
  // False when no file matched, so the result says whether anything was deleted.
  EXPECT_FALSE(FileHelper::DeleteFiles(P("e").string(), "none.txt"));
  EXPECT_TRUE(FileHelper::DeleteFiles(P("e").string(), "f.txt"));
  EXPECT_FALSE(fs::exists(P("e/f.txt")));
  root.Write("e/g.txt", "g");
  FileHelper::DeleteFile(P("e/").string(), "g.txt");
  EXPECT_FALSE(fs::exists(P("e/g.txt")));
}

TEST(FileHelperPaths, PathArithmetic) {
  EXPECT_EQ(FileHelper::AbsoluteToRelativePath("/root", "/root"), "");
  // When the root does not occur in the path, the whole path comes back, with forward slashes.
  EXPECT_EQ(FileHelper::AbsoluteToRelativePath("/elsewhere", "C:\\x\\root\\a\\b.txt"), "C:/x/root/a/b.txt");
  EXPECT_EQ(FileHelper::AbsoluteToRelativePath("root", "C:\\x\\root\\a\\b.txt"), "a/b.txt");
  // The root occurs twice here and the last occurrence counts: what follows the second "/r/" is
  // "y".
  EXPECT_EQ(FileHelper::AbsoluteToRelativePath("/r", "/r/x/r/y"), "y");
  EXPECT_EQ(FileHelper::GetPathWithoutExtension("a/b.c.txt"), "a/b.c");
  EXPECT_EQ(FileHelper::GetPathWithoutExtension("noext"), "noext");
  // The last number is a minimum width: 7 is padded to 007, while 1234 with width 2 keeps all its
  // digits.
  EXPECT_EQ(FileHelper::CreateFileName("shot_", 7, ".png", 3), "shot_007.png");
  EXPECT_EQ(FileHelper::CreateFileName("n", 1234, "", 2), "n1234");
}

}  // namespace

TEST_F(FileHelperTest, AShippedFileNamedByARelativePathIsCopiedFromTheWorkingFolder) {
  // A content root given as a relative path (--assets ship) names its
  // shipped files relatively; the copy must not read them from the root of
  // the file system.
  root.Write("StreamingAssets/rel.bundle", "relative");
  // The working folder belongs to the whole process, so the destructor puts it back even when an
  // ASSERT leaves the test early. The old path is stored by the member initializer, before the
  // constructor body changes it.
  struct WorkingFolder {
    fs::path before = fs::current_path();
    explicit WorkingFolder(const fs::path& to) { fs::current_path(to); }
    ~WorkingFolder() { fs::current_path(before); }
  } inRoot(root.path());
  const std::string relative = "StreamingAssets/rel.bundle";
  const std::string dest = Platform::PERSISTENT_DATA_PATH() + "/rel.bundle";
  EXPECT_TRUE(FileHelper::SyncCopyStreamingAssetsToFile(relative, dest));
  EXPECT_EQ(Slurp(dest), "relative");
  // Cleared so that the coroutine has to produce the file itself.
  fs::remove(dest);
  auto c = host->StartCoroutine(FileHelper::CopyStreamingAssetsToFile(relative, dest));
  ASSERT_TRUE(Pump([&] { return !c.isRunning(); }));
  EXPECT_EQ(Slurp(dest), "relative");
}

TEST_F(FileHelperTest, ExistenceStampsAndWholeFolders) {
  root.Write("w/a/b.txt", "b");
  EXPECT_TRUE(FileHelper::Exists(P("w/a/b.txt").string()));
  EXPECT_TRUE(FileHelper::Exists(P("w/a").string()));
  EXPECT_FALSE(FileHelper::Exists(P("w/none").string()));
  EXPECT_NE(FileHelper::GetFileStamp(P("w/a/b.txt").string()), 0);
  // 0 stands for a missing file, so a stamp can double as an existence check.
  EXPECT_EQ(FileHelper::GetFileStamp(P("w/none").string()), 0);
  EXPECT_TRUE(FileHelper::DeleteDirectory(P("w").string()));
  EXPECT_FALSE(fs::exists(P("w")));
  // The folder went with all its content in the first call; deleting it again reports false.
  EXPECT_FALSE(FileHelper::DeleteDirectory(P("w").string()));
}
