#ifndef WIDGETREF_H
#define WIDGETREF_H

#include "Utils/Memory/CSafePtrable.h"

namespace GUI
{
class CGUIObject;

// A pointer to a widget that the widget does not own (a tooltip, a linked
// scroll bar, the source of a drag): it reads null once the widget is gone.
template <typename T>
class WidgetRef
{
public:
    WidgetRef() = default;
    WidgetRef(T* widget) { mNode = static_cast<CGUIObject*>(widget); }
    WidgetRef& operator=(T* widget)
    {
        mNode = static_cast<CGUIObject*>(widget);
        return *this;
    }

    T* Get() const { return static_cast<T*>(mNode.Get()); }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }

private:
    CSafePtrNode<CGUIObject> mNode;
};
} // namespace GUI

#endif
