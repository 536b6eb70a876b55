// Clickable links of a rich text (<link=address>...</link>): a click on a
// link opens its address in the system browser (http and https only); a
// click beside every link does nothing.
#pragma once

#include "engine/component.h"
#include "engine/event_data.h"

class RichTextLinkClick : public engine::Component, public engine::IPointerClickHandler {
  TN_COMPONENT(RichTextLinkClick)
 public:
  void OnPointerClick(engine::PointerEventData& eventData) override;
};
