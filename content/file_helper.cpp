/*
 * Moves file content between folders, URLs and memory, and works out paths and sizes. Reads split
 * on IsUrl: a URL goes through FetchBlocking when the caller waits, or through an
 * engine::WebRequest when a routine can suspend, while a plain path goes to the filesystem. Paths
 * relative to an app folder first pass through ResolveInside, and bytes held in memory are written
 * by CreateAssetbundleFile. Failures mostly end as an empty, null, zero or false answer, often
 * with a log line. No state is kept between calls.
 */
#include "content/file_helper.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/crc32.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "engine/web_request.h"

namespace fs = std::filesystem;
using engine::Debug::Log;
using engine::Debug::LogError;

namespace {

constexpr long kBlockingReadSeconds = 10;
#ifndef __EMSCRIPTEN__
// A blocking copy has no overall limit, but gives up when nothing arrives for this long.
constexpr long kStalledSeconds = 30;
#endif

struct FetchResult {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string error;
};

#ifndef __EMSCRIPTEN__
// curl hands over the body in pieces and takes any return value other than the size offered as a
// failed write, which ends the transfer, so the full size * count is returned.
size_t AppendBytes(char* data, size_t size, size_t count, void* user) {
  auto* out = static_cast<std::vector<uint8_t>*>(user);
  out->insert(out->end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size * count);
  return size * count;
}

// GETs `url` on the calling thread. `timeoutSeconds` 0: no overall limit.
FetchResult FetchBlocking(const std::string& url, long timeoutSeconds) {
  FetchResult r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "curl_easy_init failed";
    return r;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.bytes);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // Without this an HTTP answer of 400 or above would count as success and its error page would be
  // returned as the file's content.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  // These two limits work together: fewer than 1 byte per second for 30 seconds ends the transfer,
  // even when `timeoutSeconds` is 0.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
  char message[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  r.ok = code == CURLE_OK;
  if (!r.ok) r.error = message[0] ? message : curl_easy_strerror(code);
  return r;
}
#else
// The page cannot wait for the network; its own files are read at once.
FetchResult FetchBlocking(const std::string& url, long /*timeoutSeconds*/) {
  FetchResult r;
  r.error = "the page cannot wait for " + url;
  return r;
}
#endif

std::string ToText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::shared_ptr<engine::Texture2D> ToTexture(const std::vector<uint8_t>& bytes) {
  auto texture = std::make_shared<engine::Texture2D>();
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

bool Listed(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool HasFiles(const fs::path& dir) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) return true;
  }
  return false;
}

// Copies one level's files, then recurses into its folders. Filesystem errors are thrown to
// CopyDirectoryAllChildren, so the first one ends the whole copy while files already copied stay.
void CopyChildren(const fs::path& src, std::string dest, const std::vector<std::string>& ignoreExtensions,
                  const std::vector<std::string>& ignoreFolders, bool isCover,
                  const std::function<void(const std::string&)>& notify) {
  if (Listed(ignoreFolders, src.filename().string())) return;
  if (dest.empty() || dest.back() != '/') dest += '/';
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(src)) {
    // Tested first because is_directory and is_regular_file follow links, so a linked folder would
    // otherwise be walked and could lead outside the source or in a circle.
    if (entry.is_symlink()) {
      LogError("Symbolic link not copied: " + entry.path().string());
      continue;
    }
    if (entry.is_directory()) {
      folders.push_back(entry.path());
      continue;
    }
    if (!entry.is_regular_file()) continue;
    if (Listed(ignoreExtensions, entry.path().extension().string())) continue;
    const fs::path target = dest + entry.path().filename().string();
    if (fs::exists(target)) {
      if (!isCover) continue;
      fs::remove(target);
    }
    // The folder is made only once a file is ready for it, so a source folder with nothing to copy
    // leaves no empty one behind. Its permissions come from `src`.
    if (!fs::exists(dest)) {
      fs::create_directories(dest);
      fs::permissions(dest, fs::status(src).permissions());
    }
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    if (notify) notify(target.string());
  }
  for (const fs::path& folder : folders) {
    CopyChildren(folder, dest + folder.filename().string(), ignoreExtensions, ignoreFolders, isCover, notify);
  }
}

