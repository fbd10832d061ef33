#ifndef TEMPORARYMAPFILES_H
#define TEMPORARYMAPFILES_H

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The temporary map files the editor of this process has left in the
// system's temporary folder (New, Resize map and the XML source's Apply pass
// maps through them and must remove them).
inline std::vector<std::string> TemporaryMapFiles()
{
    const std::string prefix = "editor_temp_map." + std::to_string(getpid()) + "-";
    std::vector<std::string> files;
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            files.push_back(name);
    }
    return files;
}

#endif
