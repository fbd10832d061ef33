#ifndef CPHYSICALQUADTREE_H
#define CPHYSICALQUADTREE_H

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <vector>

class CPhysical;
struct SceneNode;

// Told of every change of a filed physical's place or size, as it happens
// (the collision sweep keeps its own index current with it).
class ISceneNodeObserver
{
public:
    virtual ~ISceneNodeObserver() = default;
    virtual void SceneNodeMoved(SceneNode* node) = 0;
};

// The spatial index of the current map: a fixed quadtree of four levels (1,
// 4, 16 and 64 nodes, 85 in one array, level L row r column c at index
// (4^L - 1) / 3 + r * 2^L + c) over the map's rectangle in tiles. Every
// world object has one scene node in it, filed in the smallest node that
// holds its bounding box. Moving physicals are refiled once per frame, not
// on every move. Queries walk the leaf cells under their box and then the
// ancestors, level by level. A physical is looked at again only once it
// reports that its place, size or sprite changed (MarkMoved), so a map of
// thousands of walls costs nothing per frame while they stand still, and a
// second Refile in one frame only looks at what moved since the first.
class CPhysicalQuadTree
{
public:
    static constexpr int kNodeCount = 85;
    static constexpr int kLevels = 4;

    // Bounds of a scene node or a node, in tiles.
    struct Box
    {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
    };

    struct Node
    {
        int index = 0;
        int parent = -1;
        bool hasChildren = false;
        bool visible = false;
        Box bounds;
        // Physicals of the moving categories, all other physicals, and the
        // scene nodes of map sprites.
        std::vector<SceneNode*> moving;
        std::vector<SceneNode*> statics;
        std::vector<SceneNode*> sprites;
    };

    CPhysicalQuadTree() = default;
    ~CPhysicalQuadTree();
    CPhysicalQuadTree(const CPhysicalQuadTree&) = delete;
    CPhysicalQuadTree& operator=(const CPhysicalQuadTree&) = delete;

    // Empties the tree and builds the 85 nodes over a map of that size.
    void Reset(int width, int height);
    // Empties the tree (its physicals killed, its sprites destroyed) and
    // removes the nodes.
    void Clear();

    // Files a scene node; 1 when it was filed, 0 when there are no nodes.
    int Insert(SceneNode* node);
    // Takes a scene node out of its node. With destroy, its physical is
    // marked dead, or a sprite's displayable and scene node are deleted.
    void Remove(SceneNode* node, bool destroy);
    // Moves the physicals that left their node or changed between moving and
    // still, and recounts the categories.
    void Refile();
    // The physical's bounds changed: the next Refile looks at its node again.
    void MarkMoved(SceneNode* node);
    // Marks the nodes that the view (tiles) touches and culls the sprites of
    // the others.
    void UpdateVisibility(const sf::FloatRect& view);

    Box GetBounds(const SceneNode* node) const;
    int NodeIndexFor(const SceneNode* node) const;

    // The editor's picks: the deepest, then the moving, then the most
    // recently filed physical whose bounds hold the point; the sprite whose
    // centre is nearest to it.
    SceneNode* FindPhysicalAt(const sf::Vector2f& point) const;
    SceneNode* FindSpriteAt(const sf::Vector2f& point) const;
    // The filed scene node made from the map object, sprite or region of
    // that serial; null when none is filed.
    SceneNode* FindObjectNode(int serial) const;
    SceneNode* FindSpriteNode(int serial) const;
    SceneNode* FindRegionNode(int serial) const;
    // Physicals of the mask whose distance from the point, or from the
    // segment ab, is less than their radius plus `radius` (or `width`).
    // Queries change nothing they find.
    void FindInRadius(const sf::Vector2f& point, float radius, uint32_t mask,
                      std::vector<CPhysical*>& out) const;
    void FindAlongSegment(const sf::Vector2f& a, const sf::Vector2f& b, float width, uint32_t mask,
                          std::vector<CPhysical*>& out) const;
    // Whether a physical of a category of the mask was counted at the last
    // Refile.
    bool HasCategory(uint32_t mask) const;
    // Physicals of exactly that category filed now.
    int GetFiledCount(uint32_t category) const;
    // Files one physical's node at once by its present category and place
    // (one just given its category, counted before the next Refile).
    void RefileNow(SceneNode* node);

    const std::vector<Node>& GetNodes() const { return mNodes; }
    // Counts every change of the nodes' lists (filing, removal, refiling,
    // clearing): equal counts mean every entry sits where it sat.
    uint64_t GetListsVersion() const { return mListsVersion; }
    // At most one observer; null removes it.
    void SetObserver(ISceneNodeObserver* observer) { mObserver = observer; }
    // The map's rectangle; false while there are no nodes.
    bool GetRootBounds(Box& bounds) const;
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetDrawnCount() const { return mDrawnCount; }
    int GetTotalCount() const { return mTotalCount; }

private:
    // The filed physical's scene node whose serial member has that serial.
    SceneNode* FindPhysicalNode(int SceneNode::*serialMember, int serial) const;
    template <typename Test>
    void FindNear(const sf::Vector2f& from, const sf::Vector2f& to, uint32_t mask, Test test,
                  std::vector<CPhysical*>& out) const;
    void AddToNode(SceneNode* node, int index);
    // Takes the node out of the list that holds it; its count goes with it.
    void TakeFromNode(SceneNode* node);
    // The node leaves its place (its count goes), its list's entry left to
    // whoever drops it.
    void LeaveNode(SceneNode* node);
    // Files a physical's node again when it no longer belongs where it is;
    // true when it left the list it was in. With `dropsEntry`, the caller
    // takes the entry out of that list itself.
    bool RefileNode(SceneNode* node, bool dropsEntry = false);
    bool FitsNode(const SceneNode* node, const Node& tree) const;
    // Keeps a marked non-moving node for the next Refile; out of line, so
    // that a move (which marks nodes all the time) saves no registers for it.
    [[gnu::noinline]] void Remember(SceneNode* node);
    void ClearNode(Node& node);
    void SetNodeVisible(Node& node, bool visible);
    int CellX(float x) const;
    int CellY(float y) const;

    int mWidth = 0;
    int mHeight = 0;
    float mLeafScaleX = 0.0f;
    float mLeafScaleY = 0.0f;
    std::vector<Node> mNodes;
    int mDrawnCount = 0;
    int mTotalCount = 0;
    // Entry 0 counts category 0, entry k + 1 the category of bit k: as kept
    // up by filing and removal, and as they stood at the last Refile.
    std::array<int, 33> mFiledCounts{};
    std::array<int, 33> mCategoryCounts{};
    // Nodes of non-moving physicals marked since the last Refile.
    std::vector<SceneNode*> mMarked;
    uint64_t mListsVersion = 0;
    ISceneNodeObserver* mObserver = nullptr;
};

#endif
