/*
 * Reads the settings of a summon effect and places new actors on free ground around an existing
 * one. Summon widens its search one tile at a time, has CountFreeSpots mark the free cells of a
 * grid, and stops at the first grid with room for all. It then shuffles the free cells, has
 * SpawnOne fill as many as needed and hands the result to the actor's summon container. A cell
 * number has meaning only together with the cell size and extent it was counted with, so GridCell
 * must get the same pair in both steps.
 */
#include "Logic/Abilities/CSummoner.h"

#include "CRand.h"
#include "Logic/Abilities/CSummonContainer.h"
#include "Logic/CActor.h"
#include "Logic/CActorTemplate.h"
#include "Logic/Effects/CEffectManager.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>
#include <cmath>

namespace
{
int GridSide(float cellSize, float extent)
{
    // Cells per side: extent 1 with cells of 0.5 gives 3. The cell size must be above 0, and the
    // smallest one Summon allows holds the largest ring to about 81 per side.
    return static_cast<int>(std::trunc(extent / cellSize + 1.0f));
}
} // namespace

CSummoner::CSummoner()
{
    // A least radius of 10000 lies beyond the last ring, so Summon places nothing until a smaller
    // one is loaded.
    mMinRadius.base = 10000.0f;
    mCount.base = 10000.0f;
    mTtl.base = 10000.0f;
}

CSummoner::~CSummoner() = default;

void CSummoner::Load(const XmlDocument& document, xml_node* element)
{
    if (!element)
        return;
    mTtl = CEffectManager::ParseValue(document.GetChild("ttl", element), document, 10000.0f);
    mMinRadius = CEffectManager::ParseValue(document.GetChild("min-radius", element), document, 10000.0f);
    mCount = CEffectManager::ParseValue(document.GetChild("count", element), document, 10000.0f);
    mTemplate = nullptr;
    if (xml_node* node = document.GetChild("template", element))
    {
        const std::string name = document.GetString("value", node);
        CPhysicalTemplate* found = System::Resource::CResourceManager::GetSingleton()->GetTemplate(name);
        // An unknown name and a template of another kind both leave this null, and Summon then
        // refuses to run.
        mTemplate = dynamic_cast<CActorTemplate*>(found);
        if (found && !mTemplate)
            Diagnostics::Printf(
                "warning: CSummoner::Load: %s: %s is not an actor template, nothing to summon\n",
                document.GetFileName().c_str(), name.c_str());
        else if (mTemplate && mTemplate->mRadiusMax > 0.0f && mTemplate->mRadiusMax < kMinCellSize)
            Diagnostics::Printf("warning: CSummoner::Load: %s: the largest radius of %s is %g, below %g; "
                                "summons are placed on cells of %g\n",
                                document.GetFileName().c_str(), name.c_str(),
                                static_cast<double>(mTemplate->mRadiusMax), static_cast<double>(kMinCellSize),
                                static_cast<double>(kMinCellSize));
    }
}

sf::Vector2f CSummoner::GridCell(int k, float cellSize, float extent)
{
    // Cells are numbered row by row. With cells of 0.5 and extent 1 there are 3 per side, so cell
    // 5 is column 2, row 1, at offset (0.5, 0).
    const int n = GridSide(cellSize, extent);
    const float half = cellSize * static_cast<float>(n) / 2.0f;
    return sf::Vector2f(cellSize * (static_cast<float>(k % n) + 0.5f) - half,
                        cellSize * (static_cast<float>(k / n) + 0.5f) - half);
}

int CSummoner::CountFreeSpots(const sf::Vector2f& centre, const std::vector<CPhysical*>& nearby,
                              float cellSize, float extent, float minRadius, std::vector<bool>& free)
{
    const int n = GridSide(cellSize, extent);
    // Resets the marks of an earlier grid, as Summon reuses the same vector for every search.
    free.assign(static_cast<size_t>(n) * static_cast<size_t>(n), false);
    int count = 0;
    for (int k = 0; k < n * n; ++k)
    {
        const sf::Vector2f offset = GridCell(k, cellSize, extent);
        const float d = VectorLength(offset);
        if (d < minRadius || d > extent)
            continue;
        const sf::Vector2f point = centre + offset;
        // Only the cell's centre is tested against each circle, and a centre exactly on the rim
        // counts as free.
        const bool taken =
            std::any_of(nearby.begin(), nearby.end(),
                        [&point](const CPhysical* physical)
                        { return VectorLength(point - physical->mPosition) < physical->mRadius; });
        if (taken)
            continue;
        free[static_cast<size_t>(k)] = true;
        ++count;
    }
    return count;
}

