#include "tools/tidynest_tool/bundle_serve.h"

#include <httplib.h>
#include <signal.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
httplib::Server* s_server = nullptr;
void Stop(int) {
  if (s_server) s_server->stop();
}
}  // namespace

int ServeBundles(const std::string& folder, const std::string& host, int port, std::ostream& out,
                 std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    err << "serve: " << folder << " is not a folder\n";
    return 1;
  }
  httplib::Server server;
  // httplib's mount answers ranges, and refuses paths with ".." steps.
  if (!server.set_mount_point("/", folder)) {
    err << "serve: cannot serve " << folder << "\n";
    return 1;
  }
  server.set_file_request_handler([](const httplib::Request& req, httplib::Response& res) {
    (void)req;
    res.set_header("Cache-Control", "no-cache");
  });
  server.set_logger([&out](const httplib::Request& req, const httplib::Response& res) {
    out << req.method << " " << req.path << (req.has_header("Range") ? " " + req.get_header_value("Range") : "")
        << " -> " << res.status << std::endl;
  });
  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    err << "serve: cannot listen on " << host << ":" << port << "\n";
    return 1;
  }
  out << "Serving " << fs::absolute(folder).string() << " at http://" << host << ":" << bound << "/" << std::endl;
  s_server = &server;
  signal(SIGINT, Stop);
  signal(SIGTERM, Stop);
  server.listen_after_bind();
  s_server = nullptr;
  return 0;
}
