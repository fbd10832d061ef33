#include "GUI/CAbilityTreeDisplayer.h"

namespace GUI
{
CAbilityTreeDisplayer::CAbilityTreeDisplayer(CGUIObject* parent, const std::string& name, uint32_t z,
                                             int player, const std::string& treeName)
    : CGUIObject(name, WIDGET_ABILITY_TREE, parent, z), mPlayer(player), mTreeName(treeName)
{
}

CAbilityTreeDisplayer::~CAbilityTreeDisplayer() = default;
} // namespace GUI
