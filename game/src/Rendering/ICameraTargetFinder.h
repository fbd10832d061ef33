#ifndef ICAMERATARGETFINDER_H
#define ICAMERATARGETFINDER_H

#include <string>

class ICameraTarget;

// Finds the object a console command names for the camera to follow: the
// physical registry registers itself with CCamera::SetTargetFinder; it
// unregisters itself when destroyed.
class ICameraTargetFinder
{
public:
    virtual ~ICameraTargetFinder();
    // The object of that name, or null.
    virtual ICameraTarget* FindCameraTarget(const std::wstring& name) const = 0;
};

#endif
