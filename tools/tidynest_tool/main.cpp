// tidynest-tool: content commands for level prefabs.
//   prepare [--assets DIR] PREFAB...   run the content-preparation operations and write the files back
//   solve [--assets DIR] PREFAB...     print a way to finish each level, or why one cannot be finished
//   bundle [--assets DIR] --out DIR [--ship DIR]
//                                      pack the content into downloadable bundles and their manifest
//   serve DIR [--port N] [--drop-after BYTES]
//                                      serve a bundle folder over HTTP (port 0: any free port)
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tools/solver/solver.h"
#include "tools/tidynest_tool/bundle_pack.h"
#include "tools/tidynest_tool/bundle_serve.h"
#include "tools/tidynest_tool/prepare.h"

namespace {

// Carries on after a failure: if the second of three files fails, the first and third are still
// prepared, and the result is 1.
int RunPrepare(const std::string& assets, const std::vector<std::string>& files) {
  int code = 0;
  for (const std::string& file : files) {
    if (PrepareFile(assets, file, std::cerr) != 0) code = 1;
  }
  return code;
}

// Stops at the first level that cannot be finished and returns 1, so the files after it are not
// tried. Each level is solved with the same seed and the same skins.
int RunSolve(const std::string& assets, const std::vector<std::string>& files, uint64_t seed,
             const std::vector<std::string>& skins) {
  for (const std::string& file : files) {
    // One capture per file, made before the solver runs, so that the errors printed below can be
    // put down to the right file.
    engine::LogCapture log;
    solver::SolveOptions options;
    options.assetsRoot = assets;
    options.levelFile = file;
    options.seed = seed;
    options.ownedSkins = skins;
    solver::SolveResult result = solver::Solve(options);
    // Errors are shown whether or not the level was solved, and they do not change the exit code;
    // lines of other levels are left out.
    for (const engine::LogLine& line : log.lines())
      if (line.level == engine::LogLevel::Error) std::cerr << file << ": " << line.text << "\n";
    if (!result.solved) {
      std::cout << file << ": cannot be finished: " << result.reason << "\n";
      return 1;
    }
    std::cout << file << ": " << result.plan.level << " can be finished with " << result.plan.placements()
              << " placements in " << result.plan.visits.size() << " visit(s) (" << result.placementsTried
              << " placements tried)\n"
              << solver::FormatPlan(result.plan);
  }
  return 0;
}

}  // namespace

// Binds the options of four subcommands to local variables, parses once, and hands the values to
// the function of the chosen subcommand, whose result becomes the exit code.
int main(int argc, char** argv) {
  CLI::App app{"TidyNest content tool"};
  // Exactly one subcommand has to be given; the dispatch at the end relies on it.
  app.require_subcommand(1);

  // `assets` and `files` are bound by both prepare and solve, which works because only one of them
  // can be parsed in a run. The default stays when --assets is missing, and the directory check
  // looks only at a value that was given.
  std::string assets = TN_DEFAULT_ASSETS;
  std::vector<std::string> files;
  CLI::App* prepare = app.add_subcommand("prepare", "Run the content-preparation operations on prefab files");
  prepare->add_option("--assets", assets, "Content root with the tables and item templates")
      ->check(CLI::ExistingDirectory);
  prepare->add_option("PREFAB", files, "Prefab files, written back in place")->required();

  // A fixed default, so runs without --seed hand the solver the same number.
  uint64_t seed = 1;
  std::vector<std::string> skins;
  CLI::App* solve = app.add_subcommand("solve", "Find a way to finish each level");
  solve->add_option("--assets", assets, "Content root with the tables and item templates")
      ->check(CLI::ExistingDirectory);
  solve->add_option("--seed", seed, "Random seed of the headless game");
  solve->add_option("--own-skin", skins, "A skin the player owns, as Kind_n (repeatable)");
  solve->add_option("PREFAB", files, "Level prefab files")->required();

  // The bundle command fills its own options struct. `assets` would start out empty there, so it
  // needs the default as well; an empty `version` or `ship` means that the option was not given.
  BundlePackOptions pack;
  pack.assets = TN_DEFAULT_ASSETS;
  CLI::App* bundle =
      app.add_subcommand("bundle", "Pack the content into bundles and write ResourcesManifest.cfg");
  bundle->add_option("--assets", pack.assets, "Content root to pack")->check(CLI::ExistingDirectory);
  bundle->add_option("--out", pack.out, "Folder for the bundles and the manifest")->required();
  bundle->add_option("--version", pack.version, "Content version (default: the time now, yyyyMMddHHmmss)");
  bundle->add_option("--ship", pack.ship,
                     "Also write a content folder that ships only the launch scene's bundle (bundles on)");

  // The loopback address keeps the server reachable from this machine only, unless --host names
  // another.
  std::string serveDir, host = "127.0.0.1";
  int port = 8000;
  CLI::App* serve = app.add_subcommand("serve", "Serve a bundle folder over HTTP");
  serve->add_option("DIR", serveDir, "The folder to serve")->required()->check(CLI::ExistingDirectory);
  serve->add_option("--port", port, "Port (0: any free one)")->check(CLI::Range(0, 65535));
  serve->add_option("--host", host, "Address to listen on");
  // -1 means no drop. The check below refuses negative input, so this value can only come from
  // leaving the option out, while an explicit 0 does turn dropping on.
  long dropAfter = -1;
  serve
      ->add_option(
          "--drop-after", dropAfter,
          "Cut the first file longer than this many bytes after them, once (to try resumed downloads)")
      ->check(CLI::NonNegativeNumber);

  // The macro returns from main on a parse error, and also after printing --help, so the lines
  // below see only arguments that passed their checks.
  CLI11_PARSE(app, argc, argv);
  if (prepare->parsed()) return RunPrepare(assets, files);
  if (bundle->parsed()) return PackBundles(pack, std::cout, std::cerr);
  if (serve->parsed()) return ServeBundles(serveDir, host, port, dropAfter, std::cout, std::cerr);
  // Neither of the other three was parsed, so this must be solve.
  return RunSolve(assets, files, seed, skins);
}
