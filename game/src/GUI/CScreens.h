#ifndef CSCREENS_H
#define CSCREENS_H

#include <string>

namespace GUI
{
// A set of screens known by name: one is shown by its name, and the set can
// go back from the screen shown.
class CScreens
{
public:
    virtual ~CScreens() = default;
    virtual void Show(const std::wstring& name) = 0;
    virtual void Back() = 0;
};
} // namespace GUI

#endif
