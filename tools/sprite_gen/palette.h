// The toy-closet colours every sprite draws from.
#pragma once

#include "tools/sprite_gen/canvas.h"

namespace sprite_gen::palette {

// Callers derive outlines and gradients from these with Shade, so changing one entry moves its
// darker and lighter tones too: kGreen also sets the camera outline on the reward button.
inline const Rgba kCream = Hex(0xfff6e8);
inline const Rgba kOffWhite = Hex(0xfdf3e1);
inline const Rgba kWood = Hex(0xd39a66);
inline const Rgba kWoodDark = Hex(0x8a5a3b);
inline const Rgba kWoodLight = Hex(0xe8c096);
inline const Rgba kInk = Hex(0x5b4034);  // outlines of pictograms
inline const Rgba kMint = Hex(0x8fd9b6);
inline const Rgba kGreen = Hex(0x6cc97a);
inline const Rgba kPink = Hex(0xf7a1b5);
inline const Rgba kCoral = Hex(0xf58a7a);
inline const Rgba kSky = Hex(0x8ec9f0);
inline const Rgba kBlue = Hex(0x6aaee8);
inline const Rgba kLavender = Hex(0xc6b3ec);
inline const Rgba kButter = Hex(0xffd96b);
inline const Rgba kGold = Hex(0xffc23d);
inline const Rgba kOrange = Hex(0xffa552);
inline const Rgba kGrey = Hex(0xc9c2d6);
// Particle textures use this and are tinted later, so an off-white here would shift their tints.
inline const Rgba kWhite = Hex(0xffffff);

}  // namespace sprite_gen::palette
