// A decoration that vanishes in a puff of smoke when tapped.
#pragma once

#include "engine/component.h"
#include "engine/event_data.h"

class ClickCloth : public engine::Component {
  TN_COMPONENT(ClickCloth)
 public:
  // The smoke puff created on a tap.
  static constexpr const char* kSmokePath = "Particles/Prefabs/xiaoyanwu";

  // Hooks the tap handler into the UIEvent on this object.
  void Start() override;
  // Puffs: smoke at this object's place, the object hides, and both go 1 s later.
  void OnClick(engine::PointerEventData& data, engine::GameObject& obj);
};
