// build/tidynest-tool on the fixture levels (tests/fixtures/levels): prepare
// leaves prepared content byte for byte as it is and refuses what does not
// load; solve answers 0 with a plan for the fixtures and 1 with the reason
// for the first level that cannot be finished.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/serialize.h"

namespace fs = std::filesystem;

namespace {

// Runs the built command-line tool as a separate process and judges it by its exit code, its
// captured output and the files it leaves. The ContentTool fixture gives each test a scratch
// directory, and Run turns an argument string into a shell command and collects the result. The
// prepare tests work on copies or made-up files there, because the tool rewrites files in place.
// The solve tests read the fixture levels, altered copies of one of them or the game's own assets.
// The last test builds its own shell command in order to start several runs at once.
const fs::path kAssets = fs::path(TN_SOURCE_DIR) / "tests/fixtures/levels";
const fs::path kTool = fs::path(TN_BINARY_DIR) / "tidynest-tool";

// Binary mode keeps the bytes as they are for the identity checks. A file that cannot be opened
// reads as an empty string, so a missing output shows up as a failed comparison.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces any earlier content. The stream closes on return, so the text is on file before the
// tool starts.
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

struct ToolRun {
  // Stays -1 when the command did not exit normally, a value no real exit code can have.
  int code = -1;
  std::string out, err;
};

class ContentTool : public ::testing::Test {
 protected:
  ContentTool() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep tests apart when several test processes run at the
    // same time.
    dir_ = fs::temp_directory_path() / ("tidynest_tool_" + std::to_string(::getpid()) + "_" + info->name());
    // A process id can come round again, so leftovers of an earlier run are removed first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ContentTool() override { fs::remove_all(dir_); }

  // The arguments go into a shell command as they are, so callers pass paths through Quoted. Each
  // call overwrites the two output files, which is why they are read into the result at once.
  ToolRun Run(const std::string& args) {
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    const std::string command =
        "\"" + kTool.string() + "\" " + args + " >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
    const int status = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status, not the exit code itself, so the code has to be unpacked.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
  }
  static std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }
  std::string Assets() const { return "--assets " + Quoted(kAssets); }

  fs::path dir_;
};

TEST_F(ContentTool, PrepareLeavesPreparedContentByteIdentical) {
  const std::vector<std::string> files = {"prefabs/level/level1.prefab", "prefabs/level/level2.prefab",
                                          "prefabs/level/level3.prefab", "prefabs/items/Dress.prefab",
                                          "prefabs/items/Towel_1.prefab"};
  std::string args = "prepare " + Assets();
  for (const std::string& f : files) {
    // Only the file name is kept, so the names in the list must differ or one copy would collide
    // with another.
    const fs::path copy = dir_ / fs::path(f).filename();
    fs::copy_file(kAssets / f, copy);
    args += " " + Quoted(copy);
  }
  const ToolRun run = Run(args);
  ASSERT_EQ(run.code, 0) << run.err;
  for (const std::string& f : files)
    EXPECT_EQ(ReadFile(dir_ / fs::path(f).filename()), ReadFile(kAssets / f)) << f << " changed";
}

TEST_F(ContentTool, PrepareFillsInWhatTheTablesGive) {
  // The wardrobe list and the numbering, the collider sizes and the basket
  // layout come from the tables and the hierarchy, not from the file.
  engine::Json level = engine::Json::parse(ReadFile(kAssets / "prefabs/level/level1.prefab"));
  // Four kinds of damage follow: the wardrobe list is removed, a wardrobe loses its numbered name,
  // a collider gets a wrong size and a basket is moved away. Prepare must restore each of them.
  level["components"][0]["fields"].erase("wardrobes");
  engine::Json& wardrobes = level["children"][0]["children"];
  wardrobes[0]["name"] = "Rail";
  engine::Json& back = wardrobes[0]["children"][1]["children"][0]["components"][0]["fields"];
  back["size"] = {1, 1, 1};
  engine::Json& baskets = level["children"][1]["children"][1]["children"];
  baskets[1]["transform"]["position"] = {40, 0, 0};
  const fs::path file = dir_ / "level1.prefab";
  WriteFile(file, level.dump(2));

  const ToolRun run = Run("prepare " + Assets() + " " + Quoted(file));
  ASSERT_EQ(run.code, 0) << run.err;
  // The untouched fixture is the expected result, so the repair must be exact to the byte, layout
  // of the text included.
  EXPECT_EQ(ReadFile(file), ReadFile(kAssets / "prefabs/level/level1.prefab"));
}

TEST_F(ContentTool, PrepareRefusesFilesThatDoNotLoad) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* message;
  };
  const Case cases[] = {
      {"missing.prefab", nullptr, "cannot be read"},
      {"notjson.prefab", "{ this is not json", "not a prefab"},
      {"unknown.prefab", R"({"name": "level9", "components": [{"type": "NoSuchComponent"}]})",
       "unknown component type 'NoSuchComponent'"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / c.name;
    // The case without text writes nothing, so the tool is given a path that does not exist.
    if (c.text) WriteFile(file, c.text);
    const ToolRun run = Run("prepare " + Assets() + " " + Quoted(file));
    EXPECT_NE(run.code, 0) << c.name;
    // The error has to name the file as well as the reason, since one run can take many files.
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    if (c.text) {
      // A refused file must keep its content, so loading has to succeed before anything is
      // written.
      EXPECT_EQ(ReadFile(file), c.text) << c.name << " was written";
    }
  }
}

