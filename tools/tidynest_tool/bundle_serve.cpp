/*
 * Answers HTTP GETs from one folder until SIGINT or SIGTERM stops it. ServeBundles either mounts
 * the folder and leaves files and byte ranges to httplib, or, when dropAfter is 0 or more, has
 * ServeWithDrop install a handler that cuts one transfer short. Routes and logger are in place
 * before the port is bound, the address is printed once the port is known, and then the listen
 * call blocks. A signal reaches the server through s_server, which is set only around that call.
 */
#include "tools/tidynest_tool/bundle_serve.h"

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "content/archive/zip_archive.h"

namespace fs = std::filesystem;

namespace {
// A signal handler receives nothing but the signal number, so the server has to be reachable from
// a global. Null means that nothing is listening, and Stop then does nothing.
httplib::Server* s_server = nullptr;
void Stop(int) {
  if (s_server) s_server->stop();
}
// Formats a time in GMT as HTTP headers want it: 0 gives "Thu, 01 Jan 1970 00:00:00 GMT". gmtime_r
// fills a local buffer, so request threads do not overwrite each other's result.
std::string HttpDate(std::time_t t) {
  std::tm g{};
  gmtime_r(&t, &g);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &g);
  return text;
}

// The server answers on several threads: each line goes out whole, under
// one lock, so that lines never run into each other.
void SayLine(std::ostream& to, const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  to << line << std::endl;
}

// Serves the folder by hand, so that one answer can be cut: the first file
// longer than `dropAfter` bytes is sent up to there, then the connection
// drops, as when the server goes down in the middle of a transfer.
void ServeWithDrop(httplib::Server& server, const fs::path& folder, long dropAfter, std::ostream& err) {
  // Shared by the copies of the handler and outlives this function; atomic because requests run in
  // parallel.
  auto dropped = std::make_shared<std::atomic<bool>>(false);
  server.Get(
      "/(.*)", [folder, dropAfter, dropped, &err](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        // Must come before the join below: an absolute name on the right of "/" would replace the
        // folder altogether.
        if (!IsContainedName(name)) {
          SayLine(err, "serve: refused " + name + ": it leaves the folder");
          res.status = 403;
          return;
        }
        const fs::path file = folder / name;
        std::error_code ec;
        // is_regular_file follows links, so a link to a file needs its own test to be turned away.
        if (!fs::is_regular_file(file, ec) || fs::is_symlink(file, ec)) {
          res.status = 404;
          return;
        }
        std::ifstream in(file, std::ios::binary);
        auto data = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
        // The file clock may count from another epoch than the system clock, so the stamp is
        // converted before it becomes a time_t.
        const auto stamp = std::chrono::file_clock::to_sys(fs::last_write_time(file, ec));
        res.set_header("Last-Modified",
                       HttpDate(std::chrono::system_clock::to_time_t(
                           std::chrono::time_point_cast<std::chrono::system_clock::duration>(stamp))));
        res.set_header("Cache-Control", "no-cache");
        const size_t limit = static_cast<size_t>(dropAfter);
        // The exchange stands last so that short files and range requests do not use up the single
        // drop. A file of exactly `limit` bytes is sent whole.
        if (data->size() > limit && !req.has_header("Range") && !dropped->exchange(true)) {
          SayLine(err, "serve: dropping the connection after " + std::to_string(limit) + " bytes of " + name);
          // The full size is announced although less is sent. With a limit of 1000 and a file of
          // 5000 bytes, the first call writes 1000, the next comes with offset 1000 and returns
          // false, which makes httplib give up the connection. The lambda holds `data` because it
          // runs after this handler has returned.
          res.set_content_provider(data->size(), "application/octet-stream",
                                   [data, limit](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (offset >= limit) return false;
                                     sink.write(data->data() + offset, std::min(length, limit - offset));
                                     return true;
                                   });
          return;
        }
        res.set_content(*data, "application/octet-stream");
      });
}

}  // namespace

int ServeBundles(const std::string& folder, const std::string& host, int port, long dropAfter,
                 std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    err << "serve: " << folder << " is not a folder\n";
    return 1;
  }
  httplib::Server server;
  // 0 counts as a drop too: the first file that is not empty is then cut before its first byte.
  if (dropAfter >= 0) {
    ServeWithDrop(server, folder, dropAfter, err);
  } else if (!server.set_mount_point("/", folder)) {
    // httplib's mount answers ranges, and refuses paths with ".." steps.
    err << "serve: cannot serve " << folder << "\n";
    return 1;
  }
  // Called for files from the mount only; the handler in ServeWithDrop sets the same header
  // itself.
  server.set_file_request_handler([](const httplib::Request& req, httplib::Response& res) {
    (void)req;
    res.set_header("Cache-Control", "no-cache");
  });
  server.set_logger([&out](const httplib::Request& req, const httplib::Response& res) {
    SayLine(out, req.method + " " + req.path +
                     (req.has_header("Range") ? " " + req.get_header_value("Range") : "") + " -> " +
                     std::to_string(res.status));
  });
  // Binding is separate from listening so that the port picked for 0 can be printed before the
  // call that blocks.
  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    err << "serve: cannot listen on " << host << ":" << port << "\n";
    return 1;
  }
  out << "Serving " << fs::absolute(folder).string() << " at http://" << host << ":" << bound << "/"
      << std::endl;
  // Set before the handlers are installed, so that an early signal finds the server.
  s_server = &server;
  signal(SIGINT, Stop);
  signal(SIGTERM, Stop);
  server.listen_after_bind();
  // The server is a local object, so the pointer must not outlast it.
  s_server = nullptr;
  return 0;
}
