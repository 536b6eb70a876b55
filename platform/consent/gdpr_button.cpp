/*
 * Keeps the consent button's image in step with TopGdprTips::ButtonShow by polling it at each
 * update, and opens consent page 4 on a click.
 */
#include "platform/consent/gdpr_button.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "platform/consent/gdpr.h"
#include "platform/consent/top_gdpr_tips.h"

void GDPRButton::Start() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) button = gameObject().AddComponent<engine::Button>();
  engine::Ref<GDPRButton> self(this);
  button->onClick.AddListener([self] {
    if (GDPRButton* b = self.get()) b->Click();
  });
  // Sets the image at once, without waiting for the first update.
  Update();
}

void GDPRButton::Update() {
  if (engine::Image* image = GetComponent<engine::Image>()) {
    if (image->enabled() != TopGdprTips::ButtonShow) image->SetEnabled(TopGdprTips::ButtonShow);
  }
}

void GDPRButton::Click() {
  // Disabled before the scene change is requested, so a second click does not repeat it.
  if (engine::Button* button = GetComponent<engine::Button>()) button->SetInteractable(false);
  TopGdprTips::isshow = false;
  Gdpr::ChangeToThis(4);
}
