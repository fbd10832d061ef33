#include "FuzzInput.h"

#include "Utils/CSingletonCleaner.h"
#include "resourcemanager/VFSReader.h"

#include <sanitizer/allocator_interface.h>

#include <cstdlib>
#include <map>

using System::IO::FileData;
using System::IO::VFSReader;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Services need their cleaner; it lives as long as the process.
    new CSingletonCleaner();
    VFSReader::GetSingleton();
    return 0;
}

namespace
{
// Deflate expands a byte at most 1032 times and members may not share stored
// bytes, so what an archive makes the reader hold once opened (the inflated
// members and their names, each at most that of the archive's own bytes) is
// bounded by its size. A decompression bomb is not.
size_t MostHeldAfterOpening(size_t archiveSize)
{
    return 3 * 1032 * archiveSize + (size_t(1) << 20);
}

size_t HeapInUse()
{
    return __sanitizer_get_current_allocated_bytes();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VFSReader* vfs = VFSReader::GetSingleton();
    vfs->Clear();
    const std::string input = WriteInput("input.vfs", data, size);
    const size_t before = HeapInUse();
    if (!vfs->Open(input))
        return 0;
    const size_t after = HeapInUse();
    if (after > before && after - before > MostHeldAfterOpening(size))
        std::abort();

    // Whatever the archive serves must survive a save and a reopen unchanged.
    std::map<std::string, std::string> served;
    const std::vector<std::string> names = vfs->GetFileNames();
    for (size_t i = 0; i < names.size() && i < 64; ++i)
    {
        vfs->Contains(names[i]);
        const FileData file = vfs->ReadFile(names[i]);
        if (file && file.data[file.length] == '\0')
            served[names[i]] = std::string(file.data.get(), file.length);
        else if (file)
            std::abort(); // the terminating 0 is part of the contract
    }
    if (names.size() > 64 || served.size() != names.size())
        return 0;
    const std::string saved = (FuzzFolder() / "saved.vfs").string();
    if (!vfs->Save(saved))
        return 0;
    vfs->Clear();
    if (!vfs->Open(saved))
        std::abort();
    for (const auto& [name, content] : served)
    {
        // Save writes the name list afresh from the names it holds.
        if (name == VFSReader::kNameList)
            continue;
        const FileData file = vfs->ReadFile(name);
        if (!file || std::string(file.data.get(), file.length) != content)
            std::abort();
    }
    return 0;
}
