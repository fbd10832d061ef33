#ifndef CSTRAYPRESSFILTER_H
#define CSTRAYPRESSFILTER_H

#include <bitset>

class wxEvent;

// Presses the canvas gets from a prompt that has gone: a double click on a
// modal question's button closes the question with its first click, and its
// second press lands on whatever lay under the button, the canvas, where it
// placed an object. A press within the double-click time of the last press
// or key a prompt took does nothing on the canvas, and neither does its
// release.
class CStrayPressFilter
{
public:
    // Whether the canvas drops the event, which reaches neither the engine
    // nor the frame.
    bool Drops(const wxEvent& event);
    // The longest time (milliseconds) between a double click's presses.
    static int DoubleClickTime();

private:
    // The buttons whose press was dropped, until their release.
    std::bitset<8> mDropped;
};

#endif
