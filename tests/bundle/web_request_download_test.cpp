/*
 * Downloads files from a loopback HTTP server into a temporary folder and checks the result, the
 * requests the server saw and the log. Fetch runs one download to its end; calling it again within
 * a test continues from whatever the earlier call left on disk. An interrupted download leaves a
 * ".download" file made of the received bytes and a 32-character date. The next attempt asks with
 * that date, and a 304 answer leads to a second request for the missing range.
 */
#include "content/bundle/web_request_download.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bundle_test_support.h"
#include "engine/log.h"
#include "loopback_server.h"

namespace fs = std::filesystem;
using bundle_test::LoopbackServer;
using bundle_test::ServedFile;
using bundle_test::TempDir;

namespace {

constexpr std::time_t kModified = 1700000000;  // 2023-11-14 22:13:20 UTC

// The bytes depend on their position (Content(5) is "ahovc"), so most misplaced pieces show up in
// a comparison. A shorter Content is a prefix of a longer one, which the checks on partial files
// rely on.
std::string Content(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
  return s;
}

class WebRequestDownloadTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
  // server.
  void SetUp() override { ASSERT_TRUE(server.running()); }
  // Runs one download of `name` into the folder and waits for it.
  ErrorCodeEnum Fetch(const std::string& name, int responseTimeoutMs = WebRequestDownload::TIMEOUT_TIME) {
    WebRequestDownload d(server.base());
    d.responseTimeoutMs = responseTimeoutMs;
    // Reset per call, whereas updates and lastProgress carry over from one Fetch to the next in
    // the same test.
    errors = 0;
    d.Start(
        dir.path().string(), name, 0,
        [this](WebRequestDownload&, int64_t n, float, float p) {
          updates.push_back(n);
          lastProgress = p;
        },
        [this](WebRequestDownload&) { ++errors; });
    // The callbacks write to the fixture, so the results are read after this wait. An ASSERT
    // cannot be used here, since it needs a function returning void.
    EXPECT_TRUE(d.WaitUntilDone(std::chrono::seconds(60)));
    return d.errorCode();
  }
  std::string Temp(const std::string& name) const { return dir.Read(name + ".download"); }
  bool TempExists(const std::string& name) const { return fs::exists(dir.path() / (name + ".download")); }

  LoopbackServer server;
  TempDir dir;
  std::vector<int64_t> updates;
  // Starts outside the 0 to 1 range, so a progress callback that did not run is noticed.
  float lastProgress = -1;
  int errors = 0;
};

TEST_F(WebRequestDownloadTest, AFirstDownloadAsksPlainlyAndRenamesTheFileAtTheEnd) {
  server.Put("p001main", {Content(100000), kModified});
  EXPECT_EQ(Fetch("p001main"), ErrorCodeEnum::None);
  // Compared inside EXPECT_TRUE so that a mismatch does not print 100000 bytes.
  EXPECT_TRUE(dir.Read("p001main") == Content(100000));
  EXPECT_FALSE(TempExists("p001main"));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].ifModifiedSince, "");
  EXPECT_EQ(server.requests()[0].range, "");
  ASSERT_GE(updates.size(), 2u);
  EXPECT_EQ(updates.back(), 0);  // the end report
  EXPECT_FLOAT_EQ(lastProgress, 1.0f);
  EXPECT_EQ(errors, 0);
}