FileAttributes AttributesOf(const fs::directory_entry& entry) {
  FileAttributes a = FileAttributes::None;
  if (entry.is_directory()) a = a | FileAttributes::Directory;
  if (entry.path().filename().string().starts_with('.')) a = a | FileAttributes::Hidden;
  if ((entry.symlink_status().permissions() & fs::perms::owner_write) == fs::perms::none) {
    a = a | FileAttributes::ReadOnly;
  }
  if (a == FileAttributes::None) a = FileAttributes::Normal;
  return a;
}

}  // namespace

std::string Platform::STREAMING_ASSETS_PATH() { return engine::Application::dataPath() + "/StreamingAssets"; }
std::string Platform::PERSISTENT_DATA_PATH() { return engine::Application::persistentDataPath(); }

// Rebuilds the path step by step and tests it on the way. In "/data", "ui/./a.txt" becomes
// "/data/ui/a.txt", "ui/../a.txt" is refused although it would end up inside, and "" gives
// `folder` itself.
std::optional<std::string> FileHelper::ResolveInside(const std::string& folder, const std::string& relative) {
  auto refuse = [&](const char* why) -> std::optional<std::string> {
    LogError("Path refused (" + std::string(why) + "): \"" + relative + "\" in " + folder);
    return std::nullopt;
  };
  std::string normal = relative;
  // Done before the checks, so that a ".." step or a leading slash written with back-slashes is
  // caught by the same tests as its forward-slash form.
  std::replace(normal.begin(), normal.end(), '\\', '/');
  if (normal.starts_with('/') || IsUrl(normal) || (normal.size() > 1 && normal[1] == ':')) {
    return refuse("absolute");
  }
  // A system call would end the path at the NUL, and so open something other than the path checked
  // here.
  if (normal.find('\0') != std::string::npos) return refuse("NUL byte");
  std::vector<std::string> parts;
  std::stringstream in(normal);
  for (std::string part; std::getline(in, part, '/');) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return refuse("leaves its folder");
    parts.push_back(part);
  }
  std::string out = folder;
  const bool url = IsUrl(folder);
  for (const std::string& part : parts) {
    out += "/" + part;
    std::error_code ec;
    // Each prefix is tested, not just the final path, since a linked folder in the middle could
    // lead outside as well. A step that does not exist yet passes, which lets callers create it.
    if (!url && fs::is_symlink(out, ec)) return refuse("symbolic link");
  }
  return out;
}

bool FileHelper::CopyFile(const std::string& src, const std::string& dest, bool overwrite) {
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) return false;
  const fs::path parent = fs::path(dest).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // With `overwrite` off, an existing `dest` is kept and the answer is still true, because
  // skipping sets no error.
  const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
  fs::copy_file(src, dest, options, ec);
  if (ec) {
    LogError("CopyFile " + src + " -> " + dest + ": " + ec.message());
    return false;
  }
  return true;
}

bool FileHelper::CopyDirectoryAllChildren(const std::string& scr_folder, std::string dest_folder,
                                          const std::vector<std::string>& ignore_extensions,
                                          const std::vector<std::string>& ignore_folders, bool is_cover,
                                          const std::function<void(const std::string&)>& notify_callback) {
  try {
    CopyChildren(scr_folder, std::move(dest_folder), ignore_extensions, ignore_folders, is_cover,
                 notify_callback);
  } catch (const std::exception& e) {
    LogError(e.what());
  }
  return true;
}

