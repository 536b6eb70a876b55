/*
 * Runs BaseDownloader against a real HTTP server on the loopback interface and checks the status,
 * the error text, the files on disk and the requests the server recorded. A test puts bytes on the
 * server, queues them with a manifest entry and then calls UpdateAll repeatedly, because queued
 * downloads start and finish through those frames while workers transfer in the background. The
 * queue and its totals are static, so the fixture resets them before and after each test. While a
 * transfer runs, its data sits in NAME.download; NAME itself appears only on success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "bundle_test_support.h"
#include "content/bundle/base_downloader.h"
#include "content/bundle/http_web_request_downloader.h"
#include "content/crc32.h"
#include "engine/log.h"
#include "loopback_server.h"

namespace fs = std::filesystem;
using bundle_test::Bundle;
using bundle_test::LoopbackServer;
using bundle_test::ServedFile;
using bundle_test::TempDir;

namespace {

// Byte i is 'a' + (7 * i + salt) % 26, so the text starts "ahovc". A shorter text is a prefix of a
// longer one with the same salt, which lets the resume tests write a valid stored part with
// Content(1000) for a file of Content(5000).
std::string Content(size_t n, int salt = 0) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + salt) % 26);
  return s;
}

uint32_t Crc(const std::string& s) {
  return crc32_utils::ComputeCRC32(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

class DownloaderTest : public ::testing::Test {
 protected:
  // The queue is static and may still hold downloads of an earlier test.
  DownloaderTest() { BaseDownloader::ResetForTests(); }
  ~DownloaderTest() override {
    // The order matters: a held answer would keep its worker waiting, so the hold is lifted first.
    // The workers must then end before the members are destroyed, since they write into `dir` and
    // read from `server`.
    server.Hold(false);
    BaseDownloader::ResetForTests();
    HttpWebRequestDownloader::WaitForWorkers(std::chrono::seconds(60));
  }
  // A fatal assertion here skips the test body, so a server without a port gives one clear
  // failure.
  void SetUp() override { ASSERT_TRUE(server.running()); }

  // Serves `bytes` as `name` and describes it in a manifest entry.
  AssetBundleInfoPtr Serve(const std::string& name, const std::string& bytes, ServedFile f = {}) {
    // The bytes replace whatever `f` carried, so callers fill in just the special behaviour, such
    // as `status` or `cutAfter`. Serving a name again replaces the file on the server, while an
    // entry returned earlier keeps its old size and checksum.
    f.bytes = bytes;
    server.Put(name, f);
    auto info = Bundle(name, name);
    info->size = static_cast<int64_t>(bytes.size());
    info->crc = Crc(bytes);
    return info;
  }
  DownloaderPtr Queue(const AssetBundleInfoPtr& info, BaseDownloader::Callback done = {}) {
    // The url and the local path both end in the entry's file name, so one name ties together the
    // server's file, the entry and the result on disk.
    return BaseDownloader::DownloadAsync(server.base() + info->fileName, dir / info->fileName,
                                         std::move(done), info);
  }
  // Pumps the queue (letting the workers run between frames) until `done`.
  // A transfer on a loaded machine (two cores, sanitizers, other tests) may
  // take many seconds, so the bound is a minute of wall time, not a count of
  // frames; it ends as soon as `done` holds.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      BaseDownloader::UpdateAll();
      std::this_thread::yield();
    }
    // Asked once more after the loop, so a condition met by the last frame still counts.
    return done();
  }
  // Until nothing runs, then one more frame, which empties the url table.
  bool PumpUntilIdle() {
    // A download waiting for a slot is in Prepared and a running one in Progressing; both must be
    // empty, or a queued one would be missed.
    const bool idle =
        PumpUntil([] { return BaseDownloader::Progressing().empty() && BaseDownloader::Prepared().empty(); });
    BaseDownloader::UpdateAll();
    return idle;
  }
  bool Seen(size_t n) {
    // The server records a request before it waits on a hold, so this also works while answers are
    // held.
    return PumpUntil([&] { return server.requests().size() >= n; });
  }

  // Members are destroyed in reverse order: the folder goes first, then the server stops.
  LoopbackServer server;
  TempDir dir;
};

TEST_F(DownloaderTest, SixQueuedDownloadsRunFourAtATime) {
  // Held answers keep the first four transfers running, so no slot can become free while the
  // counts are checked.
  server.Hold(true);
  std::vector<DownloaderPtr> all;
  std::vector<int> finished;
  for (int i = 0; i < 6; ++i) {
    // Each file has its own salt, so bytes written to the wrong file would show.
    all.push_back(Queue(Serve("b" + std::to_string(i), Content(20000, i)),
                        [&finished, i](BaseDownloader&) { finished.push_back(i); }));
  }
  BaseDownloader::UpdateAll();
  EXPECT_EQ(BaseDownloader::Progressing().size(), 4u);
  EXPECT_EQ(BaseDownloader::Prepared().size(), 2u);
  ASSERT_TRUE(Seen(4));
  // Further frames must not start a fifth transfer while all four slots are taken.
  for (int frame = 0; frame < 20; ++frame) BaseDownloader::UpdateAll();
  EXPECT_EQ(server.requests().size(), 4u);  // the fifth waits for a free slot
  EXPECT_EQ(all[4]->status(), RequestStatus::Wait);

  server.Hold(false);
  size_t most = 0;
  ASSERT_TRUE(PumpUntil([&] {
    // Sampled before every frame, to catch a moment when a freed slot is filled twice.
    most = std::max(most, BaseDownloader::Progressing().size());
    return finished.size() == 6;
  }));
  EXPECT_LE(most, 4u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(all[i]->status(), RequestStatus::Success) << all[i]->error();
    EXPECT_TRUE(dir.Read("b" + std::to_string(i)) == Content(20000, i)) << i;
  }
  EXPECT_EQ(BaseDownloader::TotalDownloadedBytes(), 6 * 20000);
  BaseDownloader::UpdateAll();
  EXPECT_EQ(BaseDownloader::CacheSize(), 0u);  // idle: the url table is emptied
}

TEST_F(DownloaderTest, TwoRequestsForOneUrlShareOneTransfer) {
  auto info = Serve("shared", Content(5000));
  int first = 0, second = 0;
  engine::LogCapture log;
  DownloaderPtr a = Queue(info, [&](BaseDownloader&) { ++first; });
  DownloaderPtr b = Queue(info, [&](BaseDownloader&) { ++second; });
  // The second call returns the download already queued for that url and adds its callback to it,
  // so both callbacks run after a single request.
  EXPECT_EQ(a, b);
  EXPECT_EQ(log.Count("already exist."), 1);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(log.Contains("Success to download " + server.base() + "shared"));
}

TEST_F(DownloaderTest, ASavedFileOfTheRightLengthNeedsNoRequest) {
  auto info = Serve("done", Content(3000));
  dir.Write("done", Content(3000));
  DownloaderPtr d = Queue(info);
  // One frame is enough, as no worker has to transfer anything.
  BaseDownloader::UpdateAll();
  EXPECT_EQ(d->status(), RequestStatus::Success);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloaderTest, AStoredPartResumesFromItsLastByte) {
  auto info = Serve("part", Content(5000));
  dir.Write("part.download", Content(1000));
  DownloaderPtr d = Queue(info);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Success) << d->error();
  ASSERT_EQ(server.requests().size(), 1u);
  // The 1000 stored bytes have offsets 0 to 999. The request starts at 999, so the last stored
  // byte is sent again and the server sends 5000 - 999 = 4001 bytes.
  EXPECT_EQ(server.requests()[0].range, "bytes=999-");
  EXPECT_EQ(server.bytesSent(), 4001u);
  EXPECT_TRUE(dir.Read("part") == Content(5000));
  EXPECT_FALSE(fs::exists(dir.path() / "part.download"));
}

TEST_F(DownloaderTest, ACutDownloadResumesWithFewerBytesTheSecondTime) {
  ServedFile cut;
  cut.cutAfter = 30000;
  auto info = Serve("cut", Content(100000), cut);
  DownloaderPtr d = Queue(info);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Failed);
  EXPECT_FALSE(fs::exists(dir.path() / "cut"));  // never a half file under the real name
  // The client may have stored less than the server sent before the cut, so the later numbers are
  // worked out from the real file length.
  const auto kept = static_cast<size_t>(fs::file_size(dir.path() / "cut.download"));
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, 30000u);

  // Replaces the file with one that has no cut; `info` still fits, as the bytes are the same.
  Serve("cut", Content(100000));
  const size_t before = server.bytesSent();
  // The idle pump emptied the url table, so this makes a new download instead of returning the
  // failed one.
  d = Queue(info);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Success) << d->error();
  EXPECT_EQ(server.requests().back().range, "bytes=" + std::to_string(kept - 1) + "-");
  // With 30000 bytes kept, the request starts at 29999 and 70001 bytes are sent.
  EXPECT_EQ(server.bytesSent() - before, 100000 - kept + 1);
  EXPECT_TRUE(dir.Read("cut") == Content(100000));
}

TEST_F(DownloaderTest, ABodyOfTheWrongLengthFails) {
  struct Case {
    size_t served;
    int64_t manifest;
    std::string error;
    bool partKept;
  };
  // A body that is too short keeps its part, which can still be resumed; one longer than the
  // manifest allows loses it.
  for (const Case& c :
       std::vector<Case>{{4000, 5000, "HttpWebRequestDownloader length 4000 mismatch to 5000", true},
                         {4000, 3000, " mismatch to 3000", false}}) {
    SCOPED_TRACE(c.manifest);
    auto info = Serve("len", Content(c.served));
    info->size = c.manifest;
    info->crc = 0;
    engine::LogCapture log;
    DownloaderPtr d = Queue(info);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(d->status(), RequestStatus::Failed);
    EXPECT_NE(d->error().find(c.error), std::string::npos) << d->error();
    EXPECT_EQ(
        log.Count("Unable to download " + server.base() + "len with error HttpWebRequestDownloader length"),
        1);
    EXPECT_FALSE(fs::exists(dir.path() / "len"));
    EXPECT_EQ(fs::exists(dir.path() / "len.download"), c.partKept);
    // A part left by the first case would make the second one resume instead of starting at zero.
    fs::remove(dir.path() / "len.download");
  }
}

TEST_F(DownloaderTest, AnUnknownSizeBecomesTheServersLength) {
  auto info = Serve("nosize", Content(7000));
  info->size = 0;
  DownloaderPtr d = Queue(info);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Success) << d->error();
  // The downloader writes the length into the shared entry, so the manifest knows it from then on.
  EXPECT_EQ(info->size, 7000);

  // An empty body leaves the size at 0 and must still count as a success.
  auto empty = Serve("empty", "");
  empty->size = 0;
  d = Queue(empty);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Success) << d->error();
}

TEST_F(DownloaderTest, ABundleChangedOnTheServerFailsItsChecksumAndIsNotKept) {
  auto info = Serve("crc", Content(9000));
  std::string changed = Content(9000);
  // Flipping one bit keeps the length at 9000, so just the checksum can tell the files apart.
  changed[4500] ^= 1;
  Serve("crc", changed);
  DownloaderPtr d = Queue(info);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Failed);
  EXPECT_NE(d->error().find("crc"), std::string::npos) << d->error();
  EXPECT_FALSE(fs::exists(dir.path() / "crc"));
  // With the part gone, a retry cannot resume from the wrong bytes.
  EXPECT_FALSE(fs::exists(dir.path() / "crc.download"));
}

TEST_F(DownloaderTest, ServerErrorsAndNoServerFailWithTheirMessage) {
  ServedFile forbidden;
  forbidden.status = 403;
  auto info = Serve("forbidden", "x", forbidden);
  DownloaderPtr d = Queue(info);
  // This name was never put on the server, which answers 404.
  DownloaderPtr missing = Queue(Bundle("missing", "missing"));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Failed);
  EXPECT_NE(d->error().find("403"), std::string::npos) << d->error();
  EXPECT_NE(missing->error().find("404"), std::string::npos) << missing->error();

  const std::string base = server.base();
  // After this nothing listens on the port, so the failure comes from the connection and not from
  // an HTTP status; its wording is left open.
  server.Stop();
  d = BaseDownloader::DownloadAsync(base + "gone", dir / "gone", {}, Bundle("gone", "gone"));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Failed);
  EXPECT_FALSE(d->error().empty());
}

TEST_F(DownloaderTest, ACancelledDownloadKeepsItsPartialFile) {
  // Keeps the transfer unfinished until Cancel has been called.
  server.Hold(true);
  auto info = Serve("slow", Content(20000));
  dir.Write("slow.download", Content(500));
  DownloaderPtr d = Queue(info);
  BaseDownloader::UpdateAll();
  ASSERT_TRUE(Seen(1));
  d->Cancel();
  // Cancel sets the status and the error at once, without another frame.
  EXPECT_EQ(d->status(), RequestStatus::Failed);
  EXPECT_EQ(d->error(), "User Cancel.");
  server.Hold(false);
  ASSERT_TRUE(HttpWebRequestDownloader::WaitForWorkers(std::chrono::seconds(60)));
  // The answer arrives after the cancel and must not turn the failure into a success.
  EXPECT_EQ(d->status(), RequestStatus::Failed);
  EXPECT_FALSE(fs::exists(dir.path() / "slow"));
  EXPECT_TRUE(fs::exists(dir.path() / "slow.download"));

  int done = 0;
  // Forgets the cancelled download, so the same url can be queued afresh and its new callback runs
  // once.
  BaseDownloader::ClearAllDownloads();
  d = Queue(info, [&](BaseDownloader&) { ++done; });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(d->status(), RequestStatus::Success) << d->error();
  EXPECT_EQ(done, 1);
}

}  // namespace
