// The wardrobes' meshes and materials: warm wood, soft pastel insides, and
// the little pieces of the room. Meshes are unit-sized and flat shaded, and
// the prefabs scale them into boards, rods and knobs.
#pragma once

#include <map>
#include <string>

namespace level_gen {

// Content paths of the meshes.
namespace mesh {
inline const std::string kBox = "models/wardrobes/box";          // unit cube
inline const std::string kRounded = "models/wardrobes/rounded";  // unit cube, softened edges
inline const std::string kRodX = "models/wardrobes/rod";         // cylinder along x, unit
inline const std::string kPostY = "models/wardrobes/post";       // cylinder along y, unit
inline const std::string kBall = "models/wardrobes/ball";        // sphere of diameter 1
inline const std::string kArrow = "models/wardrobes/arrow";      // points down, 1 tall
inline const std::string kGarment = "models/wardrobes/garment";  // a dress on a hanger
inline const std::string kShoe = "models/wardrobes/shoe";        // a trainer
inline const std::string kLeaves = "models/wardrobes/leaves";    // a bush of leaves
// The dressing level's mannequin: a dress form one unit tall from the hips
// (y 0) to the neck (y 1), and the pieces it wears, fitted over it.
inline const std::string kForm = "models/wardrobes/form";
inline const std::string kFormBriefs = "models/wardrobes/form_briefs";
inline const std::string kFormBra = "models/wardrobes/form_bra";
inline const std::string kFormTop = "models/wardrobes/form_top";
}  // namespace mesh

// Content paths of the materials.
namespace mat {
inline const std::string kWood = "materials/wardrobes/wood";
inline const std::string kWoodLight = "materials/wardrobes/wood_light";
inline const std::string kWoodDark = "materials/wardrobes/wood_dark";
inline const std::string kDoor = "materials/wardrobes/door";
inline const std::string kMetal = "materials/wardrobes/metal";
inline const std::string kBrass = "materials/wardrobes/brass";
inline const std::string kFloor = "materials/wardrobes/floor";
inline const std::string kSkirting = "materials/wardrobes/skirting";
inline const std::string kArrow = "materials/wardrobes/arrow";
inline const std::string kLeaf = "materials/wardrobes/leaf";
inline const std::string kPot = "materials/wardrobes/pot";
inline const std::string kMirror = "materials/wardrobes/mirror";
inline const std::string kLampShade = "materials/wardrobes/lamp_shade";
inline const std::string kLinen = "materials/wardrobes/linen";  // the dress form's cover
// Pastel n (inside of wardrobes, tokens), wallpaper n.
std::string Pastel(int n);
std::string Wall(int n);
std::string Toy(int n);  // the clear colours of the basket tokens
inline constexpr int kPastels = 8;
inline constexpr int kWalls = 6;
inline constexpr int kToys = 10;
}  // namespace mat

// Every mesh and material, as files relative to the content root.
void AddModels(std::map<std::string, std::string>& files);

}  // namespace level_gen
