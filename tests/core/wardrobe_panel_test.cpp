// A wardrobe front panel whose renderer has no material, in a content folder
// without the panel materials, opens and closes without touching anything.
#include <gtest/gtest.h>

#include "core/level_controller.h"
#include "core/stacked_wardrobe.h"
#include "engine/engine.h"
#include "engine/renderer.h"

using namespace engine;

TEST(WardrobePanel, PanelWithoutAnyMaterialOpensAndCloses) {
  Engine e;  // no content root: the panel materials are missing
  auto& go = GameObject::Create("wardrobe");
  auto* w = go.AddComponent<StackedWardrobe>();
  auto* panel = GameObject::Create("panel", &go.transform()).AddComponent<MeshRenderer>();
  w->clapboard = panel;
  w->OpenWardrobe(true);
  e.RunSeconds(0.8);
  w->OpenWardrobe(false);
  e.RunSeconds(0.8);
  EXPECT_EQ(panel->sharedMaterial(), nullptr);
}
