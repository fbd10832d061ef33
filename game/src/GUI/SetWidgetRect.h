#ifndef SETWIDGETRECT_H
#define SETWIDGETRECT_H

namespace GUI
{
class CGUIObject;

// Fills one column of a widget's layout: column 0 takes percentages into the
// relative position and size, column 1 pixels into the absolute ones. With
// keepAspect the width is first scaled by the configured video height over
// width, so a square stays square.
void SetWidgetRect(CGUIObject* widget, int column, float x, float y, float w, float h, bool keepAspect);
} // namespace GUI

#endif
