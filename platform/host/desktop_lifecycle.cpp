/*
 * Create puts the component on an object of its own and stores the target name there; each pause
 * callback reads that name afresh to address its message.
 */
#include "platform/host/desktop_lifecycle.h"

#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/messages.h"

DesktopLifecycle& DesktopLifecycle::Create(std::string target) {
  engine::GameObject& go = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(go);
  DesktopLifecycle& lifecycle = *go.AddComponent<DesktopLifecycle>();
  lifecycle.target = std::move(target);
  return lifecycle;
}

void DesktopLifecycle::OnApplicationPause(bool paused) {
  engine::SendMessage(target, paused ? kDidEnterBackground : kWillEnterForeground);
}
