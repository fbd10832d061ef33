#ifndef ENGINEREST_H
#define ENGINEREST_H

// Whether a frame step of the engine could change what the canvas shows
// without any input: false while a game runs, an animation or the music
// plays, the console or an engine window is up, a cutscene or a command
// block is under way, the camera glides or follows, the designer's held key
// turns or scales the item, or full-screen effects or particles are on.
bool EngineAtRest();

#endif
