#ifndef CNPC_H
#define CNPC_H

#include "Logic/CActor.h"

#include <string>
#include <vector>

class CActorAI;

// A non-player character: it stands under an AI that carries out no order,
// and holds the dialogue files of its conversations.
class CNPC : public CActor
{
public:
    explicit CNPC(const std::wstring& name);

    // Its AI first, then the actor, as a monster.
    void Update(float secondsElapsed) override;

    CActorAI* GetAI() const;

    std::vector<std::string> mDialogFiles;
};

#endif