bool FileHelper::CopyDirectoryToFlatFolder(std::string src, std::string dest,
                                           const std::vector<std::string>& ignore_extensions) {
  try {
    // After this `src` ends in one "/", which the substr below relies on: "data//" becomes
    // "data/", and "data/ui/a.png" loses 5 characters to give "ui/a.png", then "ui_a.png".
    std::replace(src.begin(), src.end(), '\\', '/');
    while (src.ends_with('/')) src.pop_back();
    src += '/';
    if (!dest.ends_with('/')) dest += '/';
    if (fs::exists(dest) && HasFiles(dest)) fs::remove_all(dest);
    fs::create_directories(dest);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
      if (entry.is_symlink()) {
        LogError("Symbolic link not copied: " + entry.path().string());
        continue;
      }
      if (!entry.is_regular_file()) continue;
      if (Listed(ignore_extensions, entry.path().extension().string())) continue;
      std::string flat = entry.path().generic_string().substr(src.size());
      std::replace(flat.begin(), flat.end(), '/', '_');
      const std::string target = dest + flat;
      Log(entry.path().generic_string() + "\n=>\n" + target);
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    return true;
  } catch (const std::exception& e) {
    LogError(e.what());
    return false;
  }
}

bool FileHelper::WriteTextToFile(const std::string& path, const std::string& text) {
  return WriteBytesToFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileHelper::WriteBytesToFile(const std::string& path, std::span<const uint8_t> bytes, int64_t length) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  return CreateAssetbundleFile(path, bytes, length);
}

bool FileHelper::CreateAssetbundleFile(const std::string& path, std::span<const uint8_t> bytes,
                                       int64_t length) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    LogError("Can not write file: " + path);
    return false;
  }
  // For 10 bytes, a length of 4 writes 4, 50 writes 10, and 0 or -1 writes none, leaving an empty
  // file because the open has truncated it.
  const size_t n = length > 0 ? std::min(bytes.size(), static_cast<size_t>(length)) : 0;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
  // Buffered bytes may be written out only at close, so the stream is closed before its state is
  // tested; a full disk can first show up here.
  out.close();
  if (!out) {
    LogError("Can not write file: " + path);
    return false;
  }
  return true;
}

bool FileHelper::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

int64_t FileHelper::GetFileStamp(const std::string& file_path) {
  std::error_code ec;
  const auto t = fs::last_write_time(file_path, ec);
  // The count comes from the filesystem clock, whose epoch depends on the library, so compare
  // stamps for equality and do not read them as dates.
  return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
}

bool FileHelper::DeleteDirectory(const std::string& path) {
  std::error_code ec;
  // remove_all answers the number of entries removed, or the largest value of its type on an
  // error, which is why > 0 alone would not do.
  return fs::remove_all(path, ec) > 0 && !ec;
}

void FileHelper::ConfirmDirectory(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
}

std::string FileHelper::ReadFileAllText(const std::string& fullPath) {
  if (IsUrl(fullPath)) {
    FetchResult r = FetchBlocking(fullPath, kBlockingReadSeconds);
    if (!r.ok) LogError(r.error + ": " + fullPath);
    return r.ok ? ToText(r.bytes) : "";
  }
  std::error_code ec;
  if (!fs::is_regular_file(fullPath, ec)) {
    LogError("File not exist at: " + fullPath);
    return "";
  }
  return ReadWholeFile(fullPath);
}

engine::Routine FileHelper::ReadFileAllText(std::string fullPath, TextCallback onFinished) {
  if (IsUrl(fullPath)) {
    auto request = engine::WebRequest::Get(fullPath);
    co_await request->SendWebRequest();
    if (request->result() != engine::WebRequestResult::Success) {
      LogError(request->error() + ": " + fullPath);
    }
    // Runs after a failed request too, with whatever text the request holds, unlike the
    // missing-file path below.
    if (onFinished) onFinished(request->text());
    co_return;
  }
  std::error_code ec;
  if (!fs::is_regular_file(fullPath, ec)) {
    LogError("File not exist at: " + fullPath);
    co_return;
  }
  co_await engine::NextFrame{};
  if (onFinished) onFinished(ReadWholeFile(fullPath));
}

