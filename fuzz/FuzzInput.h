#ifndef FUZZINPUT_H
#define FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The readers under test read files, so every input is written to a file of
// this process's own before it is handed to them.
// HV_FUZZ_DIR names the folder (scripts/fuzz.sh gives each target one in its
// build tree, reused run after run); otherwise one per process below the
// temporary directory.
inline std::filesystem::path FuzzFolder()
{
    static const std::filesystem::path folder = []
    {
        const char* dir = std::getenv("HV_FUZZ_DIR");
        const std::filesystem::path p =
            dir && *dir ? std::filesystem::path(dir)
                        : std::filesystem::temp_directory_path() / ("hv-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = (FuzzFolder() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

#endif
