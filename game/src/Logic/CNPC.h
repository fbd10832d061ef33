#ifndef CNPC_H
#define CNPC_H

#include "Logic/CActor.h"
#include "Logic/CDialogTree.h"

#include <string>
#include <vector>

class CActorAI;

// A non-player character: it stands under an AI that carries out no order,
// and holds the dialogue tree of its conversations.
class CNPC : public CActor
{
public:
    explicit CNPC(const std::wstring& name);

    // Its AI first, then the actor, as a monster.
    void Update(float secondsElapsed) override;

    CActorAI* GetAI() const;

    // Its dialogue files are its template's.
    CDialogTree mDialogTree;
};

#endif
