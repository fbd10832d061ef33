#ifndef EFFECTCOMMANDS_H
#define EFFECTCOMMANDS_H

#include "commands/CommandEntry.h"

// The effects table ("effects-init", "show-graphical-effect", "load-items",
// "clear-items", "add-to-pm", "msg"). It is not registered at start-up:
// "add-effect-commands" appends it, once.
extern const CommandEntry gEffectCommands[];

#endif
