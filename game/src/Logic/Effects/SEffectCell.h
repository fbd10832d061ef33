#ifndef SEFFECTCELL_H
#define SEFFECTCELL_H

#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/Abilities/CSummoner.h"
#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/Effects/SEffectValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// One row of the effect table. A type cell holds its type in `payload` and
// its last cell in `end`; a value tag's cell holds `value`; any other tag's
// cell holds an integer in `payload` (a mask, an enumeration, a count, a cell
// index) or an object it owns in `owned` (a name, console lines, an emitter,
// a summoner, a target chooser). Everything a cell does not hold is zero or
// empty, and each owned object belongs to exactly one cell.
struct SEffectCell
{
    typedef std::variant<std::monostate, std::string, std::vector<std::wstring>,
                         std::unique_ptr<CBulletEmitter>, std::unique_ptr<CSummoner>,
                         std::unique_ptr<CTargetChooser>>
        Owned;

    // The XML file the cell was compiled from, shared by the cells of one
    // compilation.
    std::shared_ptr<const std::string> file;
    int32_t payload = 0;
    int32_t end = 0;
    SEffectValue value;
    Owned owned;
};

#endif
