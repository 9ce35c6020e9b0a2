// Small file operations of the host bridge: the album folder is made with
// them, the rest serve whoever needs plain file handling.
#pragma once

#include <sys/types.h>
#include <cstddef>

#include <string>

class ZuFileUtility {
  public:
    // A directory it makes gets folderMode() whatever the process's
    // file-creation mask, which it leaves alone; an existing one is kept as
    // it is. True if the directory now exists.
    static bool createDirectory(const char* path);
    // 0777 on Android, where the shared storage decides who may write; 0755
    // on the desktop, where no other user may delete the child's photos.
    static mode_t folderMode();
    // The part before the last "/" when that "/" is at index 2 or later;
    // otherwise the path unchanged.
    static std::string getFileDirectory(std::string path);
    static bool isFileExist(std::string path);
    // Creates or empties the file.
    static bool createFile(std::string path);
    static std::string getStoragePath();
    // A file (or a link) is removed; a directory is emptied and kept. Links
    // inside are removed, never followed, and so is a link given with a
    // trailing slash ("dir/link/"). False when the directory cannot be
    // opened or anything inside it could not be removed.
    static bool removeDir(std::string path);
    // Writes dir, a "/" unless dir ends with one, and name into out, which
    // holds outSize bytes; out is left empty (and the fault logged) when the
    // path does not fit.
    static void get_file_path(const char* dir, const char* name, char* out, size_t outSize = 4096);
    // The path itself, links not followed, also when it ends with a slash.
    static bool is_dir(const char* path);
    static bool is_file(const char* path);
};
