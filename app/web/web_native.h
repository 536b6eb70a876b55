// The native bridge in a page: the web variant's transport goes to the page's
// optional `window.TidyNestNative` object ({send(action, param),
// ask(action, param) -> string, sendWithTag(action, tag, param)}); without
// one, actions are dropped and questions answered "". The page answers the
// bridge through tn_web_native_message(text), which reaches the bridge's
// inbound handler as the host object's message would.
#pragma once

#include "platform/native/native_transport.h"

NativeTransport WebNativeTransport();
