/*
 * Runs the tool's serve command as a forked child and collects its output through a pipe. The
 * constructor blocks until the first line arrives and takes the address from it; Stop ends the
 * child, then drains the rest of the pipe into the same text. RunTool instead runs one command to
 * its end.
 */
#include "e2e/bundle_server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "binary_runner.h"

namespace e2e {

namespace {
constexpr const char* kServingAt = " at ";

std::string ToolBinary() {
  // Appended piece by piece: GCC 12 misreports a + here (-Warray-bounds).
  std::string binary = TN_BINARY_DIR;
  binary += "/tidynest-tool";
  return binary;
}
}  // namespace

BundleServerProcess::BundleServerProcess(const std::filesystem::path& folder, const std::string& extraArgs) {
  // Port 0 lets the system pick a free port, so the address is known only from the printed line.
  std::vector<std::string> args = {ToolBinary(), "serve", folder.string(), "--port", "0"};
  std::istringstream extra(extraArgs);
  for (std::string word; extra >> word;) args.push_back(word);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent held this write end, its reads would never see the end of the output.
  close(pipeFds[1]);
  out_ = pipeFds[0];
  if (pid_ < 0) return;
  // The first line names the address ("Serving DIR at http://127.0.0.1:N/").
  char c;
  std::string line;
  while (read(out_, &c, 1) == 1 && c != '\n') line += c;
  printed_ = line + "\n";
  // The last " at " is searched for, so a folder name containing one does no harm. Without a
  // "Serving " line the url stays empty.
  if (line.starts_with("Serving "))
    url_ = line.substr(line.rfind(kServingAt) + std::string(kServingAt).size());
}

std::string BundleServerProcess::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Resetting the pid and the descriptor lets the destructor call Stop again after a test
    // already has.
    pid_ = -1;
  }
  if (out_ >= 0) {
    char buf[4096];
    for (ssize_t n; (n = read(out_, buf, sizeof buf)) > 0;) printed_.append(buf, static_cast<size_t>(n));
    close(out_);
    out_ = -1;
  }
  return printed_;
}

BundleServerProcess::~BundleServerProcess() { Stop(); }

int RunTool(const std::string& args, std::string& output) {
  const testsupport::Outcome o = testsupport::RunCommand(testsupport::Quote(ToolBinary()) + " " + args);
  output += o.output;
  return o.exitCode;
}

}  // namespace e2e
