// Messages by name: the ad host and the native layer address components by
// an object's name and a method name, with an optional string argument.
//
// A component that takes such messages also derives from MessageReceiver and
// registers its handlers (usually in its constructor or Awake):
//
//   class Host : public engine::Component, public engine::MessageReceiver {
//     Host() { RegisterMessage("onReward", [this](const std::string& p) { ... }); }
//   };
//
// SendMessage finds the first active object of that name (survivors of scene
// loads included) and runs every handler of that name on its components, in
// component order; BroadcastMessage does the same on every active object.
// A handler that takes an argument gets "" when none is sent; one that takes
// none ignores a sent argument. A handler that throws is logged and the other
// components still run. An unknown object or method is logged once per (object, method)
// and otherwise ignored.
//
// Main thread only: the calls touch scene objects. Other threads post the call
// through engine::MainThread::Post; a call from another thread is refused with
// an error line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MessageReceiver {
 public:
  using Handler = std::function<void()>;
  using StringHandler = std::function<void(const std::string&)>;

  virtual ~MessageReceiver() = default;

  // Adds a handler for `name`; several handlers of one name all run.
  void RegisterMessage(std::string name, Handler handler);
  void RegisterMessage(std::string name, StringHandler handler);
  bool HasMessage(std::string_view name) const;
  // Runs the handlers of `name`; false when there is none.
  bool ReceiveMessage(std::string_view name, const std::optional<std::string>& arg);

 private:
  struct Entry {
    std::string name;
    Handler plain;
    StringHandler withArg;
  };
  std::vector<Entry> handlers_;
};

// True when at least one handler ran.
bool SendMessage(std::string_view objectName, std::string_view method, std::optional<std::string> arg = {});
// Every active object with a handler of `method`; objects without one are
// skipped silently. Returns how many components took the message.
int BroadcastMessage(std::string_view method, std::optional<std::string> arg = {});

}  // namespace engine
