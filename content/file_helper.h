// File-system helpers for the app's two folders and for plain paths: copies,
// writes, sizes, text and texture reads, the copy of a shipped file to a
// writable place, deletions and path arithmetic.
//
// The app's folders (Platform): the streaming-assets folder (read-only
// content shipped with the app, "StreamingAssets/" of the content root) and
// the persistent-data folder (the data folder). A path given relative to one
// of them must stay inside it: an absolute path, a ".." step or a symbolic
// link on the way is refused with a log line naming the path.
//
// A path counts as a URL when it contains "://"; URL reads go through an
// HTTP/file client. The blocking reads stall the calling (main) thread for
// at most 10 s; the routine forms wait frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/routine.h"

namespace engine {
class Texture2D;
}

// The app's two folders, read from the running engine.
struct Platform {
  // The content root's "StreamingAssets" folder (no trailing "/").
  static std::string STREAMING_ASSETS_PATH();
  // The data folder (no trailing "/").
  static std::string PERSISTENT_DATA_PATH();
};

// The attribute flags DeleteAllChild filters on, as this platform has them:
// ReadOnly when the owner may not write, Hidden for a name beginning with
// ".", Directory for folders, Normal for a file with none of the others.
enum class FileAttributes : uint32_t { None = 0, ReadOnly = 1, Hidden = 2, Directory = 16, Normal = 128 };
constexpr FileAttributes operator|(FileAttributes a, FileAttributes b) {
  return static_cast<FileAttributes>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool operator&(FileAttributes a, FileAttributes b) {
  return (static_cast<uint32_t>(a) & static_cast<uint32_t>(b)) != 0;
}

class FileHelper {
 public:
  using TextCallback = std::function<void(const std::string&)>;
  using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

  // `relative` inside `folder`: folder + "/" + relative, or nothing (logged
  // with the path) when it is absolute, has a ".." step, or passes through a
  // symbolic link (a link inside `folder` that exists now).
  static std::optional<std::string> ResolveInside(const std::string& folder, const std::string& relative);
  static bool IsUrl(const std::string& path) { return path.find("://") != std::string::npos; }

  // Copying and writing.
  // False when `src` does not exist (or the copy fails); creates dest's folder.
  static bool CopyFile(const std::string& src, const std::string& dest, bool overwrite);
  // Copies the files below `scr_folder` into `dest_folder`, keeping the tree.
  // Skips extensions (with the dot) and folder names listed; an existing
  // target is replaced only with `is_cover`. Symbolic links are not followed.
  // Errors are logged; the answer is true regardless.
  static bool CopyDirectoryAllChildren(const std::string& scr_folder, std::string dest_folder,
                                       const std::vector<std::string>& ignore_extensions,
                                       const std::vector<std::string>& ignore_folders, bool is_cover,
                                       const std::function<void(const std::string&)>& notify_callback = {});
  // Every file below `src` into `dest` (emptied first) under a flat name: its
  // relative path with "/" turned into "_". False (logged) on an error.
  static bool CopyDirectoryToFlatFolder(std::string src, std::string dest,
                                        const std::vector<std::string>& ignore_extensions);
  // The text's bytes (UTF-8, no byte-order mark).
  static bool WriteTextToFile(const std::string& path, const std::string& text);
  // Creates the folder, then creates or truncates the file and writes the
  // first `length` bytes (none when `length` <= 0). False (logged) on error.
  static bool WriteBytesToFile(const std::string& path, std::span<const uint8_t> bytes, int64_t length);
  static bool WriteBytesToFile(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteBytesToFile(path, bytes, static_cast<int64_t>(bytes.size()));
  }
  // As WriteBytesToFile, but the folder must exist already.
  static bool CreateAssetbundleFile(const std::string& path, std::span<const uint8_t> bytes, int64_t length);
  static void ConfirmDirectory(const std::string& dir);

  // Reading. A URL is fetched (at most 10 s); a plain path is read when it
  // exists, else "File not exist at: " + path is logged and "" returned.
  static std::string ReadFileAllText(const std::string& fullPath);
  // Routine form: a URL is fetched and `onFinished` called with the text; an
  // existing file is read after one frame; a missing one is logged and
  // `onFinished` is not called.
  static engine::Routine ReadFileAllText(std::string fullPath, TextCallback onFinished);
  // A URL's picture (nullptr for a plain path or a failed fetch).
  static std::shared_ptr<engine::Texture2D> ReadTexture(const std::string& fullPath);
  static engine::Routine ReadTexture(std::string fullPath, TextureCallback onFinished);
  // The reads above on a path inside the streaming-assets folder.
  static std::string ReadStreamingAssetsFileAllText(const std::string& path);
  static engine::Routine ReadStreamingAssetsFileAllText(std::string path, TextCallback onFinished);
  static std::shared_ptr<engine::Texture2D> ReadStreamingAssetsTexture(const std::string& path);
  static engine::Routine ReadStreamingAssetsTexture(std::string path, TextureCallback onFinished);
  // Length in bytes; 0 when missing.
  static int64_t GetFileSize(const std::string& file_path);
  // Whether a file or folder is there.
  static bool Exists(const std::string& path);
  // The file's modification stamp (an opaque count that changes when the file
  // is written); 0 when missing.
  static int64_t GetFileStamp(const std::string& file_path);
  // Kilobytes below a folder: the sum of each file's length / 1024 (remainders
  // dropped); 0 when the folder is missing.
  static int32_t GetAllFileSize(const std::string& filePath);
  // CRC-32 of the file's bytes; 0 when missing.
  static uint32_t GetFileCrc(const std::string& file_path);

  // Copying shipped files. `src` gets "file:///" unless it contains "///".
  // On an error the engine error is logged and `dest` is left untouched.
  static engine::Routine CopyStreamingAssetsToFile(std::string src, std::string dest);
  // The same on the calling thread; true when `dest` was written.
  static bool SyncCopyStreamingAssetsToFile(std::string src, const std::string& dest);

  // Deleting.
  // Deletes path + name (plain concatenation).
  static void DeleteFile(const std::string& path, const std::string& name);
  // Deletes a folder with everything in it; false when nothing was there.
  static bool DeleteDirectory(const std::string& path);
  // Deletes path + "/" + filesName when both exist; false when nothing was deleted.
  static bool DeleteFiles(const std::string& path, const std::string& filesName);
  // Deletes each file and folder directly in `path` whose attributes share no
  // flag with `filter`.
  static void DeleteAllChild(const std::string& path, FileAttributes filter);

  // Paths.
  // The part of `absolute_path` after the last occurrence of `root_path`
  // (back-slashes turned into "/", one leading "/" dropped); the normalised
  // path when the root does not occur.
  static std::string AbsoluteToRelativePath(const std::string& root_path, const std::string& absolute_path);
  // Cut at the last "."; unchanged without one.
  static std::string GetPathWithoutExtension(const std::string& full_name);
  // path + `no` zero-padded to `minDigits` digits + suffix.
  static std::string CreateFileName(const std::string& path, int no, const std::string& suffix,
                                    int minDigits);
  // persistent-data folder + "/" + folder, created when missing; "" (logged)
  // for a folder that would leave the data folder.
  static std::string GetWritableFolderPath(const std::string& folder);
  static std::string GetCachesFolderPath(const std::string& folder) { return GetWritableFolderPath(folder); }
  // The app's temporary cache folder + "/".
  static std::string GetTemporaryFolderPath();
};