std::shared_ptr<engine::Texture2D> FileHelper::ReadTexture(const std::string& fullPath) {
  if (!IsUrl(fullPath)) return nullptr;
  FetchResult r = FetchBlocking(fullPath, kBlockingReadSeconds);
  if (!r.ok) {
    LogError(r.error + ": " + fullPath);
    return nullptr;
  }
  return ToTexture(r.bytes);
}

// A given callback is called once on each path, with nullptr for a plain path, a failed request or
// a picture that will not load.
engine::Routine FileHelper::ReadTexture(std::string fullPath, TextureCallback onFinished) {
  if (!IsUrl(fullPath)) {
    if (onFinished) onFinished(nullptr);
    co_return;
  }
  auto request = engine::WebRequest::Get(fullPath);
  co_await request->SendWebRequest();
  std::shared_ptr<engine::Texture2D> texture;
  if (request->result() == engine::WebRequestResult::Success)
    texture = ToTexture(request->data());
  else
    LogError(request->error() + ": " + fullPath);
  if (onFinished) onFinished(texture);
}

std::string FileHelper::ReadStreamingAssetsFileAllText(const std::string& path) {
  std::optional<std::string> full = ResolveInside(Platform::STREAMING_ASSETS_PATH(), path);
  return full ? ReadFileAllText(*full) : "";
}

engine::Routine FileHelper::ReadStreamingAssetsFileAllText(std::string path, TextCallback onFinished) {
  std::optional<std::string> full = ResolveInside(Platform::STREAMING_ASSETS_PATH(), path);
  // A refused path ends the routine without calling `onFinished`; the texture form below calls it
  // with nullptr instead.
  if (full) co_await ReadFileAllText(*full, std::move(onFinished));
}

std::shared_ptr<engine::Texture2D> FileHelper::ReadStreamingAssetsTexture(const std::string& path) {
  std::optional<std::string> full = ResolveInside(Platform::STREAMING_ASSETS_PATH(), path);
  return full ? ReadTexture(*full) : nullptr;
}

engine::Routine FileHelper::ReadStreamingAssetsTexture(std::string path, TextureCallback onFinished) {
  std::optional<std::string> full = ResolveInside(Platform::STREAMING_ASSETS_PATH(), path);
  if (full)
    co_await ReadTexture(*full, std::move(onFinished));
  else if (onFinished)
    onFinished(nullptr);
}

int64_t FileHelper::GetFileSize(const std::string& file_path) {
  std::error_code ec;
  const auto n = fs::file_size(file_path, ec);
  return ec ? 0 : static_cast<int64_t>(n);
}

