#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/serialize.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

BoxCollider& MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                     Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name, parent);
  go.transform().SetPosition(position);
  auto* box = go.AddComponent<BoxCollider>();
  box->size = size;
  return *box;
}

const Ray kAlongZ(Vector3{0, 0, 0}, Vector3{0, 0, 1});

}  // namespace

// A box turned 90 degrees about y and stretched along its own x lies across
// the z axis: the ray along +z meets its face at z = 9 with the normal -z.
TEST(Physics, TurnedAndScaledBoxHandWorked) {
  Engine e;
  BoxCollider& box = MakeBox("box", {0, 0, 10});
  box.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  box.transform().SetLocalScale({2, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  ExpectNear(hit.point, {0, 0, 9});
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_EQ(hit.collider.get(), &box);
  EXPECT_EQ(hit.transform(), &box.transform());
}

// Each face of a box that is rotated, non-uniformly scaled, offset and sized
// is hit where it lies, with its outward world normal.
TEST(Physics, EveryFaceOfAnOrientedBox) {
  Engine e;
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({1, -2, 3});
  parent.transform().SetRotation(Quaternion::Euler(10, 0, 5));
  BoxCollider& box = MakeBox("box", {0, 0, 0}, {1.5f, 0.5f, 2.0f}, &parent.transform());
  box.transform().SetLocalPosition({0.5f, 1, -1});
  box.transform().SetLocalRotation(Quaternion::Euler(30, 45, -20));
  box.transform().SetLocalScale({2, 3, 0.5f});
  box.center = {0.25f, -0.5f, 1};

  const Transform& t = box.transform();
  const struct {
    const char* face;
    Vector3 localNormal;
  } faces[] = {{"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
               {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}}};
  for (const auto& f : faces) {
    SCOPED_TRACE(f.face);
    Vector3 half = Vector3::Scale(box.size, f.localNormal) * 0.5f;
    // A point on the face away from its centre, so the test sees the face's
    // extent as well as its plane.
    Vector3 along = Vector3(f.localNormal.y, f.localNormal.z, f.localNormal.x) * 0.2f;
    Vector3 facePoint = t.TransformPoint(box.center + half + Vector3::Scale(along, box.size));
    Vector3 normal = t.rotation() * f.localNormal;
    // Approach at a slant, so the hit is not just along the normal.
    Vector3 dir = (-normal + t.rotation() * Vector3(f.localNormal.z, f.localNormal.x, f.localNormal.y) * 0.3f)
                      .normalized();
    Ray ray(facePoint - dir * 7.0f, dir);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    ExpectNear(hit.point, facePoint, 2e-4f);
    ExpectNear(hit.normal, normal);
    EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 7.0f, 2e-4f);
  }
}

TEST(Physics, NearestFirstAndAllSortedByDistance) {
  Engine e;
  MakeBox("far", {0, 0, 30});
  MakeBox("near", {0, 0, 10});
  MakeBox("mid", {0, 0, 20});
  MakeBox("aside", {5, 0, 20});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_EQ(hit.transform()->gameObject().name(), "near");
  auto all = Physics::RaycastAll(kAlongZ);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].transform()->gameObject().name(), "near");
  EXPECT_EQ(all[1].transform()->gameObject().name(), "mid");
  EXPECT_EQ(all[2].transform()->gameObject().name(), "far");
  EXPECT_NEAR(all[2].distance, 29.5f, 1e-4f);
}

TEST(Physics, MaxDistanceCountsToTheSurface) {
  Engine e;
  MakeBox("box", {0, 0, 10});  // front face at 9.5
  EXPECT_FALSE(Physics::Raycast(kAlongZ, 9.4f));
  EXPECT_TRUE(Physics::Raycast(kAlongZ, 9.6f));
  EXPECT_EQ(Physics::RaycastAll(kAlongZ, 9.4f).size(), 0u);
}

TEST(Physics, LayerMaskTestsTheObjectLayer) {
  Engine e;
  BoxCollider& near = MakeBox("near", {0, 0, 10});
  MakeBox("far", {0, 0, 20});
  near.gameObject().SetLayer(8);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::Infinity, ~(1u << 8)));
  EXPECT_EQ(hit.transform()->gameObject().name(), "far");
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::Infinity, 1u << 8));
  EXPECT_EQ(hit.transform()->gameObject().name(), "near");
  // The default mask leaves out "Ignore Raycast"; an explicit one can include it.
  near.gameObject().SetLayer(Layers::IgnoreRaycast);
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_EQ(hit.transform()->gameObject().name(), "far");
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::Infinity, Physics::AllLayers));
  EXPECT_EQ(hit.transform()->gameObject().name(), "near");
}

// Only enabled colliders on objects active in the hierarchy are hit, and they
// come back when enabled or activated again.
TEST(Physics, InactiveAndDisabledCollidersAreNotHit) {
  Engine e;
  GameObject& parent = GameObject::Create("parent");
  BoxCollider& box = MakeBox("box", {0, 0, 10}, Vector3::one(), &parent.transform());
  ASSERT_TRUE(Physics::Raycast(kAlongZ));

  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(kAlongZ));
  box.SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(kAlongZ));

  box.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(kAlongZ));
  box.gameObject().SetActive(true);
  parent.SetActive(false);
  EXPECT_FALSE(Physics::Raycast(kAlongZ));
  parent.SetActive(true);
  EXPECT_TRUE(Physics::Raycast(kAlongZ));

  Destroy(parent);
  e.Step();
  EXPECT_FALSE(Physics::Raycast(kAlongZ));
  EXPECT_EQ(Physics::colliderCount(), 0u);
}

