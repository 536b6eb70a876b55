// level_gen: writes the game's thirty levels from the descriptions in
// levels.cpp: the level prefabs, their rows of the wardrobe table, the
// basket table's level rows, and the wardrobes' meshes and materials.
//   level_gen [--assets DIR] [--sprites DIR] [--report]
// --assets is the content root written to (the source tree's assets/ by
// default), --sprites a content root with the basket pictures, whose sizes
// scale the basket sprites (the build's), --report prints where each
// wardrobe shows. The level_gen_content target runs it and then the content
// tool's prepare on every level, which leaves them as they are.
#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/level_gen/generate.h"

int main(int argc, char** argv) {
  CLI::App app{"Writes the levels of TidyNest"};
  std::string assets = TN_SOURCE_ASSETS, sprites = TN_BUILD_ASSETS;
  bool report = false;
  app.add_option("--assets", assets, "Content root to write into");
  app.add_option("--sprites", sprites, "Content root with the basket pictures");
  app.add_flag("--report", report, "Print where every wardrobe shows");
  CLI11_PARSE(app, argc, argv);

  level_gen::Files files;
  if (!level_gen::Generate(assets, sprites, files, std::cerr, report ? &std::cout : nullptr)) return 1;
  if (!level_gen::WriteFiles(assets, files, std::cerr)) return 1;
  std::cout << "level_gen: wrote " << files.size() << " files under " << assets << "\n";
  return 0;
}
