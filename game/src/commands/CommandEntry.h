#ifndef COMMANDENTRY_H
#define COMMANDENTRY_H

#include <cstddef>
#include <string>
#include <vector>

// A console command: token 0 is the command name as it stood on the line. It
// reports on the console; the interpreter never learns whether it succeeded.
typedef void (*CommandHandler)(size_t argc, const std::vector<std::wstring>& argv);

// What a command acts on, for the states that run only some commands.
enum class ECommandReach
{
    // The camera, the console, options, sound, files, the game's progress, or
    // the map through its editing operations (which mark it changed).
    Other,
    // Makes, removes, moves or changes the world's objects: physicals and
    // what they carry (pictures, animations, categories, stats, AI schemes,
    // a boss's part, effects shown on them), and the pictures scripts put in
    // the world. Nothing of it reaches the map's file.
    WorldObjects,
};

// Whether a saved game's lines may run the command. A save is a script that
// anything may have written: it runs the commands that rebuild a game and
// nothing more.
enum class ECommandInSave
{
    // Refused in a save, with its line.
    Refused,
    // A line of it is what a save writes to rebuild the game it was made of.
    Restores,
};

// One row of a static command table; a table ends with a row of three nulls.
// The help key is "$MAN_" and the name in upper case with "_" for "-".
struct CommandEntry
{
    const wchar_t* name;
    const char* help;
    CommandHandler handler;
    ECommandReach reach = ECommandReach::Other;
    ECommandInSave inSave = ECommandInSave::Refused;
};

#endif
