#include "commands/EffectCommands.h"

// The game logic's own commands fill this table as their services come.
const CommandEntry gEffectCommands[] = {
    {nullptr, nullptr, nullptr},
};