// A ray that starts inside a box does not hit that box, only what lies beyond.
TEST(Physics, RayStartingInsideIgnoresThatBox) {
  Engine e;
  MakeBox("around", {0, 0, 0}, {4, 4, 4});
  MakeBox("beyond", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_EQ(hit.transform()->gameObject().name(), "beyond");
  EXPECT_EQ(Physics::RaycastAll(kAlongZ).size(), 1u);
}

// The cached world boxes follow moves of the object, of its parent and edits
// of the collider's fields between two queries in the same frame.
TEST(Physics, QueriesSeeChangesAtOnce) {
  Engine e;
  GameObject& parent = GameObject::Create("parent");
  BoxCollider& box = MakeBox("box", {0, 0, 10}, Vector3::one(), &parent.transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));

  box.transform().SetPosition({0, 0, 20});
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);

  parent.transform().SetPosition({0, 3, 0});
  EXPECT_FALSE(Physics::Raycast(kAlongZ));
  box.center = {0, -3, 0};
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);

  box.size = {1, 1, 5};
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 17.5f, 1e-4f);
  ExpectNear(box.bounds().center, {0, 0, 20});
  ExpectNear(box.bounds().size(), {1, 1, 5});
}

TEST(Physics, BoundsEncloseTheTurnedBox) {
  Engine e;
  BoxCollider& box = MakeBox("box", {1, 2, 3}, {2, 1, 2});
  box.transform().SetRotation(Quaternion::Euler(0, 45, 0));
  Bounds b = box.bounds();
  float r = std::sqrt(2.0f);
  ExpectNear(b.center, {1, 2, 3});
  ExpectNear(b.extents, {r, 0.5f, r});
}

// Rays without a direction, flat boxes and negative scales never crash; a
// mirrored box still reports outward normals.
TEST(Physics, DegenerateInputs) {
  Engine e;
  BoxCollider& flat = MakeBox("flat", {0, 0, 10});
  flat.transform().SetLocalScale({1, 0, 1});
  EXPECT_FALSE(Physics::Raycast(Ray{}, 100.0f));
  EXPECT_FALSE(Physics::Raycast(kAlongZ));

  flat.transform().SetLocalScale({-1, 1, -2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_FALSE(Physics::Raycast(kAlongZ, hit, -1.0f));
}

TEST(Physics, ColliderRaycastTestsOnlyThatCollider) {
  Engine e;
  MakeBox("near", {0, 0, 5});
  BoxCollider& far = MakeBox("far", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(far.Raycast(kAlongZ, hit, 100.0f));
  EXPECT_EQ(hit.collider.get(), &far);
  EXPECT_FALSE(far.Raycast(kAlongZ, hit, 9.0f));
}

TEST(Physics, BoxColliderFieldsReadFromContent) {
  Engine e;
  BoxCollider& box = MakeBox("box", {0, 0, 10});
  Json node = {{"center", {1, 2, 3}}, {"size", {4, 5, 6}}, {"isTrigger", true}};
  Archive in(node, true, nullptr, "test");
  box.Serialize(in);
  ExpectNear(box.center, {1, 2, 3});
  ExpectNear(box.size, {4, 5, 6});
  EXPECT_TRUE(box.isTrigger);
  // The new shape counts at once.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({1, 2, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);

  Json bad = {{"size", "large"}};
  Archive badIn(bad, true, nullptr, "test");
  EXPECT_THROW(box.Serialize(badIn), SerializeError);

  Json out;
  Archive w(out, false, nullptr, "test");
  box.Serialize(w);
  EXPECT_EQ(out["size"], Json({4.0f, 5.0f, 6.0f}));
}

// Colliders enabled, disabled, moved and added in any order: each query sees
// exactly the enabled ones where they are now, wherever they sit in the list
// the queries walk.
TEST(Physics, ManyCollidersComingAndGoing) {
  Engine e;
  std::vector<BoxCollider*> boxes;
  auto add = [&] {
    int i = static_cast<int>(boxes.size());
    boxes.push_back(&MakeBox("b" + std::to_string(i), {i * 2.0f, 0, 10}));
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (size_t i = 0; i < boxes.size(); ++i) {
      RaycastHit hit;
      bool got = Physics::Raycast(Ray({i * 2.0f, 0, 0}, {0, 0, 1}), hit);
      ASSERT_EQ(got, boxes[i]->isActiveAndEnabled()) << "box " << i;
      if (got) {
        EXPECT_EQ(hit.collider.get(), boxes[i]) << "box " << i;
      }
    }
  };
  for (int i = 0; i < 23; ++i) add();
  check("all");
  // One at a time, so that the list keeps its length class between changes.
  for (int i : {0, 5, 22, 7, 8, 13}) {
    boxes[i]->SetEnabled(false);
    check("one more disabled");
  }
  boxes[22]->SetEnabled(true);
  check("one back");
  boxes[0]->SetEnabled(true);
  add();
  add();
  check("another back, two more");
  // Two swap places: both caches must follow.
  boxes[3]->transform().SetPosition({9 * 2.0f, 0, 10});
  boxes[9]->transform().SetPosition({3 * 2.0f, 0, 10});
  std::swap(boxes[3], boxes[9]);
  check("swapped");
  for (int i = 0; i < 25; ++i) boxes[i]->SetEnabled(i % 3 == 0);
  check("every third");
}