TEST_F(ContentTool, SolveFinishesEveryFixtureLevel) {
  std::string args = "solve " + Assets();
  for (const char* level : {"level1", "level2", "level3"})
    args += " " + Quoted(kAssets / "prefabs/level" / (std::string(level) + ".prefab"));
  const ToolRun run = Run(args);
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  for (const char* level : {"level1", "level2", "level3"})
    EXPECT_NE(run.out.find(std::string(level) + " can be finished"), std::string::npos) << run.out;
  // Pins one step of the printed plan, so a bare claim that a level can be finished is not enough.
  EXPECT_NE(run.out.find("basket Towel -> wardrobe 3 cell (0,0,1)"), std::string::npos) << run.out;
}

TEST_F(ContentTool, SolveStopsAtTheFirstLevelThatCannotBeFinishedWithTheReason) {
  struct Case {
    const char* name;
    const char* basket;  // a basket of level2
    bool extraItem;      // one item more than the cupboard can take
    // Read only when extraItem is false.
    int kind;            // otherwise: the basket's new kind
    const char* reason;
  };
  const Case cases[] = {
      {"one roll too many", "Roll", true, 0,
       "no order of placements fills every wardrobe and empties every basket (furthest: 14 of 15 cells "
       "filled"},
      {"a kind no wardrobe takes", "Socks", false, 0, "no wardrobe takes the kind of basket Dress"},
  };
  for (const Case& c : cases) {
    engine::Json level = engine::Json::parse(ReadFile(kAssets / "prefabs/level/level2.prefab"));
    for (engine::Json& basket : level["children"][1]["children"][1]["children"]) {
      if (basket["name"] != c.basket) continue;
      if (!c.extraItem) {
        // Only the type field changes and the object keeps its name Socks. The expected reason
        // says Dress, so the message goes by the kind and not by the object's name.
        basket["components"][0]["fields"]["type"] = c.kind;
        continue;
      }
      for (engine::Json& child : basket["children"])
        if (child["name"] == "Items") {
          // Copies an existing item, so the extra one is valid in itself and only the number of
          // items is wrong.
          engine::Json extra = child["children"][0];
          extra["name"] = "9";
          child["children"].push_back(extra);
        }
    }
    const fs::path file = dir_ / "level2.prefab";
    WriteFile(file, level.dump(2));
    // The altered level comes first and a level that can be finished second. If the second is
    // missing from the output, the tool stopped at the first.
    const ToolRun run =
        Run("solve " + Assets() + " " + Quoted(file) + " " + Quoted(kAssets / "prefabs/level/level1.prefab"));
    EXPECT_EQ(run.code, 1) << c.name << ": " << run.out;
    EXPECT_NE(run.out.find("cannot be finished"), std::string::npos) << c.name << ": " << run.out;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << c.name << ": " << run.out;
    EXPECT_EQ(run.out.find("level1 can be finished"), std::string::npos) << c.name << ": went on after it";
  }
}

}  // namespace

// Every level the game ships can be finished with the game's own tables.
// The levels are shared out among a few tool runs side by side, so that the
// thirty of them stay quick in the sanitizer build too.
TEST_F(ContentTool, EveryShippedLevelCanBeFinished) {
  const fs::path assets = fs::path(TN_SOURCE_DIR) / "assets";
  std::vector<fs::path> levels;
  for (const auto& entry : fs::directory_iterator(assets / "prefabs" / "level"))
    if (entry.path().extension() == ".prefab") levels.push_back(entry.path());
  // Guards against a pass with nothing tested, and against runs being 0, which the modulo below
  // could not take.
  ASSERT_GT(levels.size(), 0u);
  // A directory is listed in no fixed order; sorting gives each run the same levels every time.
  std::sort(levels.begin(), levels.end());
  // hardware_concurrency may return 0 when unknown, and the clamp turns that into 2. With 30
  // levels and 8 cores there are 4 runs, which take 8, 8, 7 and 7 levels.
  const size_t runs =
      std::min<size_t>(levels.size(), std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
  std::vector<std::string> args(runs, "solve --assets " + Quoted(assets));
  for (size_t i = 0; i < levels.size(); ++i) args[i % runs] += " " + Quoted(levels[i]);
  // One shell starts the runs in the background and waits for them all;
  // each leaves its output and exit code in files of its own.
  std::string command;
  // Each run sits in a subshell of its own, so the $? written to its code file belongs to that run
  // alone.
  for (size_t r = 0; r < runs; ++r) {
    const fs::path part = dir_ / ("part" + std::to_string(r));
    command += "(\"" + kTool.string() + "\" " + args[r] + " >\"" + part.string() + ".out\" 2>\"" +
               part.string() + ".err\"; echo $? >\"" + part.string() + ".code\") & ";
  }
  command += "wait";
  // A plain wait returns 0 whatever the background runs returned, so this checks only the shell.
  // The results come from the code files.
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (size_t r = 0; r < runs; ++r) {
    const fs::path part = dir_ / ("part" + std::to_string(r));
    // echo ends the code with a line break, hence "0\n". If a run left no code file, the empty
    // text fails here too, and the run's output is printed as the explanation.
    EXPECT_EQ(ReadFile(part.string() + ".code"), "0\n")
        << ReadFile(part.string() + ".out") << ReadFile(part.string() + ".err");
  }
}
