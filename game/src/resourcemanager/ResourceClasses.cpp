/*
 * The engine's resource kinds and template classes are entered into the manager from two local
 * tables. Kinds go in as Kind values made for a class at compile time, under the word that asks
 * for them, while template classes go in as creator functions under the type string of their
 * files. Nothing is created or loaded here.
 */
#include "resourcemanager/ResourceClasses.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CBulletTemplate.h"
#include "Logic/CDoorTemplate.h"
#include "Logic/CEnemyTemplate.h"
#include "Logic/CHookTemplate.h"
#include "Logic/CItemTemplate.h"
#include "Logic/CLairTemplate.h"
#include "Logic/CNPCTemplate.h"
#include "Logic/CObstacleTemplate.h"
#include "Logic/CPlayerTemplate.h"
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
// Each instantiation is a function of its own with the same signature, so its address fits the
// creator column of the table below. T needs a default constructor and IResource as a base. The
// object comes back not yet loaded, as a plain pointer that the caller takes over.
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
    const KindRow kinds[] = {
        {"image", CResourceManager::Kind::Of<CImage>()},
        {"atlas", CResourceManager::Kind::Of<CImageAtlas>()},
        {"font", CResourceManager::Kind::Of<CFont>()},
        {"sound", CResourceManager::Kind::Of<CSound>()},
        {"music", CResourceManager::Kind::Of<CMusic>()},
        {"map", CResourceManager::Kind::Of<Map::CMap>()},
        {"ability", CResourceManager::Kind::Of<CAbility>()},
    };
    // The words are string literals, so they stay valid after this local table is gone.
    for (const KindRow& row : kinds)
        manager.RegisterKind(row.word, row.kind);

    // Physical template classes by the root "type" of their files ("lair",
    // "enemy", "npc", "bullet", "wall", "player", "item", "door", "obstacle",
    // "hook"), each row {type, &Create<class>}.
    const TemplateRow templates[] = {
        {"lair", &Create<CLairTemplate>},         {"enemy", &Create<CEnemyTemplate>},
        {"npc", &Create<CNPCTemplate>},           {"bullet", &Create<CBulletTemplate>},
        {"wall", &Create<CWallTemplate>},         {"player", &Create<CPlayerTemplate>},
        {"item", &Create<CItemTemplate>},         {"door", &Create<CDoorTemplate>},
        {"obstacle", &Create<CObstacleTemplate>}, {"hook", &Create<CHookTemplate>},
    };
    for (const TemplateRow& row : templates)
        if (row.type)
            manager.RegisterTemplateClass(row.type, row.create);
}
} // namespace Resource
} // namespace System
