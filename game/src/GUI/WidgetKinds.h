#ifndef WIDGETKINDS_H
#define WIDGETKINDS_H

namespace GUI
{
// The kind of a widget, fixed when it is created. 9 and 12 are not used.
enum EWidgetKind
{
    WIDGET_ROOT = 0,
    WIDGET_WINDOW = 1,
    WIDGET_BUTTON = 2,
    WIDGET_PROGRESS_BAR = 3,
    WIDGET_TEXT_AREA = 4,
    WIDGET_CHECK_BOX = 5,
    WIDGET_SCROLL_BAR = 6,
    WIDGET_DROP_LIST = 7,
    WIDGET_IMAGE_BOX = 8,
    WIDGET_ABILITY_TREE = 10,
    WIDGET_SCROLL_PANEL = 11,
    WIDGET_KEY_READER = 13,
    WIDGET_ABILITY_SLOT = 14,
    WIDGET_ANIMATED_IMAGE = 15
};

// The mouse events a widget receives, and the index of its callback tables.
enum EGUIEventKind
{
    EVENT_LEFT_PRESSED = 0,
    EVENT_RIGHT_PRESSED = 1,
    EVENT_LEFT_RELEASED = 2,
    EVENT_RIGHT_RELEASED = 3,
    EVENT_MOUSE_MOVED = 4,
    EVENT_MOUSE_ENTERED = 5,
    EVENT_MOUSE_LEFT = 6,
    EVENT_CAPTURE_LOST = 7,
    EVENT_DROPPED = 8,
    EVENT_DOUBLE_CLICK = 9,
    EVENT_KIND_COUNT = 10
};
} // namespace GUI

#endif
