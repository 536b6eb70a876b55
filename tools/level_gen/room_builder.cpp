/*
 * Builds the prefab node of the room around a closet: wall, floor and skirting, the closet's outer
 * frame, then the level's decorations. RoomNode derives the floor height and the wall's face from
 * the closet's box, and the other room parts are placed from those two values and the box.
 * Decorations keep the positions from their descriptions, apart from mirrors, which Decor moves to
 * the wall. The front is towards smaller z.
 */
#include "tools/level_gen/room_builder.h"

#include "tools/level_gen/models.h"
#include "tools/level_gen/prefab_json.h"

namespace level_gen {

namespace {

constexpr float kFrame = 0.18f;  // the outer frame's boards

// `wallZ`: the wall's face, which mirrors hang on.
Json Decor(const DecorDesc& d, float wallZ) {
  const float s = d.size;
  Vector3 pos = d.pos;
  // The frame is 0.1 deep, so its back ends 0.03 in front of the wall and the two surfaces do not
  // coincide. The described z is ignored.
  if (d.kind == DecorKind::Mirror) pos.z = wallZ - 0.08f;
  Json o = Node(d.id, d.id, Transform(pos));
  switch (d.kind) {
    case DecorKind::Plant:
      // Centre at 0.35 and height 0.7 put the pot's underside at the node's origin, so a plant's
      // position is where it stands. Lamps and crates work the same way; bags, mirrors and
      // cabinets are centred on theirs.
      AddChild(o, Piece("Pot", mesh::kPostY, mat::kPot, {0, 0.35f * s, 0}, {0.7f * s, 0.7f * s, 0.7f * s}));
      AddChild(o,
               Piece("Leaves", mesh::kLeaves, mat::kLeaf, {0, 1.05f * s, 0}, {1.2f * s, 1.1f * s, 1.2f * s}));
      AddChild(o, Piece("Leaves", mesh::kLeaves, mat::kLeaf, {0.25f * s, 1.5f * s, -0.1f * s},
                        {0.8f * s, 0.8f * s, 0.8f * s}, {0, 30, 0}));
      break;
    case DecorKind::Lamp:
      AddChild(
          o, Piece("Foot", mesh::kPostY, mat::kWoodDark, {0, 0.04f * s, 0}, {0.6f * s, 0.08f * s, 0.6f * s}));
      AddChild(o,
               Piece("Stem", mesh::kPostY, mat::kBrass, {0, 0.7f * s, 0}, {0.08f * s, 1.3f * s, 0.08f * s}));
      AddChild(o, Piece("Shade", mesh::kPostY, mat::kLampShade, {0, 1.45f * s, 0},
                        {0.8f * s, 0.55f * s, 0.8f * s}));
      break;
    case DecorKind::Bag:
      AddChild(o,
               Piece("Body", mesh::kRounded, mat::Toy(d.colour), {0, 0, 0}, {1.0f * s, 0.8f * s, 0.4f * s}));
      AddChild(
          o, Piece("Handle", mesh::kRodX, mat::kBrass, {0, 0.48f * s, 0}, {0.5f * s, 0.06f * s, 0.06f * s}));
      break;
    case DecorKind::Mirror:
      AddChild(o, Piece("Frame", mesh::kRounded, mat::kWoodLight, {0, 0, 0}, {1.1f * s, 2.0f * s, 0.1f}));
      // The glass front lies at -0.07, 0.02 ahead of the frame's front at -0.05; otherwise the
      // frame would cover it.
      AddChild(o, Piece("Glass", mesh::kRounded, mat::kMirror, {0, 0, -0.04f}, {0.9f * s, 1.8f * s, 0.06f}));
      break;
    case DecorKind::Crate:
      AddChild(o, Piece("Crate", mesh::kRounded, mat::Toy(d.colour), {0, 0.4f * s, 0},
                        {1.2f * s, 0.8f * s, 0.9f * s}));
      AddChild(o, Piece("Lid", mesh::kRounded, mat::kWoodLight, {0, 0.82f * s, 0},
                        {1.25f * s, 0.1f * s, 0.95f * s}));
      break;
    case DecorKind::Cabinet: {
      // A closed cupboard: `size` is its width; two doors and knobs.
      const float h = 1.6f;
      AddChild(o, Piece("Body", mesh::kBox, mat::kWood, {0, 0, 0}, {s, h, 1.0f}));
      // For a width of 2 each door is 0.92 wide and runs from 0.04 to 0.96 off the middle, which
      // leaves a 0.08 gap between the two.
      AddChild(
          o, Piece("DoorL", mesh::kBox, mat::kDoor, {-s / 4, 0, -0.52f}, {s / 2 - 0.08f, h - 0.14f, 0.05f}));
      AddChild(o,
               Piece("DoorR", mesh::kBox, mat::kDoor, {s / 4, 0, -0.52f}, {s / 2 - 0.08f, h - 0.14f, 0.05f}));
      // Knob offsets are fixed, not scaled by width, so they stay beside the middle gap.
      AddChild(o, Piece("KnobL", mesh::kBall, mat::kBrass, {-0.12f, 0, -0.58f}, {0.12f, 0.12f, 0.12f}));
      AddChild(o, Piece("KnobR", mesh::kBall, mat::kBrass, {0.12f, 0, -0.58f}, {0.12f, 0.12f, 0.12f}));
      break;
    }
  }
  return o;
}

}  // namespace

Json RoomNode(const LevelDesc& level, const Box& closet) {
  Json room = Node("Room", "", Transform({0, 0, 0}));
  const Vector3 c = closet.centre();
  const Vector3 lo = closet.min, hi = closet.max;
  // The floor lies 0.43 under the closet's box, which leaves room for the plinth.
  const float floorY = lo.y - kFrame - 0.25f;
  const float wallZ = hi.z + 0.25f;
  // Half the thickness is added, so the wall's front face lies exactly at wallZ.
  AddChild(room, Piece("Wall", mesh::kBox, mat::Wall(level.wall), {c.x, floorY + 12, wallZ + 0.1f},
                       {60, 24, 0.2f}));
  AddChild(room, Piece("Floor", mesh::kBox, mat::kFloor, {c.x, floorY - 0.1f, wallZ - 10}, {60, 0.2f, 20}));
  AddChild(room, Piece("Skirting", mesh::kBox, mat::kSkirting, {c.x, floorY + 0.15f, wallZ - 0.05f},
                       {60, 0.3f, 0.1f}));
  // The closet's outer frame: sides, a crown on top and a plinth below.
  const float w = hi.x - lo.x + 2 * kFrame, depth = hi.z - lo.z + 0.1f, zc = (lo.z + hi.z) / 2 + 0.05f;
  // The sides reach from the floor to one board above the box, where the crown hides their tops.
  const float sideH = hi.y - floorY + kFrame;
  // The depth and zc together put the front flush with the box and the back 0.1 behind it, still
  // 0.15 short of the wall.
  AddChild(room, Piece("FrameLeft", mesh::kBox, mat::kWood, {lo.x - kFrame / 2, floorY + sideH / 2, zc},
                       {kFrame, sideH, depth}));
  AddChild(room, Piece("FrameRight", mesh::kBox, mat::kWood, {hi.x + kFrame / 2, floorY + sideH / 2, zc},
                       {kFrame, sideH, depth}));
  // Sits on top of the box and juts out 0.15 at the front and beyond each side board.
  AddChild(room, Piece("Crown", mesh::kBox, mat::kWoodDark, {c.x, hi.y + kFrame / 2 + 0.02f, zc - 0.05f},
                       {w + 0.3f, kFrame + 0.04f, depth + 0.2f}));
  AddChild(room, Piece("Plinth", mesh::kBox, mat::kWoodDark, {c.x, (floorY + lo.y) / 2, zc},
                       {w, lo.y - floorY, depth}));
  for (const DecorDesc& d : level.decor) AddChild(room, Decor(d, wallZ));
  return room;
}

}  // namespace level_gen