CActor* CSummoner::SpawnOne(const sf::Vector2f& point)
{
    if (!mTemplate)
        return nullptr;
    auto* summon = dynamic_cast<CActor*>(mTemplate->CreatePhysical(L""));
    if (!summon)
        return nullptr;
    summon->SetPosition(point, true);
    return summon;
}

int CSummoner::Summon(CActor* actor, const RefCntPtr<CExecutionContext>& context)
{
    if (!actor)
        return 0;
    // The cells are as large as the template's largest radius: without a
    // template, or with no size, there is no grid to search.
    if (!mTemplate || !(mTemplate->mRadiusMax > 0.0f))
    {
        Diagnostics::Printf("warning: CSummoner::Summon: %s, nothing summoned\n",
                            mTemplate ? "the template's largest radius is not above 0" : "no actor template");
        return 0;
    }
    // A radius of 0.4 is used as it is, one of 0.01 is raised to 0.05.
    const float cellSize = std::max(mTemplate->mRadiusMax, kMinCellSize);
    const int wanted = mCount.EvaluateInt(context);
    const float ttl = mTtl.Evaluate(context);
    const float minRadius = mMinRadius.Evaluate(context);

    const CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    std::vector<CPhysical*> nearby;
    std::vector<bool> free;
    sf::Vector2f centre;
    float extent = 0.0f;
    int freeCount = 0;
    bool tried = false;
    for (int ring = 1; ring <= kRings; ++ring)
    {
        const float h = static_cast<float>(ring);
        // No cell within this ring could be far enough away: a least radius of 2.5 starts the
        // search at ring 3.
        if (minRadius > h)
            continue;
        tried = true;
        extent = h;
        // Without a tree the list stays empty and nothing blocks a cell.
        if (tree)
            tree->FindInRadius(actor->mPosition, h, kBlockingMask, nearby);
        centre = actor->mPosition;
        // The marks, their count, the centre and the extent always describe the grid searched
        // last, and the spawning below relies on all four matching.
        freeCount = CountFreeSpots(centre, nearby, cellSize, h, minRadius, free);
        if (freeCount >= wanted)
            break;
        // The same grid half a cell over may fit cells between the others.
        centre = actor->mPosition + sf::Vector2f(cellSize / 2.0f, cellSize / 2.0f);
        freeCount = CountFreeSpots(centre, nearby, cellSize, h, minRadius, free);
        if (freeCount >= wanted)
            break;
    }
    // Leaves before the container is touched, so the earlier summons live on when no ring was wide
    // enough to search.
    if (!tried)
        return 0;

    std::vector<CSafePtrNode<CActor>> summons;
    if (freeCount > 0 && wanted > 0)
    {
        std::vector<int> cells;
        for (size_t k = 0; k < free.size(); ++k)
            if (free[k])
                cells.push_back(static_cast<int>(k));
        CRand::GetSingleton();
        RandomShuffle(cells.begin(), cells.end());
        // Five wanted with three free cells makes three. Each summon takes a different entry of
        // the shuffled list, so no two share a cell.
        const int count = std::min(wanted, freeCount);
        for (int i = 0; i < count; ++i)
            if (CActor* summon = SpawnOne(centre + GridCell(cells[static_cast<size_t>(i)], cellSize, extent)))
                summons.emplace_back(summon);
    }
    // Also called with an empty list, which kills the summoner's earlier summons without replacing
    // them. They are marked dead only now, after the search, so they could still block cells
    // during it.
    actor->mSummons.RegisterSummoned(summons, this, ttl);
    return static_cast<int>(summons.size());
}
