// Where the iOS and web variants deliver their actions. On the desktop there
// is no such native layer: empty slots drop actions and answer "". Tests (and
// a later browser build) fill them.
#pragma once

#include <functional>
#include <string>

struct NativeTransport {
  std::function<void(int action, const std::string& param)> send;
  std::function<std::string(int action, const std::string& param)> ask;
  std::function<void(int action, int tag, const std::string& param)> sendWithTag;
};
