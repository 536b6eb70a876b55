/*
 * Fills a transport's three callbacks with calls into JavaScript, where an action or question
 * reaches the page's object if it has the matching function. Text crosses as UTF-8, and an
 * exception thrown there becomes a console warning.
 */
#include "app/web/web_native.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/native/vt_native.h"

namespace {

// clang-format off
EM_JS(void, tn_native_send, (int action, int tag, const char* param), {
  var n = window.TidyNestNative;
  try {
    // A tag of 0 or more needs sendWithTag; without that function the call falls back to send and
    // the tag is lost.
    if (n && tag >= 0 && n.sendWithTag) n.sendWithTag(action, tag, UTF8ToString(param));
    else if (n && n.send) n.send(action, UTF8ToString(param));
  } catch (e) { console.warn('TidyNest: the page native bridge failed on action ' + action + ': ' + e); }
});

// The caller owns the returned block and must free it. Its size is the byte length plus one for
// the terminator, so "é" takes 3 bytes.
EM_JS(char*, tn_native_ask, (int action, const char* param), {
  var n = window.TidyNestNative, answer = "";
  try { if (n && n.ask) answer = String(n.ask(action, UTF8ToString(param)) || ""); }
  catch (e) { console.warn('TidyNest: the page native bridge failed on question ' + action + ': ' + e); }
  var size = lengthBytesUTF8(answer) + 1, out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});
// clang-format on

}  // namespace

NativeTransport WebNativeTransport() {
  NativeTransport t;
  // Tag -1 fails the tag >= 0 test, which selects the untagged call.
  t.send = [](int action, const std::string& param) { tn_native_send(action, -1, param.c_str()); };
  t.sendWithTag = [](int action, int tag, const std::string& param) {
    tn_native_send(action, tag, param.c_str());
  };
  t.ask = [](int action, const std::string& param) {
    std::unique_ptr<char, decltype(&std::free)> answer(tn_native_ask(action, param.c_str()), &std::free);
    return std::string(answer ? answer.get() : "");
  };
  return t;
}

// What the page's native layer says back.
extern "C" EMSCRIPTEN_KEEPALIVE void tn_web_native_message(const char* text) {
  VTNative::Instance().Native_Callback(text ? text : "");
}
