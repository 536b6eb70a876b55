/*
 * Registers the component types of the consent pages, the banner and their helpers with the
 * engine's registry, so that scene files can refer to them.
 */
#include "platform/consent/consent_components.h"

#include "engine/component_registry.h"
#include "platform/consent/gdpr.h"
#include "platform/consent/gdpr_button.h"
#include "platform/consent/gdpr_cheak.h"
#include "platform/consent/gdpr_init.h"
#include "platform/consent/rich_text_link_click.h"
#include "platform/consent/switch_button.h"
#include "platform/consent/top_gdpr_tips.h"

// A further consent component that scene files are to use gets its line and its include here.
void RegisterConsentComponents() {
  engine::ComponentRegistry::Register<Gdpr>();
  engine::ComponentRegistry::Register<GdprPageButton>();
  engine::ComponentRegistry::Register<GdprInit>();
  engine::ComponentRegistry::Register<SwitchButton>();
  engine::ComponentRegistry::Register<TopGdprTips>();
  engine::ComponentRegistry::Register<GDPRButton>();
  engine::ComponentRegistry::Register<RichTextLinkClick>();
  engine::ComponentRegistry::Register<GDPRCheak>();
}
