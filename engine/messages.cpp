/*
 * Keeps each receiver's handlers in one list, in registration order, and delivers named messages
 * to components in two phases. After the thread check, Collect gathers the matching components of
 * one object or of the whole active hierarchy, and only then does Deliver run them, so handlers
 * cannot disturb the search. Results count components, not handlers.
 */
#include "engine/messages.h"

#include <set>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/object.h"

namespace engine {

void MessageReceiver::RegisterMessage(std::string name, Handler handler) {
  // An empty function is dropped, so every entry holds exactly one callable; ReceiveMessage relies
  // on this when it calls plain without testing it.
  if (handler) handlers_.push_back({std::move(name), std::move(handler), {}});
}

void MessageReceiver::RegisterMessage(std::string name, StringHandler handler) {
  if (handler) handlers_.push_back({std::move(name), {}, std::move(handler)});
}

bool MessageReceiver::HasMessage(std::string_view name) const {
  for (const Entry& e : handlers_)
    if (e.name == name) return true;
  return false;
}

bool MessageReceiver::ReceiveMessage(std::string_view name, const std::optional<std::string>& arg) {
  // A handler may register more handlers; run the ones present now.
  std::vector<Entry> matching;
  // Entries are copied, not pointed to: a handler that registers another can make handlers_
  // reallocate, which would destroy the function being run.
  for (const Entry& e : handlers_)
    if (e.name == name) matching.push_back(e);
  for (const Entry& e : matching) {
    if (e.withArg)
      e.withArg(arg.value_or(std::string()));
    else
      e.plain();
  }
  return !matching.empty();
}

namespace {

bool OnMainThread(std::string_view what, std::string_view method) {
  if (MainThread::IsMainThread()) return true;
  Debug::LogError(std::string(what) + " \"" + std::string(method) +
                  "\" called off the main thread; post it through MainThread::Post");
  return false;
}

// Logs a missing target the first time it is seen.
void ReportOnce(std::string_view objectName, std::string_view method, const char* what) {
  static std::set<std::pair<std::string, std::string>> reported;
  // The key leaves out the reason: a pair first logged for a missing object stays silent if the
  // object later exists but lacks the method.
  if (!reported.emplace(std::string(objectName), std::string(method)).second) return;
  Debug::LogWarning("SendMessage: " + std::string(what) + " (object \"" + std::string(objectName) +
                    "\", method \"" + std::string(method) + "\"); ignored");
}

// The raw receiver pointer is another view of the same component, so it may be used only while the
// handle still resolves.
struct Target {
  Ref<Component> component;
  MessageReceiver* receiver;
};

void Collect(GameObject& object, std::string_view method, std::vector<Target>& out) {
  for (const auto& c : object.components())
    if (auto* r = dynamic_cast<MessageReceiver*>(c.get()); r && r->HasMessage(method))
      out.push_back({Ref<Component>(c.get()), r});
}

// Runs the message on targets gathered beforehand, so handlers may create or
// destroy objects; a target destroyed by an earlier handler is skipped.
int Deliver(const std::vector<Target>& targets, std::string_view method,
            const std::optional<std::string>& arg) {
  int ran = 0;
  std::string what = "message " + std::string(method);
  for (const Target& t : targets) {
    Component* c = t.component.get();
    if (!c) continue;
    bool took = false;
    // If a handler throws, the assignment is never reached: the component's remaining handlers are
    // skipped and it goes uncounted, even if an earlier one finished.
    Engine::Guard(what.c_str(), c, [&] { took = t.receiver->ReceiveMessage(method, arg); });
    if (took) ++ran;
  }
  return ran;
}

}  // namespace

bool SendMessage(std::string_view objectName, std::string_view method, std::optional<std::string> arg) {
  if (!OnMainThread("SendMessage", method)) return false;
  GameObject* object = GameObject::Find(objectName);
  if (!object) {
    ReportOnce(objectName, method, "no such object");
    return false;
  }
  std::vector<Target> targets;
  Collect(*object, method, targets);
  if (targets.empty()) {
    ReportOnce(objectName, method, "no component takes this method");
    return false;
  }
  return Deliver(targets, method, arg) > 0;
}

int BroadcastMessage(std::string_view method, std::optional<std::string> arg) {
  if (!OnMainThread("BroadcastMessage", method)) return 0;
  std::vector<Target> targets;
  for (GameObject* root : Engine::Current().RootObjects()) {
    std::vector<Transform*> stack{&root->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      GameObject& go = t->gameObject();
      // Skipping here happens before the children are pushed, so the whole subtree is left out.
      if (!go.activeInHierarchy() || go.isDestroying()) continue;
      Collect(go, method, targets);
      // Pushed in reverse because the stack pops the last first: children A, B go on as B, A, so A
      // and its descendants come before B.
      for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
  }
  return Deliver(targets, method, arg);
}

}  // namespace engine
