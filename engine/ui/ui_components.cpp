// Registers the UI components for prefabs and scenes.
#include "engine/component_registry.h"
#include "engine/ui/raw_image_raycast.h"
#include "engine/ui/ui.h"

namespace engine {

// Lists the component types one by one, so a new UI component needs its own line here. An entry
// for a base class does not stand in for its subclasses: Selectable, Button and Toggle each have
// one.
void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasScaler>();
  ComponentRegistry::Register<GraphicRaycaster>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<RawImage>();
  ComponentRegistry::Register<RawImageRaycaster>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<RectMask2D>();
  ComponentRegistry::Register<Mask>();
  // Has its own entry because it is a complete component, with state tinting but no click action,
  // as well as a base class.
  ComponentRegistry::Register<Selectable>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<Toggle>();
  ComponentRegistry::Register<ToggleGroup>();
  ComponentRegistry::Register<InputField>();
  ComponentRegistry::Register<ScrollRect>();
  ComponentRegistry::Register<LayoutElement>();
  ComponentRegistry::Register<HorizontalLayoutGroup>();
  ComponentRegistry::Register<VerticalLayoutGroup>();
  ComponentRegistry::Register<GridLayoutGroup>();
  ComponentRegistry::Register<ContentSizeFitter>();
}

}  // namespace engine
