// The game's Utils: screen correction, signed angles, finding by name,
// showing and hiding, parenting, layers and loads by path.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/text_asset.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "game/utils.h"
#include "helpers_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

using HelpersUtilsTest = helpers_test::HelpersTest;

// The value is the height ratio over the width ratio, against a reference screen of 1080 x 2160.
// For 1080 x 1920 that is 0.889 / 1 = 0.889, so a relatively shorter screen gives less than 1 and
// a taller one more.
TEST_F(HelpersUtilsTest, CorrectValueByScreen) {
  struct Case {
    int width, height;
    float expected;
  };
  const Case cases[] = {
      {1080, 2160, 1.0f}, {1080, 1920, 1920.0f / 2160.0f}, {1440, 3200, (3200.0f / 2160) / (1440.0f / 1080)}};
  for (const Case& c : cases) {
    // The old engine is destroyed before StartEngine builds the next one, so the two never
    // overlap.
    engine_.reset();
    StartEngine(c.width, c.height);
    EXPECT_NEAR(Utils::GetCorrectValue(), c.expected, 1e-5f) << c.width << "x" << c.height;
  }
  // Checks the table's own arithmetic: 1.4815 / 1.3333 is about 1.111.
  EXPECT_NEAR((3200.0f / 2160) / (1440.0f / 1080), 1.111f, 1e-3f);
}

// Pure arithmetic, so this is a plain TEST without the fixture and without an engine.
TEST(HelpersUtils, AngleSigned) {
  struct Case {
    Vector3 v1, v2, n;
    float expected;
  };
  // The sign comes from the side of n on which the cross product of v1 and v2 lies. For x and z it
  // is (0, -1, 0), against an n of (0, 1, 0), hence -90; turning n round gives 90. Opposite
  // vectors have a zero cross product and must give +180. The last row uses lengths 2 and 3 to
  // show that the inputs need not be normalized.
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 90},
      {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},   {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 180},
      {{1, 0, 0}, {1, 0, 1}, {0, 1, 0}, -45}, {{2, 0, 0}, {0, 3, 0}, {0, 0, 1}, 90},
  };
  for (const Case& c : cases) EXPECT_NEAR(Utils::AngleSigned(c.v1, c.v2, c.n), c.expected, 1e-3f);

  // The overload with one argument brings an angle from 0..360 into the range above -180 up to and
  // including 180. So 350 becomes 350 - 360 = -10 and 181 becomes -179, while 180 stays as it is
  // and 360 becomes 0.
  const std::pair<float, float> euler[] = {{350, -10}, {180, 180}, {181, -179}, {0, 0}, {90, 90}, {360, 0}};
  for (auto [in, out] : euler) EXPECT_FLOAT_EQ(Utils::AngleSigned(in), out) << in;
}

TEST_F(HelpersUtilsTest, FindObjectByNameSearchOrder) {
  StartEngine();
  //  root
  //   ├ a
  //   │  └ a1 ── target (deep, first child's branch)
  //   ├ b
  //   │  └ target (second child's child)
  //   └ c ── named "target" only when asked
  GameObject& root = GameObject::Create("root");
  GameObject& a = GameObject::Create("a", &root.transform());
  GameObject& a1 = GameObject::Create("a1", &a.transform());
  GameObject& deep = GameObject::Create("target", &a1.transform());
  GameObject& b = GameObject::Create("b", &root.transform());
  GameObject& underB = GameObject::Create("target", &b.transform());
  GameObject& c = GameObject::Create("c", &root.transform());

  // No direct child has the name: the first child's whole branch is searched
  // before the second child's, however deep the hit.
  EXPECT_EQ(Utils::FindObjectByName(&root.transform(), "target"), &deep);
  // A direct child wins over everything deeper.
  c.SetName("target");
  EXPECT_EQ(Utils::FindObjectByName(&root.transform(), "target"), &c);
  // Within a branch, the children come before the grandchildren.
  GameObject& a2 = GameObject::Create("target", &a.transform());
  // Gives c its old name back, or it would win again as a direct child before the branch of a is
  // entered.
  c.SetName("c");
  EXPECT_EQ(Utils::FindObjectByName(&root.transform(), "target"), &a2);
  // Only the branch below the given transform is searched, so the hits under a play no part.
  EXPECT_EQ(Utils::FindObjectByName(&b.transform(), "target"), &underB);
  EXPECT_EQ(Utils::FindObjectByName(&root.transform(), "nobody"), nullptr);
  // The starting object itself is never a match, even when it has the name.
  EXPECT_EQ(Utils::FindObjectByName(&root.transform(), "root"), nullptr);
  // Without a parent: the scene.
  EXPECT_EQ(Utils::FindObjectByName(nullptr, "b"), &b);
  // The search of the scene reports a miss with null, as the search below a parent does.
  EXPECT_EQ(Utils::FindObjectByName(nullptr, "nobody"), nullptr);
}

// Counts how often its object is switched off.
class DisableCounter : public engine::Component {
  TN_COMPONENT(DisableCounter)
 public:
  int disabled = 0;
  void OnDisable() override { ++disabled; }
};

