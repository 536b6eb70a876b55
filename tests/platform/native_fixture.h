// A running engine (in-memory settings, a temporary data folder) and bridges
// whose primitives record what they send: the base class alone, and the iOS
// and web variants through their transport.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/native/native_action.h"
#include "platform/native/native_transport.h"
#include "platform/native/vt_native.h"

namespace native_test {

struct Sent {
  int action;
  std::string param;
  friend bool operator==(const Sent&, const Sent&) = default;
};

inline void PrintTo(const Sent& s, std::ostream* os) { *os << s.action << ":\"" << s.param << "\""; }

// The sent actions and the answers to give, shared by a bridge's primitives.
struct Wire {
  std::vector<Sent> sent;
  std::vector<Sent> asked;
  std::map<int, std::string> answers;
  NativeTransport Transport() {
    return {[this](int a, const std::string& p) {
              sent.push_back({a, p});
            },
            [this](int a, const std::string& p) {
              asked.push_back({a, p});
              auto it = answers.find(a);
              return it == answers.end() ? std::string() : it->second;
            },
            [this](int a, int, const std::string& p) {
              sent.push_back({a, p});
            }};
  }
};

// The base class with recording primitives.
class RecordingNative : public VTNative {
 public:
  Wire wire;
  void CallAction_Void(int a, const std::string& p) override { wire.sent.push_back({a, p}); }
  std::string CallAction_Retstr(int a, const std::string& p) override { return wire.Transport().ask(a, p); }
  void CallAction_Void_Callback(int a, int, const std::string& p, NativeCallback cb) override {
    RememberCallback(std::move(cb));
    wire.sent.push_back({a, p});
  }
  void AddLocalNotification(const std::string& text, float wait, bool clear,
                            const std::string& sound) override {
    wire.sent.push_back(
        {VTNativeAction::_ACTION_VOID_LOCAL_NOTIFI_ADD, NativeNotificationParam(text, wait, clear, sound)});
  }
};

class NativeTest : public ::testing::Test {
 protected:
  NativeTest() { engine::AudioListener::volume = 1.0f; }
  ~NativeTest() override { engine::AudioListener::volume = 1.0f; }
  engine::Engine e;
  engine::LogCapture log;
};

}  // namespace native_test
