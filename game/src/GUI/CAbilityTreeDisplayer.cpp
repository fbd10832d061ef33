/*
 * Shows one ability tree of a player as a grid of buttons with levels, tooltips and connecting
 * lines, and lets the player buy from it. Update finds the player's tree again each time it runs
 * while visible and calls Rebuild when there are no nodes yet, the tree has changed or a purchase
 * was made. Rebuild creates a record per node through BuildNode, sorts the records into rows and
 * has Layout place them. PlaceLines and ShowHover then work from those placed frames, so they come
 * after it. A click buys a level and sets mRebuild, which the next update acts on.
 */
#include "GUI/CAbilityTreeDisplayer.h"

#include "CLocale.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/MenuWidgets.h"
#include "GUI/ScreenTexts.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "input/CBindManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using System::Input::CBindManager;

namespace GUI
{
namespace
{
constexpr const char* kHoverBorderImage = "data/GUI/abilities-hover-border.png";
constexpr int kTooltipZ = 10;
constexpr float kTooltipTextSize = 14.0f;
constexpr float kTooltipMargin = 20.0f;
constexpr float kTooltipTextWidth = 360.0f;
constexpr float kTooltipWidth = 400.0f;
constexpr float kLineThickness = 5.0f;

// Abilities of the other classes, and a missing ability, count as passive: they cannot be dragged
// to a slot and their tooltip shows no key sequence.
bool IsUsable(const CAbility* ability)
{
    return ability &&
           (ability->mClass == acMelee || ability->mClass == acBullet || ability->mClass == acSelf);
}

// Marks the area dirty only when the text changes, since ShowHover calls this on every update
// while the mouse rests on a node.
void SetText(CTextArea* area, const std::wstring& text)
{
    if (area && area->mText != text)
    {
        area->mText = text;
        area->mDirty = true;
    }
}

void SetColour(CTextArea* area, const sf::Color& colour)
{
    if (area && area->mLabel)
        area->mLabel->mText.setFillColor(colour);
}

// The player's record of the node; null when the player has not learnt it.
const SAbilityRecord* RecordOf(const CPlayer* player, const SAbilityTreeNode* node)
{
    if (!player)
        return nullptr;
    // Nodes are matched by address, so the record must point into the very tree that is shown.
    for (const SAbilityRecord& record : player->mAbilities)
        if (record.node == node)
            return &record;
    return nullptr;
}

void ShowFramePicture(CImageBox* frame, const std::string& image)
{
    if (!frame)
        return;
    // With no picture wanted, the sprites are dropped here directly, because an empty list has no
    // image left to load in their place.
    if (image.empty())
    {
        if (!frame->mImages.empty())
        {
            frame->mImages.clear();
            frame->mFrontSprite.reset();
            frame->mBlendSprite.reset();
        }
        return;
    }
    // mChanged is raised only for a different picture, as Update asks for one on each run.
    if (frame->mImages.size() != 1 || frame->mImages[0] != image)
    {
        frame->mImages.assign(1, image);
        frame->mChanged = true;
    }
}
} // namespace

// One hover border serves the whole tree; it stays hidden until ShowHover moves it around the node
// under the mouse.
CAbilityTreeDisplayer::CAbilityTreeDisplayer(CGUIObject* parent, const std::string& name, uint32_t z,
                                             int player, const std::string& treeName)
    : CGUIObject(name, WIDGET_ABILITY_TREE, parent, z), mPlayer(player), mTreeName(treeName),
      mRows(kDefaultRows)
{
    mHoverBorder = CreateImageBox("hovered-ability-border");
    mHoverBorder->mImages.push_back(kHoverBorderImage);
    mHoverBorder->SetImageIndex(0);
    mHoverBorder->SetVisible(false, true);
}

CAbilityTreeDisplayer::~CAbilityTreeDisplayer()
{
    // The tooltips live on the root, not under this widget.
    for (const std::unique_ptr<CAbilityNodeMirror>& record : mNodes)
        if (record->tooltip && !record->tooltip->IsDoomed())
            record->tooltip->Destroy();
}

// Turns a trigger into the player's keys: "ac" gives " (" + the key of Abi-0 + "," + the key of
// Abi-2 + ")". A letter outside a to d, or one without a bound key, is shown as itself.
std::wstring CAbilityTreeDisplayer::KeyText(const std::string& trigger, const CBindManager* binds)
{
    std::wstring text = L" (";
    for (size_t i = 0; i < trigger.size(); ++i)
    {
        if (i > 0)
            text += L",";
        const char letter = trigger[i];
        std::wstring key;
        if (letter >= 'a' && letter <= 'd')
        {
            // The letter's distance from 'a' becomes a digit: 'c' gives "2".
            const std::string number(1, static_cast<char>('0' + (letter - 'a')));
            key = ActionKeyName(binds, "Abi-" + number, "AbiX-" + number);
        }
        // The step through unsigned char keeps a byte above 127 from turning into a negative value
        // first.
        if (key.empty())
            key = std::wstring(1, static_cast<wchar_t>(static_cast<unsigned char>(letter)));
        text += key;
    }
    text += L")";
    return text;
}

// Puts a node whose row lies outside the grid into the nearest one. With 3 rows and a kLastRow of
// 2 or more, row 5 becomes 2 and row -1 becomes 0. A count of 0 is treated as 1, since the clamp
// needs an upper end that is not below 0.
int CAbilityTreeDisplayer::RowIndex(int row, size_t rowCount)
{
    const int last = std::min(kLastRow, static_cast<int>(std::max<size_t>(rowCount, 1)) - 1);
    return std::clamp(row, 0, last);
}

CPlayer* CAbilityTreeDisplayer::FindPlayer() const
{
    const CPlayerManager* players = CPlayerManager::GetSingletonIfExists();
    return players ? players->GetPlayer(mPlayer) : nullptr;
}

// Gives the tree's index among the player's trees first and the node's index in that tree second,
// or -1 for both. Mind the order when passing them on: CheckAbilityPurchase takes the node first,
// LearnAbility and DescribeAbility take the tree first.
std::pair<int, int> CAbilityTreeDisplayer::FindNode(const CAbilityNodeMirror& record) const
{
    const CPlayer* player = FindPlayer();
    if (!player || !mTree)
        return {-1, -1};
    const auto tree = std::find(player->mAbilityTrees.begin(), player->mAbilityTrees.end(), mTree);
    if (tree == player->mAbilityTrees.end())
        return {-1, -1};
    for (size_t i = 0; i < mTree->mNodes.size(); ++i)
        if (&mTree->mNodes[i] == record.node)
            return {static_cast<int>(tree - player->mAbilityTrees.begin()), static_cast<int>(i)};
    return {-1, -1};
}

// Creates the node's level text, its frame with the button, its tooltip and its lines. Places and
// states are not final here: Layout sets them once all nodes are known.
void CAbilityTreeDisplayer::BuildNode(SAbilityTreeNode& node, int nodeIndex)
{
    // This is the position the record gets in mNodes when it is appended at the end; the click
    // handler keeps this number and not a pointer to the record.
    const size_t recordIndex = mNodes.size();
    auto record = std::make_unique<CAbilityNodeMirror>();
    record->node = &node;
    record->nodeIndex = nodeIndex;
    const CAbility* ability = node.ability.Get();
    auto nextName = [this]
    {
        std::string name = mName;
        name += "_";
        name += std::to_string(mChildren.size());
        return name;
    };

    CTextArea* level = CreateTextArea(nextName());
    SetColour(level, sf::Color::White);
    level->SetTextSize(1, mFont, mTextSize);
    record->levelText = level;

    CImageBox* frame = CreateImageBox(nextName());
    // The padding is kept in percent: 5 becomes 0.05 on all four sides.
    const float padding = mNodePadding * 0.01f;
    frame->mRelPadding = Box{padding, padding, padding, padding};
    if (!mEmptyFrameImage.empty())
    {
        frame->mImages.push_back(mEmptyFrameImage);
        frame->mChanged = true;
    }
    record->frame = frame;

    CButton* button = frame->CreateButton(nextName());
    button->mRelSize = sf::Vector2f(1.0f, 1.0f);
    button->SetImages(ability ? ability->mIcon : std::string(), "", "");
    button->mOnClick = [this, recordIndex] { OnNodeClicked(recordIndex); };
    record->button = button;

    CRoot* root = CRoot::GetSingleton();
    std::string tooltipName = mName;
    tooltipName += "_tooltip";
    tooltipName += std::to_string(mChildren.size());
    CWindow* tooltip = root->CreateWindow(tooltipName, kTooltipZ);
    tooltip->SetImage(Menu::kTooltipImage);
    tooltip->mScrollOffset = sf::Vector2f(mPos.x + 0.0375f * mSize.x, mPos.y);

    const std::string dialogFont = LocaleFont(CLocale::FontDialog);
    CTextArea* desc = tooltip->CreateTextArea("desc");
    desc->mAbsPos = sf::Vector2f(kTooltipMargin, kTooltipMargin);
    desc->mAbsSize = sf::Vector2f(kTooltipTextWidth, 0.0f);
    desc->mAutoHeight = true;
    desc->SetTextSize(1, dialogFont, kTooltipTextSize);
    std::wstring text;
    // The parts are separated by blank lines: name, key sequence for a usable ability with a
    // trigger, hint on how it is used, description.
    if (ability)
    {
        text = ability->mDisplayName;
        text += L"\n\n";
        if (IsUsable(ability) && !ability->mTrigger.empty())
        {
            text += LocaleText("KEY_SEQUENCE");
            text += KeyText(ability->mTrigger, CBindManager::GetActualBindManager(mPlayer));
            text += L"\n\n";
        }
        text += LocaleText(IsUsable(ability) ? "DRAG_TO_USE" : "ABI_PASSIVE");
        text += L"\n\n";
        text += ability->mDescription;
    }
    desc->mText = text;

    CTextArea* info = tooltip->CreateTextArea("info");
    info->mAbsSize = sf::Vector2f(kTooltipTextWidth, 0.0f);
    info->mAutoHeight = true;
    info->SetTextSize(1, dialogFont, kTooltipTextSize);
    record->info = info;

    // The order matters: a text has to be placed and wrapped before its height can be used. A
    // description 100 pixels high puts the info text at 20 + 100 + 30 = 150, and the tooltip ends
    // 30 pixels below the info text, which has no text of its own until ShowHover fills it in.
    root->PlaceChild(*tooltip);
    tooltip->PlaceChild(*desc);
    desc->WrapText();
    info->mAbsPos = sf::Vector2f(kTooltipMargin, desc->mAbsPos.y + desc->mAbsSize.y + 30.0f);
    tooltip->PlaceChild(*info);
    info->WrapText();
    tooltip->mRelPos = sf::Vector2f(0.0f, 0.0f);
    tooltip->mRelSize = sf::Vector2f(0.0f, 0.0f);
    tooltip->mAbsPos = sf::Vector2f(0.0f, 0.0f);
    tooltip->mAbsSize = sf::Vector2f(kTooltipWidth, info->mAbsPos.y + info->mAbsSize.y + 30.0f);
    tooltip->SetVisible(false, true);

    // The tooltip never takes the mouse from what lies under it.
    root->UnregisterObject(tooltip);
    root->UnregisterObject(desc);
    root->UnregisterObject(info);
    if (button->mTooltip && !button->mTooltip->IsDoomed())
        button->mTooltip->Destroy();
    button->mTooltip = tooltip;
    // The record keeps its own reference because the tooltip is not a child of this widget and has
    // to be destroyed separately.
    record->tooltip = tooltip;

    // The lines stand in the order of the requirements. PlaceLines uses one index for both lists,
    // so a line that could not be created is still stored, as null, to keep them in step.
    for (size_t i = 0; i < node.requirements.size(); ++i)
    {
        std::unique_ptr<CHudSprite> line(
            CDrawableManager::GetSingleton()->CreateHudSprite(static_cast<int>(mZ) + 1));
        if (line && mLineImage)
            line->SetImage(mLineImage.Get());
        record->lines.push_back(std::move(line));
    }
    mNodes.push_back(std::move(record));
}

// Widgets already doomed are skipped, so none is destroyed twice. The lines are sprites owned by
// the record, and clearing the list frees them.
void CAbilityTreeDisplayer::DestroyNodeWidgets(CAbilityNodeMirror& record)
{
    if (record.tooltip && !record.tooltip->IsDoomed())
        record.tooltip->Destroy();
    if (record.frame && !record.frame->IsDoomed())
        record.frame->Destroy();
    if (record.levelText && !record.levelText->IsDoomed())
        record.levelText->Destroy();
    record.lines.clear();
}

// nodeIndex is the position in the tree, which can differ from the position in mNodes: if node 1
// of three has no ability, the two records carry 0 and 2.
const CAbilityTreeDisplayer::CAbilityNodeMirror* CAbilityTreeDisplayer::FindRecordOfNode(int nodeIndex) const
{
    for (const std::unique_ptr<CAbilityNodeMirror>& record : mNodes)
        if (record->nodeIndex == nodeIndex)
            return record.get();
    return nullptr;
}

// The result is in fractions of this widget's size, not in pixels; a record without a frame gives
// an empty rectangle.
sf::FloatRect CAbilityTreeDisplayer::FrameRect(const CAbilityNodeMirror& record) const
{
    if (!record.frame)
        return sf::FloatRect();
    return sf::FloatRect(record.frame->mRelPos, record.frame->mRelSize);
}

// Expects mTree and the player to be set, as Update ensures. Old widgets go before new ones are
// built, because BuildNode appends to mNodes and the rows hold indices into it.
void CAbilityTreeDisplayer::Rebuild(CPlayer* player)
{
    if (mRebuild)
    {
        // A tree without rows still gets one, so every node has a place.
        mRows.assign(static_cast<size_t>(std::max(mTree->mRowCount, 1)), std::vector<int>());
        for (const std::unique_ptr<CAbilityNodeMirror>& record : mNodes)
            DestroyNodeWidgets(*record);
        mNodes.clear();
        mRebuild = false;
    }
    // The window with the background is two levels up; under any other parent the picture is left
    // out.
    if (mParent && mParent->mParent && mParent->mParent->mKind == WIDGET_WINDOW)
    {
        // The window has had its update in this step: its picture is placed
        // now, or the first step after the window opens shows none.
        auto* window = static_cast<CWindow*>(mParent->mParent);
        window->SetImage(WStringToUtf8(mTree->mBackground));
        window->Update(0.0f);
    }

    // Update compares this with the current tree to notice that the player's tree was exchanged.
    mBuiltTree = mTree;
    mBuiltFrom = player->mTemplate;
    // Nodes without an ability get no record, and Layout relies on that when it reads an ability's
    // icons without a null check.
    for (size_t i = 0; i < mTree->mNodes.size(); ++i)
        if (mTree->mNodes[i].ability)
            BuildNode(mTree->mNodes[i], static_cast<int>(i));

    // The rows may still hold indices from an earlier build when mRebuild was not set, so they are
    // emptied in any case.
    for (std::vector<int>& row : mRows)
        row.clear();
    for (size_t i = 0; i < mNodes.size(); ++i)
        mRows[static_cast<size_t>(RowIndex(mNodes[i]->node->row, mRows.size()))].push_back(
            static_cast<int>(i));
    Layout(player);
}

// Spreads rows and nodes evenly, and stores for each node whether it can be bought and which level
// is learnt. Update picks the frame pictures from these stored values, so they show the state at
// the last layout.
void CAbilityTreeDisplayer::Layout(CPlayer* player)
{
    const float rows = static_cast<float>(mRows.size());
    // Makes the frame square in pixels, both figures being percentages: on a widget of 800 by 400,
    // a width of 10 percent is 80 pixels and needs a height of 20 percent.
    const float h = mSize.y > 0.0f ? kFrameWidth * mSize.x / mSize.y : kFrameWidth;
    for (size_t r = 0; r < mRows.size(); ++r)
    {
        const std::vector<int>& row = mRows[r];
        // Three rows lie at 25, 50 and 75 percent of the height.
        const float y = 100.0f / (rows + 1.0f) * static_cast<float>(r + 1);
        for (size_t c = 0; c < row.size(); ++c)
        {
            CAbilityNodeMirror& record = *mNodes[static_cast<size_t>(row[c])];
            // Two nodes in a row lie at 33.3 and 66.7 percent of the width.
            const float x = 100.0f / static_cast<float>(row.size() + 1) * static_cast<float>(c + 1);
            if (record.frame)
            {
                // x and y are the node's centre, so half the frame is taken off before the
                // percentages become fractions.
                record.frame->mRelPos =
                    sf::Vector2f((x - kFrameWidth / 2.0f) / 100.0f, (y - h / 2.0f) / 100.0f);
                record.frame->mRelSize = sf::Vector2f(kFrameWidth / 100.0f, h / 100.0f);
            }

            const std::pair<int, int> found = FindNode(record);
            record.canBuy = player && found.first >= 0 && found.second >= 0 &&
                            player->CheckAbilityPurchase(found.second, found.first) == apAvailable;
            const SAbilityRecord* learnt = RecordOf(player, record.node);
            const CAbility* ability = record.node->ability.Get();
            if (record.button)
            {
                // A learnt node keeps its normal icon even when no further level can be bought
                // now.
                if (!record.canBuy && !learnt)
                {
                    record.button->SetImages(ability->mUnavailableIcon, "", "");
                    record.button->mDraggable = false;
                }
                else
                {
                    record.button->SetImages(ability->mIcon, "", "");
                    // A record at level 0 is not enough for dragging, and neither is a passive
                    // ability.
                    record.button->mDraggable = learnt && learnt->level > 0 && IsUsable(ability);
                }
            }

            record.learntLevel = learnt ? learnt->level : 0;
            if (record.levelText && record.frame)
            {
                const sf::Vector2f frame = record.frame->mRelPos;
                record.levelText->mRelPos = sf::Vector2f(frame.x - 0.045f, frame.y + 0.01875f);
                record.levelText->mRelSize = sf::Vector2f(0.045f, 0.0375f);
                // Level 2 reads "[2]"; below level 1 the text is hidden, not emptied.
                if (record.learntLevel >= 1)
                {
                    SetText(record.levelText.Get(), L"[" + std::to_wstring(record.learntLevel) + L"]");
                    record.levelText->SetVisible(true, true);
                }
                else
                {
                    record.levelText->SetVisible(false, true);
                }
            }
        }
    }
}

// Draws a line from the centre of each required node to the centre of the node that needs it.
// Positions are worked out again on each visible update, so the lines follow a moved or resized
// widget.
void CAbilityTreeDisplayer::PlaceLines()
{
    for (const std::unique_ptr<CAbilityNodeMirror>& record : mNodes)
    {
        const sf::FloatRect own = FrameRect(*record);
        // The frame's centre is a fraction of the widget; scaling by mSize and adding mPos gives
        // screen pixels.
        const sf::Vector2f to(mPos.x + (own.left + own.width / 2.0f) * mSize.x,
                              mPos.y + (own.top + own.height / 2.0f) * mSize.y);
        for (size_t i = 0; i < record->lines.size(); ++i)
        {
            CHudSprite* line = record->lines[i].get();
            if (!line)
                continue;
            // A requirement's first value is a node index in the tree, hence the search by
            // nodeIndex.
            const CAbilityNodeMirror* required = FindRecordOfNode(record->node->requirements[i].first);
            if (!required)
            {
                // The required node is not on the grid: no line to draw.
                line->SetVisible(false);
                continue;
            }
            const sf::FloatRect other = FrameRect(*required);
            const sf::Vector2f from(mPos.x + (other.left + other.width / 2.0f) * mSize.x,
                                    mPos.y + (other.top + other.height / 2.0f) * mSize.y);
            // From (0, 0) to (30, 40) the length is 50 and the rotation about 53 degrees.
            const sf::Vector2f along = to - from;
            const float length = std::sqrt(along.x * along.x + along.y * along.y);
            line->SetVisible(true);
            const sf::Vector2u image =
                line->mSprite.getTexture() ? line->mSprite.getTexture()->getSize() : sf::Vector2u(0, 0);
            // The picture is stretched to the line's length and thickness; without a texture there
            // is no size to divide by.
            if (image.x > 0 && image.y > 0)
                line->mSprite.setScale(length / static_cast<float>(image.x),
                                       kLineThickness / static_cast<float>(image.y));
            // Signed, so a line runs up as well as down the screen.
            line->mSprite.setRotation(
                length > 0.0f ? std::atan2(along.y, along.x) * 180.0f / std::numbers::pi_v<float> : 0.0f);
            line->mSprite.setPosition(from);
        }
    }
}

// Hides the border first and shows it again for a hovered node, so it disappears once the mouse
// has left the nodes. The tooltip's info line then tells whether the node can be bought, or why
// not.
void CAbilityTreeDisplayer::ShowHover(CPlayer* player)
{
    if (mHoverBorder)
        mHoverBorder->SetVisible(false, true);
    const float h = mSize.y > 0.0f ? kFrameWidth * mSize.x / mSize.y : kFrameWidth;
    for (const std::unique_ptr<CAbilityNodeMirror>& record : mNodes)
    {
        if (!record->button || !record->button->mMouseOver)
            continue;
        const sf::FloatRect frame = FrameRect(*record);
        if (mHoverBorder)
        {
            // The border is twice as high as the frame and starts half a frame above it: for a
            // frame from 0.40 to 0.50 it runs from 0.35 to 0.55.
            mHoverBorder->mRelPos = sf::Vector2f(frame.left - 0.0375f, frame.top - h / 200.0f);
            mHoverBorder->mRelSize = sf::Vector2f(0.15f, 2.0f * h / 100.0f);
            mHoverBorder->SetImageIndex(0);
            mHoverBorder->SetVisible(true, true);
        }
        CTextArea* info = record->info.Get();
        // Red stands for the refusals; the case that allows buying turns it green.
        SetColour(info, sf::Color::Red);
        const std::pair<int, int> found = FindNode(*record);
        if (!player || found.first < 0 || found.second < 0)
            continue;
        // Asked anew and not read from canBuy, so the message follows changes since the last
        // layout.
        const EAbilityPurchase result = player->CheckAbilityPurchase(found.second, found.first);
        switch (result)
        {
        case apAvailable:
            SetText(info, LocaleText("CLICK_TO_BUY"));
            SetColour(info, sf::Color::Green);
            break;
        case apNoSkillPoints:
            SetText(info, LocaleText("NOT_ENOUGH_SP"));
            break;
        case apLevelTooLow:
            SetText(info, LocaleText("REQ_LEVEL") + std::to_wstring(record->node->requiredLevel));
            break;
        case apMaxLevel:
            SetText(info, LocaleText("MAX_LEVEL_REACHED"));
            break;
        case apRequirementsMissing:
            SetText(info,
                    LocaleText("TOO_LOW_PREQ_LEVEL") + player->DescribeAbility(found.first, found.second));
            break;
        case apNotBuyable:
            SetText(info, LocaleText("ABILITY_NOT_FOR_SALE"));
            break;
        }
    }
}

void CAbilityTreeDisplayer::Update(float /*dt*/)
{
    // The lines belong to the drawable manager and are not child widgets, so they have to be
    // hidden one by one here.
    if (!mVisible)
    {
        for (const std::unique_ptr<CAbilityNodeMirror>& record : mNodes)
            for (const std::unique_ptr<CHudSprite>& line : record->lines)
                if (line)
                    line->SetVisible(false);
        return;
    }

    CPlayer* player = FindPlayer();
    // The tree is looked up by name again, as the player or the player's trees may have changed
    // since the last update.
    mTree = nullptr;
    if (player)
    {
        const int index = player->FindAbilityTree(mTreeName);
        if (index >= 0 && static_cast<size_t>(index) < player->mAbilityTrees.size())
            mTree = player->mAbilityTrees[static_cast<size_t>(index)];
    }
    // The first build needs no flag, because an empty mNodes leads to Rebuild by itself.
    if (mTree && mTree != mBuiltTree && !mNodes.empty())
        mRebuild = true;
    if ((mNodes.empty() || mRebuild) && mTree)
        Rebuild(player);

    PlaceLines();
    ShowHover(player);
    for (const std::unique_ptr<CAbilityNodeMirror>& record : mNodes)
    {
        // Learnt comes before buyable: a node at level 1 that could be raised further shows the
        // bought frame.
        if (record->learntLevel >= 1)
            ShowFramePicture(record->frame.Get(), mBoughtFrameImage);
        else if (record->canBuy)
            ShowFramePicture(record->frame.Get(), mPotentialFrameImage);
        else
            ShowFramePicture(record->frame.Get(), mEmptyFrameImage);
    }
}

// Buys one level for one skill point. The player, the node and the purchase are checked again at
// the click, since the icon on show may date from an earlier state.
void CAbilityTreeDisplayer::OnNodeClicked(size_t recordIndex)
{
    if (recordIndex >= mNodes.size())
        return;
    CPlayer* player = FindPlayer();
    if (!player)
        return;
    const std::pair<int, int> found = FindNode(*mNodes[recordIndex]);
    if (found.first < 0 || found.second < 0)
        return;
    if (player->CheckAbilityPurchase(found.second, found.first) != apAvailable)
        return;
    player->mSkillPoints -= 1;
    player->LearnAbility(found.first, found.second);
    // The rebuild waits for the next update: doing it here would destroy the button whose click
    // handler is still running.
    mRebuild = true;
}
} // namespace GUI