TEST_F(HelpersUtilsTest, ActiveObjAndControlCanvasGroup) {
  StartEngine();
  GameObject& go = GameObject::Create("panel");
  auto* counter = go.AddComponent<DisableCounter>();
  Utils::ActiveObj(&go, false);
  // The object is already off, so this second call must not switch it off again; the count below
  // stays at 1.
  Utils::ActiveObj(&go, false);
  EXPECT_FALSE(go.activeSelf());
  EXPECT_EQ(counter->disabled, 1);
  Utils::ActiveObj(&go, true);
  EXPECT_TRUE(go.activeSelf());
  // A null object is accepted and ignored; getting past this call is the whole check.
  Utils::ActiveObj(nullptr, true);

  auto* group = go.AddComponent<engine::CanvasGroup>();
  Utils::ControlCanvasGroup(group, false);
  // Alpha 0 only makes the group invisible. It would still take input and block what lies behind
  // it, so both flags have to change along with it.
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  Utils::ControlCanvasGroup(group, true);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  Utils::ControlCanvasGroup(nullptr, true);
}

TEST_F(HelpersUtilsTest, AddChildResetsThePoseButKeepsTheScale) {
  StartEngine();
  // The parent's position, scale and layer all differ from the child's, so a value wrongly kept or
  // taken over would show in the checks.
  GameObject& parent = GameObject::Create("parent");
  parent.SetLayer(5);
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({3, 3, 3});
  GameObject& child = GameObject::Create("child");
  child.transform().SetPosition({1, 2, 3});
  child.transform().SetLocalEulerAngles({0, 45, 0});
  child.transform().SetLocalScale({0.5f, 0.5f, 0.5f});

  EXPECT_EQ(Utils::AddChild(&parent.transform(), &child, false), &child);
  EXPECT_EQ(child.transform().parent(), &parent.transform());
  EXPECT_EQ(child.transform().localPosition(), Vector3::zero());
  // The dot product of two equal unit quaternions is 1. Had the 45 degree turn been kept, it would
  // be cos(22.5°), about 0.924, well outside the tolerance.
  EXPECT_NEAR(engine::Quaternion::Dot(child.transform().localRotation(), engine::Quaternion::identity()),
              1.0f, 1e-5f);
  // The local scale is what is kept, so under a parent scaled by 3 the child's size in the world
  // is 0.5 * 3 = 1.5.
  EXPECT_EQ(child.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
  // The last argument decides whether the parent's layer is taken over; with false the child stays
  // on layer 0.
  EXPECT_EQ(child.layer(), 0);
  Utils::AddChild(&parent.transform(), &child, true);
  EXPECT_EQ(child.layer(), 5);
  // Without a parent the child moves to the top of the scene. There is no layer to take over then,
  // so the true must do no harm.
  Utils::AddChild(nullptr, &child, true);
  EXPECT_EQ(child.transform().parent(), nullptr);
  EXPECT_EQ(child.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(HelpersUtilsTest, SetLayerAloneOrWithTheDescendants) {
  StartEngine();
  GameObject& top = GameObject::Create("top");
  GameObject& mid = GameObject::Create("mid", &top.transform());
  GameObject& leaf = GameObject::Create("leaf", &mid.transform());
  Utils::SetLayer(&top, 8, false);
  EXPECT_EQ(top.layer(), 8);
  EXPECT_EQ(mid.layer(), 0);
  // A different number from the first call, and a leaf two levels down, so the check fails if only
  // the direct children are reached.
  Utils::SetLayer(&top, 4, true);
  EXPECT_EQ(mid.layer(), 4);
  EXPECT_EQ(leaf.layer(), 4);
}

TEST_F(HelpersUtilsTest, InstantiateDumpUnderAParent) {
  StartEngine();
  GameObject& hud = GameObject::Create("hud");
  // The parent stands away from the origin, so an instance that kept its place in the world would
  // show a local position other than zero.
  hud.transform().SetPosition({100, 0, 0});
  GameObject* popup = Utils::InstantiateDump("Prefabs/Popup", &hud.transform());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->transform().parent(), &hud.transform());
  // The prefab's own position of (5, 6, 7) is dropped, while its scale of 2 and its layer 3
  // survive.
  EXPECT_EQ(popup->transform().localPosition(), Vector3::zero());
  EXPECT_EQ(popup->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(popup->layer(), 3);
  EXPECT_NE(Utils::FindObjectByName(&popup->transform(), "Inner"), nullptr);

  // Opened after the load that works, so the single message counted belongs to the missing prefab.
  engine::LogCapture log;
  EXPECT_EQ(Utils::InstantiateDump("Prefabs/Nothing", &hud.transform()), nullptr);
  EXPECT_EQ(log.Count("Prefabs/Nothing"), 1);
}

TEST_F(HelpersUtilsTest, LoadsByRelativePath) {
  // Written before the engine starts, so the store finds the file without a refresh.
  Write("ui/label.txt", "hello");
  StartEngine();
  // The path has no extension and its case differs from the file's, and it still finds
  // ui/label.txt.
  auto loaded = Utils::LoadAssetByRelativePath<engine::TextAsset>("UI/Label");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->text(), "hello");
  // Compares pointers and not text: both calls must hand out the same loaded asset.
  EXPECT_EQ(Utils::TryLoadAssetByRelativePath<engine::TextAsset>("ui/label"), loaded);
  // The promise is already resolved when the call returns, with no frame run in between.
  EXPECT_EQ(Utils::LoadAssetByRelatuvePathPromise<engine::TextAsset>("UI/LABEL").state(),
            PromiseState::Resolved);
  EXPECT_EQ(Utils::LoadAssetByRelativePath<engine::TextAsset>("UI/none"), nullptr);
}

}  // namespace
