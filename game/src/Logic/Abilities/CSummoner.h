#ifndef CSUMMONER_H
#define CSUMMONER_H

#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/IDefferedLoadable.h"
#include "Logic/Effects/SEffectValue.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Memory/RefCntPtr.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/System/Vector2.hpp>

#include <vector>

class CActor;
class CActorTemplate;
class CPhysical;

// Summons the monsters of a "summon" effect next to the actor it runs on:
// it looks for free cells of a square grid (cells as large as the summoned
// template's largest radius) ring by ring around the actor, puts the
// summons in free cells chosen at random, and registers them with the
// actor's summon container, which keeps one generation per summoner.
class CSummoner : public IDefferedLoadable
{
public:
    // The rings searched, in tiles around the summoning actor.
    static constexpr int kRings = 4;
    // What a summon may not stand in: players, monsters, NPCs, lairs,
    // walls, doors and obstacles.
    static constexpr uint32_t kBlockingMask = 0x96E;
    // The smallest grid cell, in tiles: a template's tiny radius would make
    // a grid of millions of cells around every summoner.
    static constexpr float kMinCellSize = 0.05f;

    CSummoner();
    ~CSummoner() override;

    void Load(const XmlDocument& document, xml_node* element) override;

    // Summons around the actor and registers the summons with its
    // container; the number registered. A summoner without a usable template
    // summons nothing and leaves the container as it was. The cells are the
    // template's largest radius, kMinCellSize at least.
    int Summon(CActor* actor, const RefCntPtr<CExecutionContext>& context);

    // The centre of cell k of a grid of `cellSize` cells that reaches
    // `extent` from its centre, relative to that centre.
    static sf::Vector2f GridCell(int k, float cellSize, float extent);
    // Marks in `free` (cell order) the cells whose centres lie from
    // `minRadius` to `extent` away from the centre and inside none of the
    // nearby physicals; the number of free cells.
    static int CountFreeSpots(const sf::Vector2f& centre, const std::vector<CPhysical*>& nearby,
                              float cellSize, float extent, float minRadius, std::vector<bool>& free);
    // A new summon at the point, or null.
    CActor* SpawnOne(const sf::Vector2f& point);

    // Null when the named template is missing or makes no actor.
    System::Resource::ResourceRef<CActorTemplate> mTemplate;
    // Tiles from the summoner to a summon's cell centre, at least.
    SEffectValue mMinRadius;
    SEffectValue mCount;
    // Handed to the container with the summons.
    SEffectValue mTtl;
};

#endif
