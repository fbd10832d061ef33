#include "FuzzInput.h"

#include "CGameOptions.h"
#include "Map/CMap.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/XmlDocument.h"
#include "console/CConsole.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

// The map reader on any file, from the repository root (maps name their
// images and templates under data/). Whatever it reads must write out as a
// map that reads back to the same text.

namespace
{
// A grid this size holds every kind of content; larger ones only cost time
// (a drawable per tile), which the benchmarks measure.
constexpr long long kMaxFuzzedTiles = 4096;

std::string Written(const Map::CMap& map)
{
    std::ostringstream out;
    map.Serialize(out);
    return out.str();
}

bool SmallEnough(const std::string& path)
{
    const XmlDocument document(path, "map");
    const long long width = document.GetChildInt("width", "", 0);
    const long long height = document.GetChildInt("height", "", 0);
    return width * height <= kMaxFuzzedTiles;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Services need their cleaner; it lives as long as the process. The
    // console's history goes to the fuzzer's own folder.
    new CSingletonCleaner();
    CGameOptions::GetSingleton()->SetUserFolder((FuzzFolder() / "user").string());
    CConsole::GetSingleton();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.xml", data, size);
    if (!SmallEnough(path))
        return 0;
    std::string text;
    {
        const System::Resource::OwnedResource<Map::CMap> map(new Map::CMap());
        if (!map->LoadFromXml(path))
            return 0;
        text = Written(*map);
    }
    const std::string again =
        WriteInput("written.xml", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const System::Resource::OwnedResource<Map::CMap> reread(new Map::CMap());
    if (!reread->LoadFromXml(again))
        __builtin_trap();
    const std::string second = Written(*reread);
    if (second != text)
    {
        // Show where the two writes part, so the finding explains itself.
        const auto [a, b] = std::mismatch(text.begin(), text.end(), second.begin(), second.end());
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, a - text.begin() - 200));
        std::fprintf(stderr, "first write:\n%s\nsecond write:\n%s\n", text.substr(from, 400).c_str(),
                     second.substr(from, 400).c_str());
        __builtin_trap();
    }
    return 0;
}
