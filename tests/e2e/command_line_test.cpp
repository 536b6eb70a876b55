// The game binary's command line and its setup checks, from the outside:
// every mistake is refused with the range it accepts, every setup that
// cannot run says why on standard error and exits 2, and the messages that
// matter reach standard error without --verbose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "binary_runner.h"
#include "e2e/game_process.h"
#include "game/stored_keys.h"

namespace fs = std::filesystem;
using testsupport::Quote;

namespace {

// A usage error: CLI11's codes, none of the run's own (0, 2, 3, 4).
constexpr int kUsage = -1;

// One table row. The test of mistakes never compares exitCode: kUsage only marks the row, and the
// code is checked against the run's own codes instead.
struct CommandCase {
  const char* args;  // after --headless --data-dir DIR
  int exitCode;      // or kUsage
  // Looked for as a fragment anywhere in the text. The test of the range edges compares exit codes
  // only and does not read it.
  const char* err;   // what standard error says
};

// GoogleTest builds a new fixture for each test, so tests do not share a data folder, but the rows
// of one table do.
class CommandLine : public ::testing::Test {
 protected:
  // The arguments are appended as they are, so one string can hold several options; a path in them
  // has to be quoted by the caller.
  e2e::SplitRun Run(const std::string& args) {
    return e2e::RunBinary("--headless --data-dir " + Quote(dir.path().string()) + " " + args);
  }
  e2e::TempDir dir{"cli"};
};

TEST_F(CommandLine, MistakesAreRefusedWithTheRangeTheOptionTakes) {
  // Some rows sit just past a limit: 18446744073709551616 is 2^64, one more than 64 unsigned bits
  // hold, and 8193 is one over the widest picture. 1e999 is too large for a double, so it is
  // refused like inf.
  const CommandCase cases[] = {
      {"--max-seconds nan", kUsage, "--max-seconds must be a finite number of seconds"},
      {"--max-seconds inf", kUsage, "--max-seconds must be a finite number of seconds"},
      {"--max-seconds 1e999", kUsage, "--max-seconds must be a finite number of seconds"},
      {"--max-seconds 0", kUsage, "--max-seconds must be > 0"},
      {"--max-seconds -1", kUsage, "--max-seconds must be > 0"},
      {"--max-seconds 1s", kUsage, "--max-seconds must be a finite number of seconds"},
      {"--screenshot a.png --screenshot-at nan", kUsage, "--screenshot-at must be a finite number"},
      {"--screenshot a.png --screenshot-at -0.5", kUsage, "--screenshot-at must be >= 0"},
      {"--size 8193x100", kUsage, "--size at most 8192x8192"},
      {"--size 100x100000", kUsage, "--size at most 8192x8192"},
      {"--size 0x100", kUsage, "--size at least 1x1"},
      {"--size -5x100", kUsage, "--size must be WxH"},
      {"--size 540", kUsage, "--size must be WxH"},
      {"--seed -1", kUsage, "--seed must be a whole number from 0 to 18446744073709551615"},
      {"--seed 18446744073709551616", kUsage, "--seed must be a whole number from 0 to 18446744073709551615"},
      {"--seed 1.5", kUsage, "--seed must be a whole number"},
      {"--seed nan", kUsage, "--seed must be a whole number"},
      {"--screenshot shot.jpg", kUsage, "--screenshot must name a .png file"},
      {"--screenshot png", kUsage, "--screenshot must name a .png file"},
      {"--bot=0", kUsage, "--bot"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.args);
    const e2e::SplitRun r = Run(c.args);
    EXPECT_NE(r.exitCode, 0);
    // Which code CLI11 picks is left open; it only must not be mistaken for an outcome of a run.
    for (int own : {2, 3, 4}) EXPECT_NE(r.exitCode, own);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // The rows with a.png give no folder, so a picture taken in spite of the refusal would land in
  // the working directory.
  EXPECT_FALSE(fs::exists(fs::current_path() / "a.png"));
}

TEST_F(CommandLine, TheEdgesOfEveryRangeAreAccepted) {
  // An accepted row starts a real run that the short time limit ends, hence 3 in each. The seeds
  // are both ends of the range, 0 and 2^64 - 1.
  const CommandCase cases[] = {
      {"--max-seconds 0.05 --seed 18446744073709551615", 3, ""},
      {"--max-seconds 0.05 --seed 0", 3, ""},
      {"--max-seconds 1e-3 --size 1x1", 3, ""},
      {"--max-seconds 0.05 --size 8192x16", 3, ""},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.args);
    const e2e::SplitRun r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  }
}

TEST_F(CommandLine, ASetupThatCannotRunSaysWhyOnStandardErrorAndExits2) {
  e2e::TempDir empty("empty-assets");
  const std::string shot = (dir.path() / "shot.png").string();
  // The second row also sets a time limit: the setup error has to win, giving 2 and not 3.
  const CommandCase cases[] = {
      {"--scene NoSuchScene", 2, "NoSuchScene"},
      {"--scene NoSuchScene --max-seconds 5", 2, "NoSuchScene"},
      {"--screenshot /no-such-folder/shot.png", 2, "/no-such-folder/shot.png cannot be written"},
      {"--screenshot /no-such-folder/shot.png --bot", 2, "cannot be written"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.args);
    const e2e::SplitRun r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // Kept out of the table because the folder's path is known only at run time and the message must
  // name it.
  const e2e::SplitRun r = Run("--assets " + Quote(empty.path().string()));
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("is empty"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(empty.path().string()), std::string::npos) << r.err;
}

TEST_F(CommandLine, ADamagedSettingsFileIsReportedOnStandardErrorWithoutVerbose) {
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the game starts.
  std::ofstream(e2e::StoreFile(dir.path()), std::ios::binary) << "not a database, not at all";
  const e2e::SplitRun r = Run("--max-seconds 0.1");
  // 3 shows that the game carried on to its time limit despite the damaged file.
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_NE(r.err.find("prefs.sqlite3"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("prefs.sqlite3"), std::string::npos) << "info lines stay off the console:\n" << r.out;
}

TEST_F(CommandLine, AScreenshotAtAMomentDoesNotCutTheAutoPlayersRunShort) {
  const fs::path png = dir.path() / "level.png";
  // Run() is bypassed to add --verbose, which the checks on standard output need, and to keep the
  // picture outside the game's data folder.
  const e2e::SplitRun r =
      e2e::RunBinary("--headless --verbose --data-dir " + Quote((dir.path() / "data").string()) +
                     " --bot --screenshot " + Quote(png.string()) + " --screenshot-at 2");
  // 0 means the auto-player finished; the picture at 2 seconds did not end the run.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Screenshot " + png.string() + " at 2.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Bot: played 1 level(s)"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(png));
  EXPECT_EQ(e2e::StoredInt(dir.path() / "data", kPlayerLevel.key), 2);
}

}  // namespace
