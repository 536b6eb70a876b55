// "?bot=N": the auto-player plays N levels in the page, and its taps and
// drags reach the game the way a player's fingers do. Every pointer event
// it makes waits in a queue; the browser test takes the queue
// (tn_web_take_touches) and sends each event back as a real touch through
// the browser's own input (the DevTools protocol), so the game receives it
// through the canvas's touch handlers. While events are queued or on their
// way the game does not step, so the run is the same however slowly they
// come back. The clock is the virtual one (1/60 s per frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class PrefsStore;
namespace platform {
class WebWindow;
}
}  // namespace engine

namespace bot {
class BotSession;
}

class WebBot {
 public:
  // Plans `levels` levels from the stored progress (before the engine
  // starts); nullptr with `error` when a level cannot be planned.
  static std::unique_ptr<WebBot> Prepare(int levels, const std::string& contentRoot,
                                         const engine::PrefsStore& prefs, const std::string& scene,
                                         uint64_t seed, std::string& error);
  ~WebBot();

  // Puts the auto-player into the running engine; its touches are placed
  // on `window`'s canvas.
  void Start(engine::platform::WebWindow& window);
  // Whether this frame must wait for relayed touches to come back.
  bool Holding() const;
  // Touches queued and not yet taken.
  int Waiting() const;
  // The auto-player's exit code once it is done, else -1.
  int ExitCode() const;
  // The queued touches as JSON ([{"type":"touchStart","x":..,"y":..},..],
  // CSS pixels of the page), now in flight until Delivered().
  std::string Take();
  void Delivered();

  struct Relay;

 private:
  WebBot() = default;
  std::unique_ptr<bot::BotSession> session_;
  std::shared_ptr<Relay> relay_;
};
