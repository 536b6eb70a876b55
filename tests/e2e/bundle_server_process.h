// `tidynest-tool serve` run as a child process on a free loopback port, with
// everything it printed (one line per request it answered).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace e2e {

class BundleServerProcess {
 public:
  // Serves `folder`; `extraArgs` are passed on (e.g. "--drop-after 1000000").
  // url() is empty when the server did not come up.
  explicit BundleServerProcess(const std::filesystem::path& folder, const std::string& extraArgs = "");
  ~BundleServerProcess();
  BundleServerProcess(const BundleServerProcess&) = delete;
  BundleServerProcess& operator=(const BundleServerProcess&) = delete;

  const std::string& url() const { return url_; }
  // Stops the server and returns everything it printed.
  std::string Stop();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string url_, printed_;
};

// build/tidynest-tool `args`; its exit code, with what it printed appended to `output`.
int RunTool(const std::string& args, std::string& output);

}  // namespace e2e
