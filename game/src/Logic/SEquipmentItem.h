#ifndef SEQUIPMENTITEM_H
#define SEQUIPMENTITEM_H

#include <string>

// One quest item the players carry.
struct SEquipmentItem
{
    std::wstring id;
    std::wstring name;
};

#endif
