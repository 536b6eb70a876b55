// Zip archives of folders and file lists, and their extraction.
//
//   ZipHelper::CreateZip("out/level", "out/level.zip");   // entries a/b.txt, ...
//   ZipHelper::UnzipFile("out/level.zip", "restore/");
//
// Entry names are the files' paths below the root, with forward slashes;
// folders get no entries of their own and symbolic links are not followed.
// Extraction never writes outside its destination: an entry whose name
// would leave it (absolute, "..", through a link) is refused with a log line.
#pragma once

#include <string>
#include <vector>

class ZipWriter;

class ZipHelper {
 public:
  // The prefix cut from file paths to form entry names.
  static inline std::string rootPath;

  // Everything below the folder, at level 9. False (logged) on failure.
  static bool CreateZip(std::string sourceFilePath, const std::string& destinationZipFilePath);
  // The listed files and folders, named relative to `parentPath`.
  static bool CreateZip(const std::vector<std::string>& files, const std::string& parentPath,
                        const std::string& dest);
  // Adds the files and folders directly in `sourceFilePath` (folders descended).
  static bool CreateZipFiles(const std::string& sourceFilePath, ZipWriter& zipStream);
  static bool CreateZipFiles(const std::vector<std::string>& filesArray, ZipWriter& zipStream);
  // Extracts the archive at `srcDirPath` into the folder `destDirPath`.
  // Folder entries make folders. False (logged) when the archive is damaged
  // or an entry was refused; the other entries are still written, a damaged
  // one is not left behind.
  static bool UnzipFile(const std::string& srcDirPath, const std::string& destDirPath);

  // The entry name of a file path: `rootPath` cut from its start, "\" made "/".
  static std::string EntryName(const std::string& path);
};
