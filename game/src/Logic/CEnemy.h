#ifndef CENEMY_H
#define CENEMY_H

#include "Logic/CActor.h"

class CActorAI;

// A monster, steered by its AI; its death may drop an item and enters it in
// the bestiary.
class CEnemy : public CActor
{
public:
    explicit CEnemy(const std::wstring& name);

    // Its AI first, then the actor.
    void Update(float secondsElapsed) override;
    // Drops an item where it dies, ends a boss fight it leads and enters the
    // bestiary, then dies; a monster dying or dead already is left alone.
    void Kill() override;

    CActorAI* GetAI() const;
};

#endif
