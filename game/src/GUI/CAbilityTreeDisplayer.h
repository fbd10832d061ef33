#ifndef CABILITYTREEDISPLAYER_H
#define CABILITYTREEDISPLAYER_H

#include "GUI/CGUIObject.h"

#include <string>

namespace GUI
{
// Shows one ability tree of one player. So far it keeps which player and
// which tree, and the flag that asks it to rebuild (its key labels follow a
// new controls scheme that way).
class CAbilityTreeDisplayer : public CGUIObject
{
public:
    CAbilityTreeDisplayer(CGUIObject* parent, const std::string& name, uint32_t z, int player,
                          const std::string& treeName);
    ~CAbilityTreeDisplayer() override;

    int GetPlayer() const { return mPlayer; }
    const std::string& GetTreeName() const { return mTreeName; }

    bool mRebuild = false;

private:
    int mPlayer;
    std::string mTreeName;
};
} // namespace GUI

#endif
