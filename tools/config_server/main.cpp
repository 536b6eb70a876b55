// tidynest-config-server: a small reference configuration server. It answers
// POST /demand/getConfig with the contents of a JSON file and prints each
// request body on its own line, so an operator can run one and point the
// game at it:
//
//   build/tidynest-config-server --port 8080 --reply config.json
//   build/tidynest --config-url http://127.0.0.1:8080
//
// --port 0 takes a free port; the first line printed names the address.
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>

namespace {

constexpr const char* kPath = "/demand/getConfig";

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8080;
  std::string host = "127.0.0.1";
  std::string replyFile;
  CLI::App app{"Reference configuration server for TidyNest: answers POST /demand/getConfig from a file",
               "tidynest-config-server"};
  app.add_option("--port", port, "Port to listen on (0: any free port)")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  app.add_option("--host", host, "Address to listen on")->capture_default_str();
  app.add_option("--reply", replyFile, "JSON file sent back as the reply")->required();
  CLI11_PARSE(app, argc, argv);

  std::string reply;
  if (!ReadFile(replyFile, reply)) {
    std::cerr << "tidynest-config-server: cannot read the reply file " << replyFile << "\n";
    return 2;
  }

  httplib::Server server;
  std::mutex out;
  server.Post(kPath, [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(out);
      std::cout << "POST " << kPath << " " << req.body << std::endl;
    }
    res.set_content(reply, "application/json");
  });
  server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
    if (req.path == kPath && req.method == "POST") return;
    std::lock_guard lock(out);
    std::cout << req.method << " " << req.path << " -> " << res.status << std::endl;
  });

  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "tidynest-config-server: cannot listen on " << host << ":" << port << "\n";
    return 2;
  }
  std::cout << "Listening on http://" << host << ":" << bound << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
