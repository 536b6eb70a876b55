// The page's persistent storage (the browser's localStorage) as a mirror of
// files in the page's in-memory file system: a file is restored from it at
// start and written back after each change. localStorage writes are
// synchronous, so a write that returned survives a reload or a closed tab.
#pragma once

#include <filesystem>
#include <string>

namespace engine::web {

// Writes the stored copy under `key` to `file`; false when there is none.
bool RestoreFile(const std::string& key, const std::filesystem::path& file);
// Stores `file` under `key`; false when the storage is full or unavailable.
bool MirrorFile(const std::string& key, const std::filesystem::path& file);
// Appends one line to the text under `key`, keeping at most `maxBytes` (the
// oldest lines go first); false when the storage refused it.
bool AppendLine(const std::string& key, const std::string& line, int maxBytes);
// Shows `text` in the page's notice bar (the element "#notice").
void ShowNotice(const std::string& text);
// The page address's query parameter `name`: its value, "" for a bare
// "?name", or `fallback` when it is not there.
std::string QueryParameter(const std::string& name, const std::string& fallback);

}  // namespace engine::web
