#include "FuzzInput.h"

#include "Utils/CSingletonCleaner.h"
#include "resourcemanager/VFSReader.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VFSReader* vfs = VFSReader::GetSingleton();
    vfs->Clear();
    if (!vfs->Open(WriteInput("input.vfs", data, size)))
        return 0;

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
