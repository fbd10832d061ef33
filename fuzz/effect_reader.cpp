#include "FuzzEngine.h"

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/XmlDocument.h"

#include <cmath>
#include <memory>
#include <sstream>

// The effect compiler on every effect element under a "root" (those the
// data files name "effect", "self-effect", "perm-effect", "effect-on-enter"
// and so on), or on an "effect" document's root itself.
// Whatever compiles must lie whole in the table; every value of it
// evaluates, with a caster and without, and a calc expression always to a
// finite number.

namespace
{
void Compile(const XmlDocument& document, xml_node* element)
{
    CEffectManager* effects = CEffectManager::GetSingleton();
    const std::unique_ptr<CEffectHandle> handle(effects->LoadEffect(document, element));
    if (!handle)
        return;
    const SEffectCell* first = effects->GetCell(handle->mFirstCell);
    if (!first || first->end < handle->mFirstCell || first->end >= effects->GetCellCount())
        __builtin_trap();
    const RefCntPtr<CExecutionContext> caster =
        CExecutionContext::CreateAtLevel(nullptr, nullptr, nullptr, 3);
    for (int row = handle->mFirstCell; row <= first->end; ++row)
    {
        const SEffectValue& value = effects->GetCell(row)->value;
        const float alone = value.Evaluate(RefCntPtr<CExecutionContext>());
        const float cast = value.Evaluate(caster);
        if (value.calc && (!std::isfinite(alone) || !std::isfinite(cast)))
            __builtin_trap();
    }
    std::ostringstream text;
    effects->Serialize(handle->mFirstCell, text, 1);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.xml", data, size);
    const XmlDocument document(path, "root");
    if (!document.GetRoot())
    {
        const XmlDocument single(path, "effect");
        if (single.GetRoot())
            Compile(single, single.GetRoot());
        return 0;
    }
    int elements = 0;
    for (xml_node* element = document.GetRoot()->first_node(); element && elements < 16;
         element = element->next_sibling())
        if (std::string(element->name(), element->name_size()).find("effect") != std::string::npos)
        {
            Compile(document, element);
            ++elements;
        }
    return 0;
}
