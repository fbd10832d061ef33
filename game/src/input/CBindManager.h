#ifndef CBINDMANAGER_H
#define CBINDMANAGER_H

namespace System::Input
{
// Binds keys, mouse buttons and joystick buttons to named actions per player.
class CBindManager
{
public:
    // Releases every bind of both players' chosen bind managers.
    static void ReleaseAllBinds();
};
} // namespace System::Input

#endif
