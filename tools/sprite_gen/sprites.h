// The groups of sprites the generator draws, one function per group.
#pragma once

#include <string>
#include <vector>

#include "tools/sprite_gen/canvas.h"
#include "tools/sprite_gen/output.h"

namespace sprite_gen {

// HUD bar, buttons, stars, curtains, encouragement words.
void DrawHud(SpriteOut& out);
// The success screen's parts.
void DrawSuccess(SpriteOut& out);
// Basket frames and hanger signs.
void DrawBasketParts(SpriteOut& out);
// One icon per content path of the basket row ("UI/Icon/icon_Dress").
void DrawItemIcons(SpriteOut& out);
// Skin icons for every row of the skin table at `skinTable`; false when
// the table cannot be read.
bool DrawSkinIcons(SpriteOut& out, const std::string& skinTable);
// Finished-room pictures "UI/Texture1/1" ...
void DrawRoomPictures(SpriteOut& out, int count);
// The princess levels' pictures "UI/Princess/1" ...: the closet in white and gold.
void DrawPrincessPictures(SpriteOut& out, int count);
// Particle textures under "Particles/Textures/".
void DrawParticleTextures(SpriteOut& out);
// The skins store's cards and buttons and the skin collection's slots.
void DrawStore(SpriteOut& out);
// The guidance's pointing hand ("UI/Guide/finger").
void DrawGuide(SpriteOut& out);
// The princess offer's shine stripe and crown ("UI/PrincessPopup/...").
void DrawPrincessPopup(SpriteOut& out);
// The consent pages, the top banner and the consent button ("UI/Gdpr/...").
void DrawConsent(SpriteOut& out);
// The timed tasks' popups and the basket lock ("UI/Task/...").
void DrawTasks(SpriteOut& out);
// The level selection's tiles, stars and buttons ("UI/StageSelect/...").
void DrawStageSelect(SpriteOut& out);
// The settings panel's toggles, card and buttons, the debug panel's field and
// the rewarded-video tip ("UI/icon_yinxiao", "UI/Setting/...").
void DrawSettings(SpriteOut& out);

// Shared by the groups: a round button with a white pictogram.
Image RoundButton(int size, Rgba color, const Shape& pictogram);
// A pill-shaped button `w` x `h` with an optional pictogram.
Image PillButton(int w, int h, Rgba color, const Shape* pictogram);
// The family pictogram of an item icon ("Dress", "Shoes" ...), fitted in a
// square of side s centred on (cx, cy); unknown names get a folded cloth.
void DrawItemPictogram(Image& img, const std::string& family, float cx, float cy, float s, Rgba color,
                       int pattern);

}  // namespace sprite_gen
