// The reference configuration server (build/tidynest-config-server) run as a
// child process on a free loopback port, with what it printed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace e2e {

class ConfigServerProcess {
 public:
  // Serves `replyText` (written to a file in `folder`); url() is empty when
  // the server did not come up.
  ConfigServerProcess(const std::filesystem::path& folder, const std::string& replyText);
  ~ConfigServerProcess();
  ConfigServerProcess(const ConfigServerProcess&) = delete;
  ConfigServerProcess& operator=(const ConfigServerProcess&) = delete;

  const std::string& url() const { return url_; }
  // Stops the server and returns everything it printed.
  std::string Stop();

 private:
  pid_t pid_ = -1;
  int out_ = -1;  // read end of its stdout and stderr
  std::string url_, printed_;
};

}  // namespace e2e
