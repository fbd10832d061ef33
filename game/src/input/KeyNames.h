#ifndef KEYNAMES_H
#define KEYNAMES_H

// The name shown for a key code in every text that shows a key. The table ends
// with the code -1 and an empty name; codes without a row have no name.
struct KeyName
{
    int code;
    const char* name;
};

extern const KeyName KEY_NAMES[];

#endif
