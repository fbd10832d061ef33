#ifndef COMMANDTRUST_H
#define COMMANDTRUST_H

#include <cstddef>
#include <string>
#include <vector>

// How far the interpreter trusts the caller of a line. Lines the user typed or
// chose (the console, the script keys, start-up, scripts under data/console,
// the menus' own lines) run at Full. Lines that arrive inside data files
// (effects of maps and templates, quest actions, boss lines) run at Data:
// only the commands listed for it (CCommandTrustPolicy), which act on the
// game world and never quit, write files or change the video mode, and the
// files they name stay inside the working tree. Save games and the bestiary
// file run at levels of their own: a save the commands whose rows say a save
// restores with them, the bestiary file those listed for it.
//
// The levels are ordered from the most to the least trusted.
enum class ECommandTrust
{
    Full,
    Data,
    SaveGame,
    Bestiary
};

// The less trusted of the two: a line recorded into a block keeps this of the
// block's level and its caller's, so no line gains trust by joining a block.
ECommandTrust LessTrusted(ECommandTrust a, ECommandTrust b);

// What a command may be given below Full trust, for the listed commands whose
// tokens name files or saved names. A table of rules ends with a row whose
// name is null.
struct CommandTrustRule
{
    enum EKind
    {
        // The token names a file inside the working tree.
        Path,
        // Every token from that one on names a file, as for Path.
        Paths,
        // The token names a script of data/console: a bare name, no folders.
        BareName,
        // The token names something a saved game writes back as one token
        // (a physical, a quest flag): refused when it holds a double quote,
        // a line feed or a carriage return, which would make every later
        // save of the game fail.
        Plain,
        // The token is anything but `word`: the one use of a listed command
        // that only the user may make.
        NotWord,
        // End of table.
        None
    };

    const wchar_t* name;
    EKind kind;
    // The token the rule looks at.
    size_t token;
    // For Path: the path the command opens for the token, when its handler
    // makes one of it (a bare map name opens "data/maps/<name>"); the handler
    // calls the same function, so the path checked is the path opened. Null
    // when the token itself is opened.
    std::string (*opens)(const std::wstring& token) = nullptr;
    // For NotWord: the word refused.
    const wchar_t* word = nullptr;
};

// The checks below look at the path a command really opens: the token
// narrowed as every command narrows it (WStringToUtf8), so no character of
// the token turns into a "." or "/" on the way.
//
// Whether `path` stays below the working directory: not empty, not
// absolute, no drive, no ".." step, no zero byte (the file system would stop
// reading the path there), and where it leads once symbolic links are
// followed is below the working directory too. The folders the program reads
// its data from, data/ and editor/, may be links to where they are installed:
// what lies below their targets counts as inside. No other link does.
bool IsContainedPath(const std::string& path);
// Whether `name` is a plain file name without any folder.
bool IsBareName(const std::string& name);
// Whether the text can stand as one token of a command line.
bool IsPlainToken(const std::wstring& text);

#endif
