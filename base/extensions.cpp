/*
 * Helpers that turn delimited text into numbers, format dates, intersect rectangles, map objects
 * to slash-separated paths and back, and delete or move folder trees. Failures are reported
 * through the log and a fallback result: a bad number becomes 0, and a failed folder operation
 * returns false. Moving a folder ends by deleting the emptied source through the same recursive
 * deletion that callers can use directly.
 */
#include "base/extensions.h"
#include "engine/char_conv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"

namespace base::Extensions {

namespace fs = std::filesystem;

// Subtracting 1 flips the lowest set bit and the zeros below it, so a single-bit value leaves
// nothing: 8 & 7 is 0, but 6 & 5 is 4. The value 1 gives false.
bool IsPowerOfTwo(int value) { return value > 1 && (value & (value - 1)) == 0; }

bool IsPowerOfFour(int value) { return value > 0 && value % 4 == 0; }

namespace {

// The parts are views into str, so its text must outlive them. Empty parts are kept: "1,,2" gives
// three and "1," gives two, while an empty string gives none.
std::vector<std::string_view> Split(std::string_view str, char delimiter) {
  std::vector<std::string_view> parts;
  if (str.empty()) return parts;
  size_t start = 0;
  while (true) {
    const size_t at = str.find(delimiter, start);
    parts.push_back(str.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // One leading plus is dropped before parsing; a lone "+" stays and is then reported as not a
  // number.
  if (s.size() > 1 && s.front() == '+') s.remove_prefix(1);
  return s;
}

template <class T>
T ParseNumber(std::string_view part, const char* what) {
  const std::string_view s = TrimSpaces(part);
  T value{};
  const auto [end, ec] = engine::from_chars(s.data(), s.data() + s.size(), value);
  // The whole trimmed part must be consumed: "12abc" stops at the 'a', so it is logged and read as
  // 0 rather than 12.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
    engine::Debug::LogError(std::string(what) + ": \"" + std::string(part) + "\" is not a number, read as 0");
    return T{};
  }
  return value;
}

// The first character of a string delimiter; none splits nothing.
char FirstChar(std::string_view delimiter) { return delimiter.empty() ? '\0' : delimiter.front(); }

}  // namespace

std::vector<float> ToFloatArray(std::string_view str, char delimiter) {
  std::vector<float> out;
  for (std::string_view part : Split(str, delimiter)) out.push_back(ParseNumber<float>(part, "ToFloatArray"));
  return out;
}
std::vector<float> ToFloatArray(std::string_view str, std::string_view delimiter) {
  return ToFloatArray(str, FirstChar(delimiter));
}

std::vector<int> ToIntArray(std::string_view str, char delimiter) {
  std::vector<int> out;
  for (std::string_view part : Split(str, delimiter)) {
    engine::Debug::Log("===>" + std::string(part) + "    with " + std::string(1, delimiter));
    out.push_back(ParseNumber<int>(part, "ToIntArray"));
  }
  return out;
}
std::vector<int> ToIntArray(std::string_view str, std::string_view delimiter) {
  return ToIntArray(str, FirstChar(delimiter));
}

std::string GetVantoDateString(const std::tm& time) {
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so year 124, month 2, day 5 at 07:08:09 gives
  // "20240305070809". The zero padding makes four-digit years sort by time as plain text.
  std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", time.tm_year + 1900, time.tm_mon + 1,
                time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

std::string GetVantoDateString(std::chrono::system_clock::time_point time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  // The text shows local time, so the same instant reads differently in another time zone.
  localtime_r(&t, &local);
  return GetVantoDateString(local);
}

// Takes the larger minimum and the smaller maximum on each axis. Rectangles that don't overlap are
// not special-cased: x ranges 0..2 and 5..6 pass minimum 5 and maximum 2.
engine::Rect IntersectionWith(const engine::Rect& rect, const engine::Rect& other) {
  return engine::Rect::MinMaxRect(std::max(rect.xMin(), other.xMin()), std::max(rect.yMin(), other.yMin()),
                                  std::min(rect.xMax(), other.xMax()), std::min(rect.yMax(), other.yMax()));
}

// ---- Hierarchy ---------------------------------------------------------------

std::string GetHierarchyPath(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// Adds a leading slash that the GameObject overload leaves out; FindByHierarchyPath accepts both
// forms because it skips empty parts.
std::string GetHierarchyPath(const engine::Transform& transform) {
  return "/" + GetHierarchyPath(transform.gameObject());
}

engine::GameObject* FindByHierarchyPath(std::string_view path) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return nullptr;
  std::vector<std::string_view> names;
  for (std::string_view part : Split(path, '/'))
    if (!part.empty()) names.push_back(part);
  if (names.empty()) return nullptr;

  engine::Transform* current = nullptr;
  for (engine::GameObject* root : e->RootObjects()) {
    // Roots that survive scene loads are passed over. The first root with a matching name is
    // final: if the rest of the path fails below it, a later root of the same name is not tried.
    if (!root->surviveSceneLoad() && root->name() == names[0]) {
      current = &root->transform();
      break;
    }
  }
  for (size_t i = 1; current && i < names.size(); ++i) current = current->Find(names[i]);
  return current ? &current->gameObject() : nullptr;
}

// ---- Folders -----------------------------------------------------------------

namespace {

// Errors are dropped here, since the removal that follows reports its own failure.
void MakeWritable(const fs::path& p) {
  std::error_code ec;
  fs::permissions(p, fs::perms::owner_write | fs::perms::owner_read,
                  fs::perm_options::add | fs::perm_options::nofollow, ec);
}

bool DeleteTree(const fs::path& dir, std::error_code& ec) {
  MakeWritable(dir);
  // The entries are collected before anything is deleted, so the folder doesn't change under its
  // iterator.
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) return false;
  for (const auto& entry : entries) {
    // is_directory follows links, so the symlink test keeps the recursion out of a linked folder;
    // the link itself is removed and its target stays.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      if (!DeleteTree(entry.path(), ec)) return false;
    } else {
      MakeWritable(entry.path());
      fs::remove(entry.path(), ec);
      if (ec) return false;
    }
  }
  fs::remove(dir, ec);
  return !ec;
}

// Strips trailing backslashes and spaces in any mix; a trailing forward slash stays.
std::string TrimTrailing(std::string s) {
  while (!s.empty() && (s.back() == '\\' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

bool DeleteDirectory(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    engine::Debug::LogError("DeleteDirectory: no folder at " + dir.string());
    return false;
  }
  if (!DeleteTree(dir, ec)) {
    engine::Debug::LogError("DeleteDirectory: cannot delete " + dir.string() + ": " + ec.message());
    return false;
  }
  return true;
}

// Merges into an existing target, replacing files at the same relative path. A failure partway
// returns false and leaves the files moved so far in the target.
bool MoveDirectory(std::string source, std::string target) {
  const fs::path from = TrimTrailing(std::move(source));
  const fs::path to = TrimTrailing(std::move(target));
  std::error_code ec;
  if (!fs::is_directory(from, ec)) {
    engine::Debug::LogError("MoveDirectory: no folder at " + from.string());
    return false;
  }
  // Listing every file first keeps the moves from disturbing the walk. Folders are not listed, so
  // an empty one is not recreated in the target.
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory(ec)) files.push_back(it->path());
  if (ec) {
    engine::Debug::LogError("MoveDirectory: cannot read " + from.string() + ": " + ec.message());
    return false;
  }
  for (const fs::path& file : files) {
    const fs::path dest = to / fs::relative(file, from, ec);
    fs::create_directories(dest.parent_path(), ec);
    // symlink_status looks at the link itself, so even a link with a missing target counts as
    // existing and is removed.
    if (fs::exists(fs::symlink_status(dest, ec))) {
      MakeWritable(dest);
      fs::remove(dest, ec);
    }
    fs::rename(file, dest, ec);
    if (ec) {  // another device: copy, then remove the original
      ec.clear();
      fs::copy_file(file, dest, fs::copy_options::overwrite_existing, ec);
      if (!ec) {
        MakeWritable(file);
        fs::remove(file, ec);
      }
    }
    if (ec) {
      engine::Debug::LogError("MoveDirectory: cannot move " + file.string() + ": " + ec.message());
      return false;
    }
  }
  // Only folders are left in the source by now, and the result depends on deleting them too.
  return DeleteDirectory(from);
}

}  // namespace base::Extensions
