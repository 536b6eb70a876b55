// A mesh asset that does not load shows as a stand-in box where the object
// stands, and saving the object keeps the path its file named.
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "render/render_fixture.h"

namespace rendertest {

using RenderMissingMesh = RenderFixture;

TEST_F(RenderMissingMesh, MissingMeshDrawsAStandInBoxAndKeepsItsPath) {
  const char* text = R"({
  "name": "Chair",
  "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Models/no_such_chair"}},
    {"type": "MeshRenderer", "fields": {}}
  ]
})";
  std::string error;
  auto prefab = Prefab::Parse(text, "prefabs/chair.prefab", error);
  ASSERT_TRUE(prefab) << error;
  LogCapture logs;
  GameObject* chair = Instantiate(*prefab);
  ASSERT_TRUE(chair);
  EXPECT_EQ(logs.Count("no_such_chair"), 1);
  chair->transform().SetPosition({0, 0, 5});
  MakeCamera();

  renderer->RenderFrame(W, H);
  auto shot = renderer->ReadPixels(W, H);
  EXPECT_FALSE(Near(shot->GetPixel32(W / 2, H / 2), kSky)) << "nothing drawn where the chair stands";
  EXPECT_TRUE(Near(shot->GetPixel32(2, 2), kSky));
  EXPECT_NE(PrefabText(*chair).find("\"Models/no_such_chair\""), std::string::npos);
}

}  // namespace rendertest
