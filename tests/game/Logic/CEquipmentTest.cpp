/*
 * Runs short scripts of adding and removing items on the one shared equipment list and compares
 * what is left, order and duplicates included. Each case empties the list first, then plays its
 * steps.
 */
#include "Logic/CEquipment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SStep
{
    // "+" adds the id (with the name), "-" removes it.
    char op;
    const wchar_t* id;
    const wchar_t* name;
};

struct SCase
{
    const char* title;
    std::vector<SStep> steps;
    // Whether the first step's id is held at the end.
    bool held;
    std::vector<std::wstring> ids;
};

// Keeps the list's order and repeats, so comparing the result checks both.
std::vector<std::wstring> Ids(const CEquipment& equipment)
{
    std::vector<std::wstring> ids;
    for (const SEquipmentItem& item : equipment.GetItems())
        ids.push_back(item.id);
    return ids;
}
} // namespace

TEST(CEquipmentTest, ItemsAreAddedInOrderAndRemovedOneAtATime)
{
    const SCase cases[] = {
        {"added twice, removed once",
         {{'+', L"key", L"Key"}, {'+', L"key", L"Key"}, {'-', L"key", L""}},
         true,
         {L"key"}},
        {"added once, removed once", {{'+', L"key", L"Key"}, {'-', L"key", L""}}, false, {}},
        {"removing a missing id", {{'+', L"key", L"Key"}, {'-', L"ring", L""}}, true, {L"key"}},
        {"removing from nothing", {{'-', L"key", L""}}, false, {}},
        {"only the first of an id goes",
         {{'+', L"key", L"Old key"}, {'+', L"map", L"Map"}, {'+', L"key", L"New key"}, {'-', L"key", L""}},
         true,
         {L"map", L"key"}},
        // Ids compare exactly.
        {"another case is another id",
         {{'+', L"key", L"Key"}, {'-', L"Key", L""}, {'-', L"key ", L""}},
         true,
         {L"key"}},
    };
    for (const SCase& c : cases)
    {
        // The list lives as long as the program; empty it between cases.
        CEquipment* equipment = CEquipment::GetSingleton();
        // Removing the front item's id takes the first match, which is the front item itself, so
        // each pass shortens the list by one and the loop ends.
        while (!equipment->GetItems().empty())
            equipment->RemoveItem(equipment->GetItems().front().id);

        for (const SStep& step : c.steps)
            if (step.op == '+')
                equipment->AddItem(step.id, step.name);
            else
                equipment->RemoveItem(step.id);
        // Reads the first step, so a case needs at least one.
        EXPECT_EQ(equipment->HasItem(c.steps.front().id), c.held) << c.title;
        EXPECT_EQ(Ids(*equipment), c.ids) << c.title;
    }
    // This looks at what the last case left behind, one item named "Key". A case added after it
    // must leave such an item last too.
    EXPECT_EQ(CEquipment::GetSingleton()->GetItems().back().name, L"Key");
}
