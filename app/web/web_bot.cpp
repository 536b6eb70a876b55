/*
 * Turns the auto-player's pointer events into touches for the page. The session calls the relay
 * callback, which converts each event to page coordinates and queues it as JSON; Take hands out
 * the whole queue as one batch, and Delivered ends the wait for it. Events made before Start are
 * dropped, because the relay has no window yet.
 */
#include "app/web/web_bot.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/bot/bot_options.h"
#include "app/bot/bot_session.h"
#include "engine/math.h"
#include "engine/platform/web/web_window.h"

struct WebBot::Relay {
  engine::platform::WebWindow* window = nullptr;  // set by Start; outlives the run
  nlohmann::json queued = nlohmann::json::array();
  bool inFlight = false;
  bool fingerDown = false;

  void Add(bot::PointerPhase phase, engine::Vector2 screen) {
    if (!window) return;
    // A finger cannot hover: moves between touches have no touch to carry them.
    if (phase == bot::PointerPhase::Move && !fingerDown) return;
    double x = 0, y = 0;
    window->ToCss(screen, x, y);
    const char* type = phase == bot::PointerPhase::Down ? "touchStart"
                       : phase == bot::PointerPhase::Up ? "touchEnd"
                                                        : "touchMove";
    // Down sets it, Up clears it and Move keeps it: Down, Move, Up gives true, true, false, and a
    // Move after that is dropped above.
    fingerDown = phase == bot::PointerPhase::Down || (fingerDown && phase == bot::PointerPhase::Move);
    queued.push_back({{"type", type}, {"x", x}, {"y", y}});
  }
};

std::unique_ptr<WebBot> WebBot::Prepare(int levels, const std::string& contentRoot,
                                        const engine::PrefsStore& prefs, const std::string& scene,
                                        uint64_t seed, std::string& error) {
  std::unique_ptr<WebBot> bot(new WebBot());
  bot->relay_ = std::make_shared<Relay>();
  bot::BotOptions options;
  options.levels = levels;
  // The callback holds its own share of the relay, so the relay lives as long as any copy of the
  // callback.
  options.relay = [relay = bot->relay_](bot::PointerPhase phase, engine::Vector2 screen) {
    relay->Add(phase, screen);
  };
  bot->session_ = bot::BotSession::Prepare(options, {contentRoot, prefs, scene, seed, levels}, error);
  if (!bot->session_) return nullptr;
  return bot;
}

// Defined here because destroying session_ needs the complete BotSession type, which the header
// only declares.
WebBot::~WebBot() = default;

void WebBot::Start(engine::platform::WebWindow& window) {
  relay_->window = &window;
  session_->Start(false);
}

bool WebBot::Holding() const { return relay_->inFlight || !relay_->queued.empty(); }

int WebBot::Waiting() const { return static_cast<int>(relay_->queued.size()); }

int WebBot::ExitCode() const { return session_->ExitCode(-1); }

std::string WebBot::Take() {
  std::string text = relay_->queued.dump();
  // Read before the queue is replaced below; taking an empty queue gives "[]" and leaves nothing
  // to wait for.
  relay_->inFlight = !relay_->queued.empty();
  relay_->queued = nlohmann::json::array();
  return text;
}

void WebBot::Delivered() { relay_->inFlight = false; }
