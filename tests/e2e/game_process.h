// Running the real game binary with its auto-player for the end-to-end
// tests: a fresh data folder per test, the run's output (the log on the
// console), and the settings store read and written with SQLite directly,
// the way another program would see the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

std::filesystem::path GameBinary();
// The content root the build lays out.
std::filesystem::path BuildAssets();

// A new empty folder under the temporary folder, removed with its contents.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct GameRun {
  int exitCode = -1;
  std::string output;
  bool Has(const std::string& fragment) const { return output.find(fragment) != std::string::npos; }
  int Count(const std::string& fragment) const;
  // The first line holding `fragment`, or "".
  std::string LineWith(const std::string& fragment) const;
  // The cash the auto-player spent in the skins stores of the run.
  int SpentInSkinsStore() const;
};

// build/tidynest --headless --verbose --data-dir `dataDir` `args`.
GameRun RunGame(const std::filesystem::path& dataDir, const std::string& args);

// What a run of the game binary printed on each stream, apart.
struct SplitRun {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};
// build/tidynest `args`, exactly those (no --headless or --data-dir added).
SplitRun RunBinary(const std::string& args);

// A copy of the build's content folder under `folder`, for a test to change.
std::filesystem::path CopyOfAssets(const std::filesystem::path& folder);

// The settings store file of a data folder.
std::filesystem::path StoreFile(const std::filesystem::path& dataDir);
// An integer stored under `key`, or nullopt (no file, no key, another type).
std::optional<int> StoredInt(const std::filesystem::path& dataDir, const std::string& key);
// Whether the store file opens and passes SQLite's quick check.
bool StoreIsSound(const std::filesystem::path& dataDir, std::string& problem);
// Writes integers into the store (creating the file and its table if needed).
void StoreInts(const std::filesystem::path& dataDir, const std::vector<std::pair<std::string, int>>& values);

// The displayed level the store holds: level + loop x 28.
int StoredProgress(const std::filesystem::path& dataDir);

}  // namespace e2e
