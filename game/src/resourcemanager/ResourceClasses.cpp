#include "resourcemanager/ResourceClasses.h"

#include "Logic/CWallTemplate.h"
#include "Map/CMap.h"
#include "resourcemanager/CFont.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CImageAtlas.h"
#include "resourcemanager/CMusic.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/CSound.h"

namespace System
{
namespace Resource
{
namespace
{
template <typename T>
IResource* Create()
{
    return new T();
}

struct KindRow
{
    const char* word;
    CResourceManager::Kind kind;
};

struct TemplateRow
{
    const char* type;
    CResourceManager::Creator create;
};
} // namespace

void RegisterResourceClasses(CResourceManager& manager)
{
    // The words of the console's "load-resource" and of LoadFromParams.
    // Abilities ("ability") join when their class exists.
    const KindRow kinds[] = {
        {"image", CResourceManager::Kind::Of<CImage>()}, {"atlas", CResourceManager::Kind::Of<CImageAtlas>()},
        {"font", CResourceManager::Kind::Of<CFont>()},   {"sound", CResourceManager::Kind::Of<CSound>()},
        {"music", CResourceManager::Kind::Of<CMusic>()}, {"map", CResourceManager::Kind::Of<Map::CMap>()},
    };
    for (const KindRow& row : kinds)
        manager.RegisterKind(row.word, row.kind);

    // Physical template classes by the root "type" of their files ("lair",
    // "enemy", "npc", "bullet", "wall", "player", "item", "door", "obstacle",
    // "hook"), each row {type, &Create<class>}.
    const TemplateRow templates[] = {
        {"wall", &Create<CWallTemplate>},
    };
    for (const TemplateRow& row : templates)
        if (row.type)
            manager.RegisterTemplateClass(row.type, row.create);
}
} // namespace Resource
} // namespace System
