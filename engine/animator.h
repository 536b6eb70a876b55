// Animator: the parameters and current state of an animation controller.
// There is no animation playback yet: Play and triggers only record state, so
// game code that drives animators runs (and can be checked) headless.
#pragma once

#include <map>
#include <string>

#include "engine/component.h"

namespace engine {

class Animator : public Component {
  TN_COMPONENT(Animator)
 public:
  // Resource path of the controller asset; empty for none.
  std::string runtimeControllerPath;
  float speed = 1.0f;

  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(const std::string& name) { triggers_[name] = true; }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool GetTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
  // Clears a set trigger and answers whether it was set (for the playback side).
  bool ConsumeTrigger(const std::string& name) { return triggers_.erase(name) > 0; }

  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const { return Lookup(bools_, name, false); }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const { return Lookup(floats_, name, 0.0f); }
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const { return Lookup(ints_, name, 0); }

  // Jumps to a state; `normalizedTime` is where in it to start (0 to 1).
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
  const std::string& currentStateName() const { return state_; }
  float normalizedTime() const { return normalizedTime_; }
  // Times Play was called; lets tests and tools tell a replay from no play.
  int playCount() const { return playCount_; }
  // Puts every parameter back to its default and leaves the state.
  void Rebind();

  void Serialize(Archive& ar) override;

 private:
  template <class M, class V>
  static V Lookup(const M& map, const std::string& name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
  }
  std::map<std::string, bool> triggers_, bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::string state_;
  float normalizedTime_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