TEST_F(WebRequestDownloadTest, AnInterruptedDownloadResumesWithIfModifiedSinceA304AndARange) {
  ServedFile f{Content(200000), kModified};
  // The server drops the connection after this many bytes of the body; -1 further down turns that
  // off.
  f.cutAfter = 70000;
  server.Put("bundle.ab", f);
  engine::LogCapture log;
  EXPECT_EQ(Fetch("bundle.ab"), ErrorCodeEnum::DownloadError);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(fs::exists(dir.path() / "bundle.ab"));  // never a half file under the real name
  const std::string temp = Temp("bundle.ab");
  ASSERT_EQ(temp.size(), 70000u + 32u);
  EXPECT_TRUE(temp.substr(0, 70000) == Content(70000));
  char ticks[40];
  // The date is written as ticks, padded with zeros to 32 digits. The fixed width lets the trailer
  // be found from the file size alone: here the body ends at 70032 - 32 = 70000.
  std::snprintf(ticks, sizeof ticks, "%032lld", static_cast<long long>(TicksFromUnix(kModified)));
  EXPECT_EQ(temp.substr(70000), ticks);
  EXPECT_TRUE(log.Contains("OnFailed: DownloadError"));

  f.cutAfter = -1;
  server.Put("bundle.ab", f);
  // The counter runs on over the server's life, so the second attempt is measured as a difference.
  const size_t sentBefore = server.bytesSent();
  EXPECT_EQ(Fetch("bundle.ab"), ErrorCodeEnum::None);
  EXPECT_TRUE(dir.Read("bundle.ab") == Content(200000));  // the trailer was overwritten
  EXPECT_FALSE(TempExists("bundle.ab"));
  const auto seen = server.requests();
  // One request from the first attempt and two from the second: the question with the date, then
  // the range.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].ifModifiedSince, bundle_test::HttpDateOf(kModified));
  EXPECT_EQ(seen[1].range, "");
  EXPECT_EQ(seen[2].ifModifiedSince, "");
  EXPECT_EQ(seen[2].range, "bytes=70000-");
  EXPECT_EQ(server.bytesSent() - sentBefore, 130000u);  // only the tail
}

TEST_F(WebRequestDownloadTest, AChangedFileIsFetchedWholeAgain) {
  ServedFile f{Content(50000), kModified};
  f.cutAfter = 20000;
  server.Put("f", f);
  EXPECT_EQ(Fetch("f"), ErrorCodeEnum::DownloadError);
  // The later date makes the server answer with the whole file instead of a 304. At 40000 bytes it
  // is longer than the 20000 stored ones, and its single letter would expose any old byte left at
  // the front.
  ServedFile changed{std::string(40000, 'n'), kModified + 100};
  server.Put("f", changed);
  EXPECT_EQ(Fetch("f"), ErrorCodeEnum::None);
  EXPECT_TRUE(dir.Read("f") == std::string(40000, 'n'));  // no stale head kept from the old file
}

TEST_F(WebRequestDownloadTest, WithoutALastModifiedDateAnInterruptedFileStartsOver) {
  ServedFile f{Content(50000)};
  f.cutAfter = 20000;
  server.Put("nodate", f);
  EXPECT_EQ(Fetch("nodate"), ErrorCodeEnum::DownloadError);
  // With no date there is nothing to check the stored part against later, so it is not kept.
  EXPECT_FALSE(TempExists("nodate"));
  f.cutAfter = -1;
  server.Put("nodate", f);
  EXPECT_EQ(Fetch("nodate"), ErrorCodeEnum::None);
  EXPECT_TRUE(dir.Read("nodate") == Content(50000));
  EXPECT_EQ(server.requests()[1].range, "");
}

TEST_F(WebRequestDownloadTest, ATemporaryFileOfAtMost32BytesIsNotResumed) {
  server.Put("small", {Content(1000), kModified});
  // 32 bytes would be a date with no body before it, and 10 are not even a whole date. Neither
  // leaves anything to resume, so the request must go out without a date.
  for (size_t n : {size_t{32}, size_t{10}}) {
    char ticks[40];
    std::snprintf(ticks, sizeof ticks, "%032lld", static_cast<long long>(TicksFromUnix(kModified)));
    dir.Write("small.download", std::string(ticks).substr(0, n));
    EXPECT_EQ(Fetch("small"), ErrorCodeEnum::None);
    EXPECT_EQ(server.requests().back().ifModifiedSince, "");
    EXPECT_TRUE(dir.Read("small") == Content(1000));
  }
  dir.Write("small.download", Content(500) + std::string(32, 'x'));  // a trailer that is no date
  EXPECT_EQ(Fetch("small"), ErrorCodeEnum::None);
  EXPECT_TRUE(dir.Read("small") == Content(1000));
}