int32_t FileHelper::GetAllFileSize(const std::string& filePath) {
  std::error_code ec;
  if (!fs::is_directory(filePath, ec)) return 0;
  int64_t kb = 0;
  for (fs::recursive_directory_iterator it(filePath, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sizeError;
    // Each file is divided before it is added, so files of 1500 and 900 bytes give 1 + 0 = 1, not
    // 2.
    if (it->is_regular_file(sizeError)) kb += static_cast<int64_t>(it->file_size(sizeError) / 1024);
  }
  return static_cast<int32_t>(kb);
}

uint32_t FileHelper::GetFileCrc(const std::string& file_path) { return crc32_utils::ComputeCRC32(file_path); }

namespace {
// A path becomes a file address; a relative one is taken from the working
// folder (a plain "file:///" in front would make it absolute at the root).
std::string FileUrlOf(const std::string& src) {
  if (src.find("///") != std::string::npos) return src;
  std::error_code ec;
  const fs::path absolute = fs::absolute(src, ec);
  return "file://" + (ec ? "/" + src : absolute.generic_string());
}
}  // namespace

engine::Routine FileHelper::CopyStreamingAssetsToFile(std::string src, std::string dest) {
  src = FileUrlOf(src);
  auto request = engine::WebRequest::Get(src);
  co_await request->SendWebRequest();
  if (request->result() != engine::WebRequestResult::Success) {
    LogError(request->error() + "\nurl:" + request->url() + "\nsrc :" + src + "\ndest:" + dest);
    co_await engine::NextFrame{};
    co_return;
  }
  // The whole file is in memory before `dest` is opened, so a failed request cannot truncate it. A
  // write error is logged by WriteBytesToFile but not passed to the routine's caller.
  WriteBytesToFile(dest, request->data());
  co_await engine::NextFrame{};
}

bool FileHelper::SyncCopyStreamingAssetsToFile(std::string src, const std::string& dest) {
  src = FileUrlOf(src);
  // With no overall limit a large file may take its time as long as bytes keep coming. On the web
  // build FetchBlocking always fails, so the answer there is false.
  FetchResult r = FetchBlocking(src, 0);
  if (!r.ok) {
    LogError(r.error + ":" + src + " src:" + src + " dest:" + dest);
    return false;
  }
  return WriteBytesToFile(dest, r.bytes);
}

void FileHelper::DeleteFile(const std::string& path, const std::string& name) {
  std::error_code ec;
  fs::remove(path + name, ec);
}

bool FileHelper::DeleteFiles(const std::string& path, const std::string& filesName) {
  std::error_code ec;
  const std::string file = path + "/" + filesName;
  if (!fs::is_directory(path, ec) || !fs::exists(file, ec)) return false;
  // remove takes a file or an empty folder; a folder with content sets `ec` and the answer is
  // false.
  return fs::remove(file, ec) && !ec;
}

void FileHelper::DeleteAllChild(const std::string& path, FileAttributes filter) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return;
  // Gathered first and deleted afterwards, because removing entries during a directory walk leaves
  // it unspecified what the iterator still visits.
  std::vector<fs::path> doomed;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    // With Hidden as the filter, ".cache" stays and "a.txt" goes; with None nothing can match, so
    // everything goes.
    if (!(AttributesOf(entry) & filter)) doomed.push_back(entry.path());
  }
  for (const fs::path& p : doomed) fs::remove_all(p, ec);
}

std::string FileHelper::AbsoluteToRelativePath(const std::string& root_path,
                                               const std::string& absolute_path) {
  std::string normal = absolute_path;
  std::replace(normal.begin(), normal.end(), '\\', '/');
  // `root_path` is compared as given, so it needs forward slashes to be found.
  // "/app/data/ui/a.txt" with root "/app/data" leaves "/ui/a.txt", then "ui/a.txt". An empty root
  // is excluded because rfind would match it at the end and leave nothing of the path.
  const size_t at = root_path.empty() ? std::string::npos : normal.rfind(root_path);
  if (at == std::string::npos) return normal;
  std::string rest = normal.substr(at + root_path.size());
  if (rest.starts_with('/')) rest.erase(0, 1);
  return rest;
}

std::string FileHelper::GetPathWithoutExtension(const std::string& full_name) {
  const size_t dot = full_name.rfind('.');
  return dot == std::string::npos ? full_name : full_name.substr(0, dot);
}

std::string FileHelper::CreateFileName(const std::string& path, int no, const std::string& suffix,
                                       int minDigits) {
  char digits[32];
  // printf takes a negative width as left-justified, hence the max. With "shot", 7, ".png" and 3
  // digits the name is "shot007.png"; a number longer than the width is not cut to it.
  std::snprintf(digits, sizeof digits, "%0*d", std::max(minDigits, 0), no);
  return path + digits + suffix;
}

std::string FileHelper::GetWritableFolderPath(const std::string& folder) {
  const std::string base = Platform::PERSISTENT_DATA_PATH();
  // The base comes back with a trailing "/" and is not created here; a named folder comes back
  // without one.
  if (folder.empty()) return base + "/";
  std::optional<std::string> full = ResolveInside(base, folder);
  if (!full) return "";
  ConfirmDirectory(*full);
  return *full;
}

std::string FileHelper::GetTemporaryFolderPath() { return engine::Application::temporaryCachePath() + "/"; }
