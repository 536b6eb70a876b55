// sprite_gen <content root> <skin table> <stamp>: draws every sprite and
// particle texture of the game into the content root, then touches the
// stamp. Exit code 1 when anything could not be written.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/sprite_gen/output.h"
#include "tools/sprite_gen/sprites.h"
#include "tools/sprite_gen/text.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sprite_gen <content root> <skin table json> <stamp file>\n");
    return 2;
  }
  using namespace sprite_gen;
  LoadFont(TN_SPRITE_FONT);
  SpriteOut out(argv[1]);
  DrawHud(out);
  DrawSuccess(out);
  DrawBasketParts(out);
  DrawItemIcons(out);
  bool tableOk = DrawSkinIcons(out, argv[2]);
  DrawRoomPictures(out, 30);
  DrawPrincessPictures(out, 7);
  DrawParticleTextures(out);
  DrawConsent(out);
  DrawTasks(out);
  DrawStageSelect(out);
  DrawStore(out);
  DrawSettings(out);
  DrawGuide(out);
  DrawPrincessPopup(out);
  if (!out.ok() || !tableOk) return 1;
  std::ofstream(argv[3]) << out.written() << " sprites\n";
  std::printf("sprite_gen: %d sprites\n", out.written());
  return 0;
}
