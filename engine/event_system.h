#pragma once
namespace engine {
class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  // Turns queued pointer input into events and dispatches them (frame step 2).
  void ProcessInput();
};
}  // namespace engine
