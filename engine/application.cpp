/*
 * Gives the rest of the program plain functions over the current Engine, which must exist before
 * they are called. Adjustable values live in its app() state and fixed ones come from config().
 * The data and cache directories are chosen on first use and then remembered.
 */
#include "engine/application.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "engine/engine.h"

namespace engine {
namespace {
Engine& E() { return Engine::Current(); }
std::filesystem::path EnsureDir(std::filesystem::path p) {
  std::error_code ec;
  // Failure goes into ec instead of being thrown, and the path is returned regardless, so a caller
  // notices only when using the directory.
  std::filesystem::create_directories(p, ec);
  return p;
}
}  // namespace

namespace Application {
int targetFrameRate() { return E().app().targetFrameRate; }
void SetTargetFrameRate(int fps) { E().app().targetFrameRate = fps; }
std::string persistentDataPath() {
  auto& app = E().app();
  if (app.dataDir.empty()) {
    // The process id keeps processes running at the same time apart.
    app.dataDir = std::filesystem::temp_directory_path() / ("tidynest-data-" + std::to_string(::getpid()));
  }
  // Runs on each call, so a directory deleted in the meantime is created again.
  return EnsureDir(app.dataDir).string();
}
std::string streamingAssetsPath() {
  auto root = E().config().assetsRoot;
  return (root / "streamingassets").string();
}
std::string temporaryCachePath() {
  auto& app = E().app();
  // Asking for the data path here may choose and create that directory first.
  if (app.tempDir.empty()) app.tempDir = std::filesystem::path(persistentDataPath()) / "cache";
  return EnsureDir(app.tempDir).string();
}
std::string dataPath() { return E().config().assetsRoot.string(); }
std::string version() { return E().config().version; }
std::string systemLanguage() { return E().app().systemLanguage; }
void SetSystemLanguage(const std::string& language) { E().app().systemLanguage = language; }
NetworkReachability internetReachability() { return E().app().reachability; }
void SetInternetReachability(NetworkReachability r) { E().app().reachability = r; }
RuntimePlatform platform() {
#if defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGLPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}
bool isHeadless() { return E().config().headless; }
bool isQuitting() { return E().quitRequested(); }
void Quit() { E().Quit(); }
}  // namespace Application

namespace Screen {
int width() { return E().app().screenWidth; }
int height() { return E().app().screenHeight; }
float dpi() { return E().config().screenDpi; }
void SetResolution(int w, int h) {
  E().app().screenWidth = w;
  E().app().screenHeight = h;
}
}  // namespace Screen

}  // namespace engine
