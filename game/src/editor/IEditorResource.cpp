/*
 * Holds what the palette items share: finding the current map, changing the cursor's layer and
 * reporting to the console.
 */
#include "editor/IEditorResource.h"

#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"

Map::CMap* IEditorResource::CurrentMap()
{
    // Callers must check the result, as there may be no map manager yet.
    const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
    return maps ? maps->GetCurrentMap() : nullptr;
}

void IEditorResource::MoveCursorToLayer(CDisplayable* cursor, int z)
{
    if (cursor->GetZIndex() != z)
        CDrawableManager::GetSingleton()->AddDrawable(cursor, z);
}

void IEditorResource::ReportNotPlaced(const std::string& path, const wchar_t* cause)
{
    CConsole::GetSingleton()->Printf(L"Cannot place %ls: %ls", StringToWString(path).c_str(), cause);
}
