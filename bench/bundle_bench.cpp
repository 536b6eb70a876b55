// Bundles: loading an asset that an open bundle has loaded before, opening
// the directory of a 10 MB bundle, and a 50 MB bundle downloaded over
// loopback by the game's HTTP downloader, with the machine's curl fetching
// the same file from the same server beside it.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "content/archive/zip_archive.h"
#include "content/bundle/asset_bundle.h"
#include "content/bundle/base_downloader.h"
#include "content/bundle/http_web_request_downloader.h"
#include "content/crc32.h"
#include "engine/engine.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeTempDir(const char* tag) {
  std::string tmpl = (fs::temp_directory_path() / (std::string("tn-") + tag + "-XXXXXX")).string();
  return mkdtemp(tmpl.data());
}

// Bytes that do not compress (a stored zip entry is as long as its data).
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out(n);
  for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

// A bundle of `count` entries of `each` bytes under assets/bench/.
fs::path WriteBundle(const fs::path& dir, int count, size_t each) {
  const fs::path file = dir / "bench.bundle";
  std::unique_ptr<ZipWriter> zip = ZipWriter::Create(file.string(), 0);
  for (int i = 0; i < count; ++i) zip->Add("assets/bench/item" + std::to_string(i) + ".txt", Noise(each, i));
  zip->Close();
  return file;
}

void BM_BundleLoadCachedAsset(benchmark::State& state) {
  const fs::path dir = MakeTempDir("bundle-asset");
  {
    engine::EngineConfig config;
    config.assetsRoot = dir;
    engine::Engine e(config);
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(WriteBundle(dir, 200, 256).string());
    if (!bundle || !bundle->LoadAsset("assets/bench/item7", engine::AssetKind::Text)) {
      state.SkipWithError("the bundle does not load");
    } else {
      for (auto _ : state)
        benchmark::DoNotOptimize(bundle->LoadAsset("assets/bench/item7", engine::AssetKind::Text));
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_BundleLoadCachedAsset)->Unit(benchmark::kMicrosecond);

void BM_BundleOpenDirectory10MB(benchmark::State& state) {
  const fs::path dir = MakeTempDir("bundle-open");
  // 1280 entries of 8 KiB: 10 MiB, about as many files as the game's ui bundle holds eight times over.
  const fs::path file = WriteBundle(dir, 1280, 8192);
  state.counters["bundle_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  for (auto _ : state) {
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(file.string());
    if (!bundle) state.SkipWithError("the bundle does not open");
    benchmark::DoNotOptimize(bundle);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_BundleOpenDirectory10MB)->Unit(benchmark::kMillisecond);

// A loopback server holding one 50 MB file.
class Server {
 public:
  Server() : body_(50 * 1000 * 1000, '\0') {
    const std::vector<uint8_t> noise = Noise(body_.size(), 99);
    std::copy(noise.begin(), noise.end(), body_.begin());
    crc_ = crc32_utils::ComputeCRC32(std::span(reinterpret_cast<const uint8_t*>(body_.data()), body_.size()));
    server_.Get("/big.bundle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(body_, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Server() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big.bundle"; }
  size_t size() const { return body_.size(); }
  uint32_t crc() const { return crc_; }

 private:
  std::string body_;
  uint32_t crc_ = 0;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

Server& TheServer() {
  static Server server;
  return server;
}

void BM_BundleDownload50MBLoopback(benchmark::State& state) {
  Server& server = TheServer();
  const fs::path dir = MakeTempDir("bundle-download");
  auto info = std::make_shared<AssetBundleInfo>();
  info->assetBundleName = "big";
  info->fileName = "big.bundle";
  info->size = static_cast<int64_t>(server.size());
  info->crc = server.crc();
  for (auto _ : state) {
    fs::remove(dir / "big.bundle");
    DownloaderPtr d = BaseDownloader::DownloadAsync(server.url(), (dir / "big.bundle").string(), {}, info);
    // The game pumps the queue once a frame; here as often as it can.
    while (!d->isDone()) {
      BaseDownloader::UpdateAll();
      std::this_thread::yield();
    }
    BaseDownloader::UpdateAll();
    BaseDownloader::UpdateAll();
    if (d->status() != RequestStatus::Success) state.SkipWithError(d->error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * server.size()));
  HttpWebRequestDownloader::WaitForWorkers(std::chrono::seconds(10));
  fs::remove_all(dir);
}
BENCHMARK(BM_BundleDownload50MBLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file through the machine's curl binary, for comparison.
void BM_CurlDownload50MBLoopback(benchmark::State& state) {
  Server& server = TheServer();
  const fs::path dir = MakeTempDir("curl-download");
  const std::string command = "curl -s -o '" + (dir / "big.bundle").string() + "' " + server.url();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed (is it installed?)");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * server.size()));
  fs::remove_all(dir);
}
BENCHMARK(BM_CurlDownload50MBLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
