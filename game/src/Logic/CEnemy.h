#ifndef CENEMY_H
#define CENEMY_H

#include "Logic/CActor.h"

class CActorAI;

// A monster, steered by its AI; its death may drop an item.
class CEnemy : public CActor
{
public:
    explicit CEnemy(const std::wstring& name);

    // Drops an item where it dies (not twice), then dies.
    void Kill() override;

    CActorAI* GetAI() const;
};

#endif
