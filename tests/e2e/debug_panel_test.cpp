// The hidden debug panel in the game binary: the auto-player taps the
// screen's corners and edges clockwise from the top left, types a level into
// the panel and the game fades into that level.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_process.h"
#include "game/stored_keys.h"

namespace {

TEST(DebugPanelGesture, TheCornerTapsOpenThePanelAndTheLevelTypedThereIsPlayedAndStored) {
  e2e::TempDir data("debug-panel");
  const e2e::GameRun run = e2e::RunGame(data.path(), "--bot --bot-debug=7");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: debug panel open, device id \"")) << run.output;
  EXPECT_TRUE(run.Has("DebugPanel: level 7")) << run.output;
  EXPECT_TRUE(run.Has("Bot: the debug panel opened LEVEL 7")) << run.output;
  EXPECT_EQ(e2e::StoredInt(data.path(), kPlayerLevel.key), 7);
}

}  // namespace
