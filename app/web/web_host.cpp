/*
 * Puts the browser's storage in front of the desktop host: the two record methods first append
 * their argument under their own key, then every call goes on to the wrapped host, whose answer is
 * returned.
 */
#include "app/web/web_host.h"

#include "engine/log.h"
#include "engine/platform/web/web_storage.h"
#include "platform/ads/ad_host_link.h"

namespace {

// The records a page keeps: the newest 512 KB of each.
constexpr int kKeptBytes = 512 * 1024;

class WebHost : public HostActivity {
 public:
  explicit WebHost(std::shared_ptr<DesktopHost> inner) : inner_(std::move(inner)) {}

  bool Call(std::string_view method, std::optional<std::string_view> arg) override {
    if (method == "onEvent" || method == "trackEvent") {
      const char* key = method == "onEvent" ? kWebAnalyticsKey : kWebMilestonesKey;
      // The append is tried for each record, even after one has failed; warned_ only holds back
      // repeated warnings. A missing argument is appended as an empty string.
      if (!engine::web::AppendLine(key, std::string(arg.value_or("")), kKeptBytes) && !warned_) {
        warned_ = true;
        engine::Debug::LogWarning("WebHost: the browser's storage keeps no more records");
      }
    }
    return inner_->Call(method, arg);
  }
  std::string CallString(std::string_view method) override { return inner_->CallString(method); }
  int32_t CallInt(std::string_view method) override { return inner_->CallInt(method); }

 private:
  std::shared_ptr<DesktopHost> inner_;
  bool warned_ = false;
};

}  // namespace

std::shared_ptr<HostActivity> MakeWebHost(AdsMode mode, const std::filesystem::path& dataDir) {
  return std::make_shared<WebHost>(MakeDesktopHost(mode, dataDir));
}