TEST_F(WebRequestDownloadTest, StatusAnswersAndA304ToARangeRequest) {
  struct Case {
    int status;
    ErrorCodeEnum code;
  };
  // A 500 is reported as NoResponse, like a server that cannot be reached. The 304 row is answered
  // 304 twice, first to the date and then to the range, and the second one ends the download with
  // Abort.
  for (const Case& c : std::vector<Case>{{404, ErrorCodeEnum::NotFound},
                                         {403, ErrorCodeEnum::Forbidden},
                                         {500, ErrorCodeEnum::NoResponse},
                                         {304, ErrorCodeEnum::Abort}}) {
    SCOPED_TRACE(c.status);
    ServedFile f;
    f.status = c.status;
    server.Put("s", f);
    char ticks[40];
    std::snprintf(ticks, sizeof ticks, "%032lld", static_cast<long long>(TicksFromUnix(kModified)));
    // Written anew for each status, so every case starts from the same 100 stored bytes.
    dir.Write("s.download", Content(100) + ticks);  // resumable, so a 304 leads to a range request
    engine::LogCapture log;
    EXPECT_EQ(Fetch("s"), c.code);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(std::string("OnFailed: ") + ToString(c.code)));
    EXPECT_EQ(log.Count("\n==>ERROR_CODE:"), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "s"));
  }
  // Belongs to the 304 case, the last in the table.
  EXPECT_EQ(server.requests().back().range, "bytes=100-");
}

TEST_F(WebRequestDownloadTest, NoAnswerInTimeIsATimeOut) {
  ServedFile f{Content(100)};
  // The server waits 5000 ms against a limit of 100 ms, a gap wide enough for a slow machine.
  f.delayMs = 5000;
  server.Put("slow", f);
  EXPECT_EQ(Fetch("slow", 100), ErrorCodeEnum::TimeOut);
}

TEST_F(WebRequestDownloadTest, NothingListeningIsNoResponse) {
  WebRequestDownload d(server.base());
  // The address was taken while the server ran, so the download aims at a port where nobody
  // answers any more. The empty callbacks show that both are optional.
  server.Stop();
  d.Start(dir.path().string(), "x", 0, {}, {});
  ASSERT_TRUE(d.WaitUntilDone(std::chrono::seconds(60)));
  EXPECT_EQ(d.errorCode(), ErrorCodeEnum::NoResponse);
}

TEST_F(WebRequestDownloadTest, ARangeAnswerCompletesToTheServersTotal) {
  // The server's file shrank to exactly the stored part plus a bit, but still claims the old date.
  ServedFile f{Content(30000), kModified};
  f.cutAfter = 20000;
  server.Put("r", f);
  EXPECT_EQ(Fetch("r"), ErrorCodeEnum::DownloadError);
  ServedFile longer{Content(30000) + "tail", kModified};  // same date, a longer file: the total says so
  // The unchanged date lets the download resume at 20000. The range answer then brings 10004
  // bytes, the last 4 of them beyond the length first announced.
  server.Put("r", longer);
  EXPECT_EQ(Fetch("r"), ErrorCodeEnum::None);
  EXPECT_TRUE(dir.Read("r") == Content(30000) + "tail");
}

TEST_F(WebRequestDownloadTest, CancelAndAbortStopARunningTransfer) {
  ServedFile f{Content(400000), kModified};
  server.Put("big", f);
  for (ErrorCodeEnum code : {ErrorCodeEnum::Cancel, ErrorCodeEnum::Abort}) {
    SCOPED_TRACE(ToString(code));
    // Clears what the previous round left, so that the second code does not start from a resumable
    // file.
    fs::remove(dir.path() / "big");
    fs::remove(dir.path() / "big.download");
    WebRequestDownload d(server.base());
    std::atomic<bool> stop{false};
    d.Start(
        dir.path().string(), "big", 0,
        [&](WebRequestDownload& self, int64_t n, float, float) {
          // Waits for the first received bytes, so there is a partial file to keep. The exchange
          // lets one callback alone make the call.
          if (n > 0 && !stop.exchange(true)) {
            if (code == ErrorCodeEnum::Cancel)
              self.Cancel();
            else
              self.Abort();
          }
        },
        {}, 0);
    ASSERT_TRUE(d.WaitUntilDone(std::chrono::seconds(60)));
    EXPECT_EQ(d.errorCode(), code);
    EXPECT_FALSE(fs::exists(dir.path() / "big"));
    EXPECT_TRUE(TempExists("big"));  // kept with its date for the next attempt
  }
}

}  // namespace
