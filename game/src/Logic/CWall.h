#ifndef CWALL_H
#define CWALL_H

#include "Logic/CPhysical.h"

// A plain blocking physical. In the editor it is drawn in front of the map
// sprites (layer 34), in play behind them (layer 70).
class CWall : public CPhysical
{
public:
    static constexpr int kEditorLayer = 34;
    static constexpr int kPlayLayer = 70;

    explicit CWall(const std::wstring& name);
};

#endif
