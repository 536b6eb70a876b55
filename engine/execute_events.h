// Sending an event to the handlers on an object. A handler is any enabled
// component, on an object active in the hierarchy, that implements the
// handler interface; every such component of the object gets the event.
//
//   ExecuteEvents::Execute<IPointerClickHandler>(go, data);          // that object
//   ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, data);  // nearest at or above
//
// A custom call can be given as a third argument: fn(handler, data).
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/event_data.h"
#include "engine/log.h"

namespace engine::ExecuteEvents {

inline PointerEventData& AsPointerData(PointerEventData& d) { return d; }
inline PointerEventData& AsPointerData(BaseEventData& d) {
  if (auto* p = dynamic_cast<PointerEventData*>(&d)) return *p;
  throw std::invalid_argument("a pointer event was sent without pointer event data");
}

// The default call for each handler interface.
template <class H>
struct Call;

#define TN_EVENT_CALL(Interface, Method, Cast)  \
  template <>                                   \
  struct Call<Interface> {                      \
    template <class D>                          \
    void operator()(Interface& h, D& d) const { \
      h.Method(Cast(d));                        \
    }                                           \
  };
#define TN_NO_CAST(d) d
TN_EVENT_CALL(IPointerEnterHandler, OnPointerEnter, AsPointerData)
TN_EVENT_CALL(IPointerExitHandler, OnPointerExit, AsPointerData)
TN_EVENT_CALL(IPointerDownHandler, OnPointerDown, AsPointerData)
TN_EVENT_CALL(IPointerUpHandler, OnPointerUp, AsPointerData)
TN_EVENT_CALL(IPointerClickHandler, OnPointerClick, AsPointerData)
TN_EVENT_CALL(IInitializePotentialDragHandler, OnInitializePotentialDrag, AsPointerData)
TN_EVENT_CALL(IBeginDragHandler, OnBeginDrag, AsPointerData)
TN_EVENT_CALL(IDragHandler, OnDrag, AsPointerData)
TN_EVENT_CALL(IEndDragHandler, OnEndDrag, AsPointerData)
TN_EVENT_CALL(IDropHandler, OnDrop, AsPointerData)
TN_EVENT_CALL(IScrollHandler, OnScroll, AsPointerData)
TN_EVENT_CALL(IUpdateSelectedHandler, OnUpdateSelected, TN_NO_CAST)
TN_EVENT_CALL(ISelectHandler, OnSelect, TN_NO_CAST)
TN_EVENT_CALL(IDeselectHandler, OnDeselect, TN_NO_CAST)
TN_EVENT_CALL(ISubmitHandler, OnSubmit, TN_NO_CAST)
TN_EVENT_CALL(ICancelHandler, OnCancel, TN_NO_CAST)
#undef TN_NO_CAST
#undef TN_EVENT_CALL

// The components of `go` that take H events now.
template <class H>
void GetEventList(GameObject& go, std::vector<H*>& out) {
  for (auto& c : go.components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
}

template <class H>
bool CanHandleEvent(GameObject& go) {
  for (auto& c : go.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The nearest object at or above `root` that takes H events, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* root) {
  for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
    if (CanHandleEvent<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}
template <class H>
GameObject* GetEventHandler(GameObject& root) {
  return GetEventHandler<H>(&root);
}

// Sends the event to every handler on `target`; true when there was one.
// A handler that throws is logged and the others still run.
template <class H, class Data, class Fn = Call<H>>
bool Execute(GameObject* target, Data& data, Fn fn = {}) {
  if (!target) return false;
  // Handlers may add, remove or destroy components: find them first, then
  // check each again before its call.
  std::vector<Ref<Component>> found;
  for (auto& c : target->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) found.emplace_back(c.get());
  for (auto& ref : found) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      fn(*dynamic_cast<H*>(c), data);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in ") + c->TypeName() + " event handler on '" +
                      c->gameObject().name() + "': " + e.what());
    }
  }
  return !found.empty();
}
template <class H, class Data, class Fn = Call<H>>
bool Execute(GameObject& target, Data& data, Fn fn = {}) {
  return Execute<H>(&target, data, fn);
}

// Sends the event to the nearest object at or above `root` with a handler;
// returns that object, or nullptr when none took it.
template <class H, class Data, class Fn = Call<H>>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, Fn fn = {}) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
    chain.emplace_back(&t->gameObject());
  for (auto& ref : chain) {
    GameObject* go = ref.get();
    if (go && Execute<H>(go, data, fn)) return ref.get();
  }
  return nullptr;
}
template <class H, class Data, class Fn = Call<H>>
GameObject* ExecuteHierarchy(GameObject& root, Data& data, Fn fn = {}) {
  return ExecuteHierarchy<H>(&root, data, fn);
}

}  // namespace engine::ExecuteEvents
