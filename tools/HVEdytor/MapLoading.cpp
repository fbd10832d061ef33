#include "MapLoading.h"

#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "console/CConsole.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>
#include <deque>

using System::Resource::CResourceManager;

namespace
{
// Runs the load; when it fails, the cause is what the map reader printed to
// the console meanwhile.
template <typename Load>
bool LoadWithCause(Load load, std::string& error)
{
    const std::deque<std::wstring>& output = CConsole::GetSingleton()->GetOutput();
    const size_t before = output.size();
    if (load())
        return true;
    std::wstring cause;
    for (size_t i = std::min(before, output.size()); i < output.size(); ++i)
        cause += (cause.empty() ? L"" : L"\n") + output[i];
    error = cause.empty() ? std::string("the file is not a valid map") : WStringToString(cause);
    return false;
}
} // namespace

Map::CMap* CurrentMap()
{
    return Map::CMapManager::GetSingleton()->GetCurrentMap();
}

bool TestLoadMap(const std::string& file, std::string& error)
{
    // The map reader takes a file that does not parse for an empty map; the
    // parser says what is wrong with it.
    {
        const XmlDocument document(file, "map");
        if (!document.GetRoot())
        {
            error = file + ": " +
                    (document.GetError().empty() ? std::string("no \"map\" element") : document.GetError());
            return false;
        }
    }
    const System::Resource::OwnedResource<Map::CMap> trial(new Map::CMap());
    System::Resource::ParamMap params;
    params["name"] = file;
    return LoadWithCause([&] { return trial->Load(params); }, error);
}

bool ReloadMap(const std::string& file, std::string& error)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CResourceManager* resources = CResourceManager::GetSingleton();
    const Map::CMap* current = maps->GetCurrentMap();
    if (current && current->GetFileName() == file)
    {
        // The cached map of that name is the current one, which can be read
        // again only once it has stopped being current: the file is tried
        // first.
        if (!TestLoadMap(file, error))
            return false;
        maps->LoadMap(std::string(), true, std::string());
    }
    resources->UnloadResource(file);
    if (!LoadWithCause([&] { return resources->LoadMap(file, false) != 0; }, error))
        return false;
    if (!maps->LoadMap(file, true, std::string()))
    {
        error = "the map manager could not make " + file + " the current map";
        return false;
    }
    return true;
}
