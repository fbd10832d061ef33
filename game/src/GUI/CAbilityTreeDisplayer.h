#ifndef CABILITYTREEDISPLAYER_H
#define CABILITYTREEDISPLAYER_H

#include "GUI/CGUIObject.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/Rect.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CAbilityTree;
class CPhysicalTemplate;
namespace System::Input
{
class CBindManager;
}
using System::Input::CBindManager;
class CHudSprite;
class CPlayer;
struct SAbilityTreeNode;

namespace System::Resource
{
class CImage;
}

namespace GUI
{
class CButton;
class CImageBox;
class CTextArea;
class CWindow;

// Shows one ability tree of one player as a grid of framed node buttons with
// their learnt levels, lines to the nodes they need, and tooltips saying
// whether and why a node can be bought. A click buys a level; a learnt,
// usable node is dragged onto the ability bar. The nodes are rebuilt when
// asked (mRebuild) and laid out by the rows the tree gives them.
//
// A node whose ability failed to load is left out of the grid: there is no
// picture, text or drag rule to show for it.
class CAbilityTreeDisplayer : public CGUIObject
{
public:
    // The rows the grid has before a requested rebuild sizes them.
    static constexpr int kDefaultRows = 5;
    // Nodes of higher rows stand in this one.
    static constexpr int kLastRow = 4;
    // The frame's width in percent of the widget's.
    static constexpr float kFrameWidth = 7.5f;

    struct CAbilityNodeMirror
    {
        virtual ~CAbilityNodeMirror() = default;

        SAbilityTreeNode* node = nullptr;
        // The node's position in the tree.
        int nodeIndex = -1;
        WidgetRef<CTextArea> levelText;
        WidgetRef<CImageBox> frame;
        WidgetRef<CButton> button;
        WidgetRef<CWindow> tooltip;
        WidgetRef<CTextArea> info;
        // One per requirement of the node.
        std::vector<std::unique_ptr<CHudSprite>> lines;
        int learntLevel = 0;
        bool canBuy = false;
    };

    CAbilityTreeDisplayer(CGUIObject* parent, const std::string& name, uint32_t z, int player,
                          const std::string& treeName);
    ~CAbilityTreeDisplayer() override;

    // Hidden: hides the lines. Otherwise finds the tree, rebuilds the nodes
    // when there are none or a rebuild was asked for, and follows the mouse
    // with the hover border and the hovered node's purchase text.
    void Update(float dt) override;

    // Appends the record of the node with its widgets.
    void BuildNode(SAbilityTreeNode& node, int nodeIndex);
    void DestroyNodeWidgets(CAbilityNodeMirror& record);
    // The index of this widget's tree among the player's trees and of the
    // record's node in it; (-1, -1) when not found.
    std::pair<int, int> FindNode(const CAbilityNodeMirror& record) const;
    // Buys one level of the record's ability when the player can.
    void OnNodeClicked(size_t recordIndex);

    // The keys of a trigger as " (Q,W,E,Q)": the letters a to d become the
    // key names of "Abi-0" .. "Abi-3" (or "AbiX-0" .. "AbiX-3"); a letter
    // without a key, or any other character, stays.
    static std::wstring KeyText(const std::string& trigger, const CBindManager* binds);
    // The row a node stands in, given its row and the rows the grid has.
    static int RowIndex(int row, size_t rowCount);

    int GetPlayer() const { return mPlayer; }
    const std::string& GetTreeName() const { return mTreeName; }
    const std::vector<std::unique_ptr<CAbilityNodeMirror>>& GetNodes() const { return mNodes; }
    // The relative rectangle of a record's frame.
    sf::FloatRect FrameRect(const CAbilityNodeMirror& record) const;

    bool mRebuild = false;
    CAbilityTree* mTree = nullptr;
    System::Resource::ResourceRef<System::Resource::CImage> mLineImage;
    std::string mEmptyFrameImage;
    std::string mBoughtFrameImage;
    std::string mPotentialFrameImage;
    std::string mFont;
    float mTextSize = 10.0f;
    // Percent of the frame, on all four sides.
    float mNodePadding = 0.0f;
    WidgetRef<CImageBox> mHoverBorder;

private:
    CPlayer* FindPlayer() const;
    void Rebuild(CPlayer* player);
    void Layout(CPlayer* player);
    void PlaceLines();
    const CAbilityNodeMirror* FindRecordOfNode(int nodeIndex) const;
    void ShowHover(CPlayer* player);

    int mPlayer;
    std::string mTreeName;
    std::vector<std::unique_ptr<CAbilityNodeMirror>> mNodes;
    std::vector<std::vector<int>> mRows;
    // The tree the nodes were built from, and the player's template it
    // belongs to, held so the nodes stay whole until they are built again:
    // a new player (a new game, a template read again) has another tree.
    const CAbilityTree* mBuiltTree = nullptr;
    System::Resource::ResourceRef<CPhysicalTemplate> mBuiltFrom;
};
} // namespace GUI

#endif
