/*
 * Runs the configuration server as a child whose output comes back through a pipe. The constructor
 * blocks until the first line is read and takes the address from it. Stop() ends the child, adds
 * the remaining output to that line and resets both handles, so the destructor can safely repeat
 * the call.
 */
#include "e2e/config_server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace e2e {

namespace {
constexpr const char* kListening = "Listening on ";
}

ConfigServerProcess::ConfigServerProcess(const std::filesystem::path& folder, const std::string& replyText) {
  const std::filesystem::path reply = folder / "reply.json";
  std::ofstream(reply, std::ios::binary) << replyText;
  // Appended piece by piece: GCC 12 misreports a + here (-Warray-bounds).
  std::string binary = TN_BINARY_DIR;
  binary += "/tidynest-config-server";
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execl(binary.c_str(), binary.c_str(), "--port", "0", "--reply", reply.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  // While the parent held this end open, its reads would never reach end of file.
  close(pipeFds[1]);
  out_ = pipeFds[0];
  if (pid_ < 0) return;
  // The first line names the address (or says why there is none).
  char c;
  std::string line;
  while (read(out_, &c, 1) == 1 && c != '\n') line += c;
  printed_ = line + "\n";
  if (line.starts_with(kListening)) url_ = line.substr(std::string(kListening).size());
}

std::string ConfigServerProcess::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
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

ConfigServerProcess::~ConfigServerProcess() { Stop(); }

}  // namespace e2e
