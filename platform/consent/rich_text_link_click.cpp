/*
 * Turns a click on a rich text into opening the link under the pointer, leaving the check of the
 * address to device::OpenURL.
 */
#include "platform/consent/rich_text_link_click.h"

#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "platform/device/open_url.h"

void RichTextLinkClick::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Text* text = GetComponent<engine::Text>();
  if (!text) return;
  // An overlay canvas is seen without a camera; any other through the main one.
  const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  // The camera must fit the way the text is drawn, or the click position would be matched against
  // the wrong place.
  const engine::Camera* camera = canvas && canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay
                                     ? nullptr
                                     : engine::Camera::main();
  const std::string link = text->FindLinkAt(eventData.position, camera);
  if (!link.empty()) device::OpenURL(link);
}
