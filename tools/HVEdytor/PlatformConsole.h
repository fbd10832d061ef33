#ifndef PLATFORMCONSOLE_H
#define PLATFORMCONSOLE_H

// The editor's console for the engine's diagnostics. On this platform the
// process's standard error stream already is that console (the terminal, or
// whatever the launcher attached), so opening keeps it and makes sure every
// line reaches it at once.
class PlatformConsole
{
public:
    static void Open();
    static void Close();
};

#endif
