#ifndef CDROPMANAGER_H
#define CDROPMANAGER_H

#include "Utils/CSingleton.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

class CItem;
class CItemTemplate;

// Drops items where monsters die, by chance, from the drop list: item
// templates read from a drop-list file (root "type" "droplist"), kept by
// level. Every death without a drop makes the next drop a little likelier.
class CDropManager : public CSingleton<CDropManager>
{
    friend class CSingleton<CDropManager>;

public:
    // Items of this level or higher are never dropped.
    static constexpr int kDropLevelLimit = 11;
    // What each death without a drop adds to the chance of the next one.
    static constexpr float kBonusPerMiss = 0.002f;

    enum ELoadResult
    {
        Loaded,
        // Nothing read: a drop list is loaded until it is cleared.
        AlreadyLoaded,
        // The file is no drop list.
        Failed
    };

    // Reads the drop list; entries that are no item templates are skipped.
    ELoadResult LoadItems(const std::string& file);
    // Empties the list, letting go of its templates.
    void ClearItems();
    // The new (unnamed) item at that point, or null when nothing drops.
    CItem* DropItem(const sf::Vector2f& position);

    const std::vector<System::Resource::ResourceRef<CItemTemplate>>& GetDropList() const { return mDropList; }
    float GetDropBonus() const { return mDropBonus; }

private:
    CDropManager();
    ~CDropManager() override;

    // By ascending item level.
    std::vector<System::Resource::ResourceRef<CItemTemplate>> mDropList;
    float mDropBonus = 0.0f;
};

#endif
