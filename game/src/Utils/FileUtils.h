#ifndef FILEUTILS_H
#define FILEUTILS_H

#include <filesystem>
#include <string>
#include <vector>

// True for an existing regular file (symbolic links followed); directories,
// FIFOs and devices are never data files.
bool IsRegularFile(const std::string& path);

// The whole file plus a terminating 0 byte that is not part of its content.
// Only regular files of a sane size are read; otherwise false, with the reason
// ("cannot open file <path>" when there is no such file) in `error`.
bool ReadFileToBuffer(const std::string& path, std::vector<char>& buffer, std::string& error);

// Whether `target` is `base` or lies below it, element by element. Give both
// as the file system resolves them (weakly_canonical), or a link inside
// `base` that leads out of it would pass.
bool IsPathWithin(const std::filesystem::path& base, const std::filesystem::path& target);

// The file the path names as the file system resolves it from the working
// directory (links followed), whether it exists yet or not; empty for no
// path or one that cannot be resolved.
std::string ResolvedFile(const std::string& path);

// Whether the two paths name one file as the file system resolves them
// (relative to the working directory), whether it exists yet or not.
bool IsSameFile(const std::string& first, const std::string& second);

#endif
