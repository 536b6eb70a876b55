/*
 * Builds the desktop host and gives it two ways back into the game, one for plain callbacks and
 * one for calls from its own thread.
 */
#include "platform/ads/ad_host_link.h"

#include "engine/messages.h"
#include "platform/ads/ad_callback_obj.h"

std::shared_ptr<DesktopHost> MakeDesktopHost(AdsMode mode, const std::filesystem::path& dataDir) {
  DesktopHost::Options options;
  options.mode = mode;
  options.dataDir = dataDir;
  options.send = [](const std::string& method, const std::optional<std::string>& param) {
    engine::SendMessage(kAdCallbackObject, method, param);
  };
  // Callbacks on this path arrive off the main thread.
  options.sendFromHostThread = [](const std::string& method, const std::optional<std::string>& param) {
    AdCallbackObj::ReceiveFromHostThread(kAdCallbackObject, method, param);
  };
  return std::make_shared<DesktopHost>(std::move(options));
}
