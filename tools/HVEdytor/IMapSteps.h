#ifndef IMAPSTEPS_H
#define IMAPSTEPS_H

#include <string>

// The steps on the current map that the frame and its dialogs take: writing
// its XML, trying a map file, making a map file current. The editor has no
// map model yet: the steps installed by default find no current map and load
// nothing, saying so. The map model brings the real steps; tests install
// steps of their own to drive the work around them.
class IMapSteps
{
public:
    virtual ~IMapSteps() = default;

    // The current map's XML as the map writer writes it; false without a
    // current map.
    virtual bool WriteCurrentMapXml(std::string& xml) = 0;
    // Loads the file as a map of its own that is dropped again, leaving the
    // current map alone: whether the file would load. False with the cause.
    virtual bool TestLoadMap(const std::string& file, std::string& error) = 0;
    // Reads the file afresh and makes it the current map. False with the
    // cause.
    virtual bool ReloadMap(const std::string& file, std::string& error) = 0;

    // The steps in use: the default ones unless others are installed.
    static IMapSteps& Get();
    // Installs steps (not owned); null goes back to the default ones.
    static void Install(IMapSteps* steps);
};

#endif
