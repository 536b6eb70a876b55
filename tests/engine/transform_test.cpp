/*
 * Pins down the conventions of the math types and how Transform combines poses along a hierarchy.
 * The math tests need no engine, while each Transform test creates one first because
 * GameObject::Create places its objects there. World values are worked out by hand from the
 * parent's position, rotation and scale, and read back after changes on either side. The last
 * tests cover sibling order, lookup by path, name or component type, and what inactive objects
 * hide.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {
// Compares each axis with an absolute tolerance, since rotations go through trigonometric
// functions and seldom land on exact values.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// Holds no data; it is there to be found by type.
struct Marker : Component {
  TN_COMPONENT(Marker)
};
}  // namespace

TEST(Math, EulerConventionIsYUpLeftHanded) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  };
  // Yaw 90 turns forward (+z) to the right (+x); pitch 90 looks down.
  for (Case c : {Case{{0, 90, 0}, {1, 0, 0}}, Case{{0, -90, 0}, {-1, 0, 0}}, Case{{90, 0, 0}, {0, -1, 0}},
                 Case{{0, 180, 0}, {0, 0, -1}}}) {
    ExpectNear(Quaternion::Euler(c.euler) * Vector3::forward(), c.forward);
  }
  // Roll 90 turns up to the left.
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), {-1, 0, 0});
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 45, 0}, Vector3{0, 270, 180}, Vector3{80, 10, 5}}) {
    Quaternion q = Quaternion::Euler(e);
    // Compares rotations and not angles, because one rotation can be written as several different
    // triples.
    EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << ToString(e);
  }
  ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
  // Angles come back between 0 and 360, so a pitch of -10 reads as 350.
  ExpectNear(Quaternion::Euler(-10, 0, 0).eulerAngles(), {350, 0, 0}, 1e-3f);
}

TEST(Math, LookRotationFacesTarget) {
  Vector3 dir = Vector3{1, 2, 3}.normalized();
  ExpectNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir);
  // Looking straight up is the degenerate case: the direction is parallel to the up axis, so their
  // cross product is zero and can't supply a side axis.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Math, MatrixInverse) {
  // Uneven scale together with rotation and translation makes the inverse undo all three, in the
  // right order.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 50, 70), {2, 3, 4});
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({5, -6, 7})), {5, -6, 7});
}

TEST(Transform, WorldPoseFollowsParent) {
  Engine e;
  auto& parent = GameObject::Create("p");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = GameObject::Create("c", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by 10 to
  // (12, 0, 0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  parent.transform().SetPosition({0, 5, 0});
  ExpectNear(child.transform().position(), {2, 5, 0});
  ExpectNear(child.transform().InverseTransformPoint({2, 5, 0}), {0, 0, 0});
  child.transform().SetPosition({0, 5, 4});
  // From the parent at (0, 5, 0) the offset is (0, 0, 4); undoing the yaw gives (-4, 0, 0), and
  // dividing by the scale of 2 gives (-2, 0, 0).
  ExpectNear(child.transform().localPosition(), {-2, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  Engine e;
  auto& a = GameObject::Create("a");
  a.transform().SetPosition({1, 2, 3});
  a.transform().SetRotation(Quaternion::Euler(0, 30, 0));
  auto& b = GameObject::Create("b");
  b.transform().SetPosition({5, 5, 5});
  b.transform().SetRotation(Quaternion::Euler(0, 45, 0));
  // With true the world pose stays and the local pose is recomputed for the new parent.
  a.transform().SetParent(&b.transform(), true);
  ExpectNear(a.transform().position(), {1, 2, 3});
  EXPECT_TRUE(a.transform().rotation() == Quaternion::Euler(0, 30, 0));
  a.transform().SetParent(nullptr, true);
  ExpectNear(a.transform().position(), {1, 2, 3});
  Vector3 local = a.transform().localPosition();
  // With false the local numbers stay, so the object moves in the world along with its new parent.
  a.transform().SetParent(&b.transform(), false);
  ExpectNear(a.transform().localPosition(), local);
}

TEST(Transform, HierarchyOrderAndFind) {
  Engine e;
  auto& root = GameObject::Create("root");
  auto& x = GameObject::Create("x", &root.transform());
  auto& y = GameObject::Create("y", &root.transform());
  auto& z = GameObject::Create("z", &y.transform());
  EXPECT_EQ(root.transform().Find("y/z"), &z.transform());
  // Find follows a path from the direct children, and z is a grandchild; FindDeep searches further
  // down.
  EXPECT_EQ(root.transform().Find("z"), nullptr);
  EXPECT_EQ(root.transform().FindDeep("z"), &z.transform());
  EXPECT_EQ(GameObject::Find("root/y/z"), &z);
  EXPECT_EQ(GameObject::Find("z"), &z);
  x.transform().SetAsLastSibling();
  EXPECT_EQ(root.transform().GetChild(0), &y.transform());
  EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
  y.SetActive(false);
  // z itself was never switched off; its inactive parent is enough to hide it.
  EXPECT_EQ(GameObject::Find("z"), nullptr);
  // No cycles.
  root.transform().SetParent(&z.transform());
  EXPECT_EQ(root.transform().parent(), nullptr);
}

TEST(Transform, ComponentLookupInParentAndChildren) {
  Engine e;
  auto& root = GameObject::Create("root");
  auto* m = root.AddComponent<Marker>();
  auto& mid = GameObject::Create("mid", &root.transform());
  auto& leaf = GameObject::Create("leaf", &mid.transform());
  auto* lm = leaf.AddComponent<Marker>();
  // The search starts at the object itself, so the leaf finds its own marker before the root's.
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), lm);
  EXPECT_EQ(mid.GetComponentInParent<Marker>(), m);
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(), lm);
  // The count of two includes the marker on root itself.
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
  leaf.SetActive(false);
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(), nullptr);
  // Passing true includes inactive objects.
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(true), lm);
}
