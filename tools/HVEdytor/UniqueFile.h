#ifndef UNIQUEFILE_H
#define UNIQUEFILE_H

#include <filesystem>
#include <string>

// Writes the bytes to a new file in the folder whose name starts with `name`
// and is used by no other file, so editors running side by side never share
// or delete each other's files. True with the file's path; false with the
// cause, and no file is left behind.
bool WriteUniqueFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
                     std::string& path, std::string& error);

#endif
