/*
 * Compiles effect XML into one flat table of cells and answers questions about the result.
 * LoadEffect drives the work: CompileElement recursively writes a type cell and then its parameter
 * cells at distances fixed by the schema, ComputeEnds notes where each effect stops, and deferred
 * objects load last. Tag changes and waiting objects are recorded along the way so that Rollback
 * can restore the state before a failed load. A load that succeeds without diagnostics is
 * remembered and later reuses its cells. Appending may move the table, so code that spans an
 * append must hold row numbers, not references.
 */
#include "Logic/Effects/CEffectManager.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectWorld.h"
#include "Logic/Effects/IDefferedLoadable.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/Stats/EDamageType.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"

#include <algorithm>
#include <cwctype>

namespace
{
// GetSource and GetType return references, so their empty answers need objects that outlive the
// call.
const std::string kNoText;
const std::wstring kNoType;

// Maps tag 0 to -1 and tag 3 to -4, so even tag 0 is negative and cannot be mistaken for a type
// number in the schema.
constexpr int SchemaTag(EEffectTag tag)
{
    return -static_cast<int>(tag) - 1;
}

// Which tags each type takes, in slot order: a number of 0 or more starts
// the entry of that type, each negative number that follows names a tag by
// its one's complement. "AIState" and "healthcast" take nothing; "list",
// "console" and "sound" are laid out by their own rules.
// clang-format off
const int kSchema[] = {
    etNoEffect,
    etTimed, SchemaTag(tagTime), SchemaTag(tagEffect),
    etRecastable, SchemaTag(tagRecast), SchemaTag(tagTime), SchemaTag(tagEffect),
    etArea, SchemaTag(tagArea), SchemaTag(tagFilter), SchemaTag(tagEffect),
    etChance, SchemaTag(tagChance), SchemaTag(tagEffect),
    etGraphicalEffect, SchemaTag(tagTime), SchemaTag(tagName),
    etList, SchemaTag(tagEffect),
    etDelayed, SchemaTag(tagTime), SchemaTag(tagEffect),
    etRetarget, SchemaTag(tagTargetChooser), SchemaTag(tagEffect),
    etNonCumulative, SchemaTag(tagEffect),
    etCheckLevel, SchemaTag(tagAmount), SchemaTag(tagEffect),
    etRay, SchemaTag(tagArea), SchemaTag(tagFilter), SchemaTag(tagOffsetX), SchemaTag(tagOffsetY), SchemaTag(tagEffect),
    etDamage, SchemaTag(tagAmount), SchemaTag(tagDamageType),
    etHeal, SchemaTag(tagAmount), SchemaTag(tagShowAmount),
    etRestoreMana, SchemaTag(tagAmount),
    etDrainMana, SchemaTag(tagAmount),
    etModify, SchemaTag(tagAspect), SchemaTag(tagAmount),
    etConsole, SchemaTag(tagText),
    etBullet, SchemaTag(tagEmitter),
    etStun,
    etKnockback, SchemaTag(tagAmount),
    etLinkedGraphicalEffect, SchemaTag(tagOffsetX), SchemaTag(tagOffsetY), SchemaTag(tagTime), SchemaTag(tagName),
    etJump, SchemaTag(tagName),
    etSummon, SchemaTag(tagSummoner),
    etInject, SchemaTag(tagTree), SchemaTag(tagCode), SchemaTag(tagName),
    etSound, SchemaTag(tagName),
    etTransferLife, SchemaTag(tagAmount),
    etTransferMana, SchemaTag(tagAmount),
    etAnnihilate,
    etIncreaseNextAbilityLevel, SchemaTag(tagAmount),
    etHealTarget, SchemaTag(tagAmount)};
// clang-format on
static_assert(sizeof(kSchema) / sizeof(kSchema[0]) == 81, "the schema lists 81 numbers");

// Console text comes from files saved on any system: a line keeps no CR.
std::vector<std::wstring> SplitConsoleLines(const std::wstring& text)
{
    std::vector<std::wstring> lines = SplitLines(text);
    // The empty check must come first, because back() on an empty string is undefined.
    for (std::wstring& line : lines)
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
    return lines;
}

// An empty line counts as blank too, since all_of is true for an empty range; Serialize relies on
// this when it trims the ends.
bool IsBlankConsoleLine(const std::wstring& line)
{
    return std::all_of(line.begin(), line.end(), [](wchar_t c) { return std::iswspace(c) != 0; });
}

} // namespace

CEffectManager::CEffectManager()
{
    Diagnostics::Line("CEffectManager::CEffectManager()");
    mGameWorld = std::make_unique<CEffectWorld>();
    // The manager's own game world serves until SetWorld replaces it, and SetWorld(nullptr)
    // returns to it, so mGameWorld has to stay alive throughout.
    mWorld = mGameWorld.get();
    // This only spares early reallocations; the table can grow past 2000 cells, and references
    // into it are then invalid.
    mCells.reserve(2000);
    BuildSchemaTable();
}

CEffectManager::~CEffectManager()
{
    Diagnostics::Line("CEffectManager::~CEffectManager()");
}

// Expands the flat schema into lookups in both directions: type and tag to slot, and type and slot
// to tag. Slots count from 1 because distance 0 is the type cell itself. For etTimed, tagTime gets
// slot 1 and tagEffect slot 2, so an effect at row 10 has its time at row 11 and its sub-effect
// from row 12.
void CEffectManager::BuildSchemaTable()
{
    // -1 marks a tag that the type does not take. Left at 0, GetTagCell would answer with the type
    // cell itself.
    for (auto& slots : mSlots)
        slots.fill(-1);
    for (auto& tags : mTagList)
        tags.fill(0);
    mTagCount.fill(0);
    // The schema must begin with a type number; a tag met before one would use -1 as an array
    // index.
    int type = -1;
    for (int entry : kSchema)
    {
        if (entry >= 0)
        {
            type = entry;
            continue;
        }
        const int tag = -entry - 1;
        // A type may take at most maxTagsPerType tags, or the write to mTagList leaves its array;
        // etRay already uses all five.
        const int slot = ++mTagCount[static_cast<size_t>(type)];
        mSlots[static_cast<size_t>(type)][static_cast<size_t>(tag)] = slot;
        mTagList[static_cast<size_t>(type)][static_cast<size_t>(slot - 1)] = entry;
    }
}

int CEffectManager::GetSlot(int type, int tag) const
{
    if (type < 0 || type >= EffectTypes::effectTypeCount || tag < 0 || tag >= EffectTags::effectTagCount)
        return -1;
    return mSlots[static_cast<size_t>(type)][static_cast<size_t>(tag)];
}

int CEffectManager::GetTagCount(int type) const
{
    if (type < 0 || type >= EffectTypes::effectTypeCount)
        return 0;
    return mTagCount[static_cast<size_t>(type)];
}

int CEffectManager::FindTag(const std::string& tag) const
{
    auto it = mTags.find(tag);
    return it == mTags.end() ? -1 : it->second;
}

const SEffectCell* CEffectManager::GetCell(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= mCells.size())
        return nullptr;
    // The pointer is good only until the next append, which may reallocate the table.
    return &mCells[static_cast<size_t>(row)];
}

// The row must be that of a type cell. The payload is read as a type number without further proof,
// so a list's count cell holding 2 would be taken for an effect of type 2.
const SEffectCell* CEffectManager::GetTagCell(int row, int tag) const
{
    const SEffectCell* cell = GetCell(row);
    if (!cell)
        return nullptr;
    const int slot = GetSlot(cell->payload, tag);
    return slot < 0 ? nullptr : GetCell(row + slot);
}

int CEffectManager::ParseEffectType(const std::wstring& name, const std::string& file) const
{
    for (int type = 0; type < EffectTypes::effectTypeCount; ++type)
        if (name == EffectTypes::effectTypeNames[type])
            return type;
    // An empty name passes silently here because CompileElement gives its own warning for a
    // missing type.
    if (!name.empty())
    {
        const std::string narrow = WStringToUtf8(name);
        if (file.empty())
            Diagnostics::Printf("WARNING: unknown effect type: %s\n", narrow.c_str());
        else
            Diagnostics::Printf("WARNING: unknown effect type: %s, in file: %s\n", narrow.c_str(),
                                file.c_str());
    }
    return etNoEffect;
}

// "value" wins over "calc" when both are present. The default applies silently when the element is
// absent, and with a warning when the element has neither attribute; once "value" exists, the
// fallback handed to GetFloat is 0, not the default.
SEffectValue CEffectManager::ParseValue(xml_node* element, const XmlDocument& document, float defaultValue)
{
    SEffectValue value;
    value.base = defaultValue;
    if (!element)
        return value;
    if (element->first_attribute("value"))
    {
        value.base = document.GetFloat("value", element, 0.0f);
        value.modifiers = ParseAspectModifiers(StringToWString(document.GetString("modifiers", element)));
        value.linearGain = document.GetFloat("linear-gain", element, 0.0f);
        value.squareGain = document.GetFloat("square-gain", element, 0.0f);
    }
    else if (element->first_attribute("calc"))
    {
        value.base = 0.0f;
        value.calc = std::make_unique<CExprParser>();
        value.calc->Compile(document.GetString("calc", element), document.GetFileName());
    }
    else
        Diagnostics::Printf("WARNING: <%s> has neither \"value\" nor \"calc\", in file: %s; it reads %g\n",
                            element->name(), document.GetFileName().c_str(),
                            static_cast<double>(defaultValue));
    return value;
}

// The returned reference lasts only until the next Append. All cells of one compile share a single
// file name string through the shared pointer.
SEffectCell& CEffectManager::Append(const std::shared_ptr<const std::string>& file, int32_t payload)
{
    SEffectCell& cell = mCells.emplace_back();
    cell.file = file;
    cell.payload = payload;
    return cell;
}

// Keeps two records: mTagChanges holds the former row for undoing a failure, and mTagsSet holds
// the new one for naming the tags again when the compiled effect is reused. The former row must be
// read before it is overwritten. A tag set twice names the later effect.
void CEffectManager::SetTag(const std::string& tag, int row)
{
    auto it = mTags.find(tag);
    mTagChanges.emplace_back(tag, it == mTags.end() ? std::nullopt : std::optional<int>(it->second));
    mTags[tag] = row;
    mTagsSet.emplace_back(tag, row);
}

// Only appends cells and queues deferred objects. Computing ends, loading those objects and
// rolling back after a failure are LoadEffect's part.
bool CEffectManager::Compile(const XmlDocument& document, xml_node* element)
{
    return CompileElement(document, element, std::make_shared<const std::string>(document.GetFileName()));
}

// Writes the type cell first, then one cell per slot in schema order, with a sub-effect's cells in
// line. A timed effect around a damage effect, starting at row 10, gives: 10 timed, 11 time, 12
// damage, 13 amount, 14 damage type. On false, cells already appended stay until the caller takes
// them back.
bool CEffectManager::CompileElement(const XmlDocument& document, xml_node* element,
                                    const std::shared_ptr<const std::string>& file)
{
    const std::wstring typeName = StringToWString(document.GetString("type", element));
    if (typeName.empty())
        Diagnostics::Printf("WARNING: effect <%s> without a type, in file: %s; it does nothing\n",
                            element->name(), file->c_str());
    const int type = ParseEffectType(typeName, *file);
    const int row = static_cast<int>(mCells.size());
    Append(file, type);

    const std::string tag = document.GetString("tag", element);
    // Registered before anything nested compiles, so that a jump inside this effect can name the
    // effect itself.
    if (!tag.empty())
        SetTag(tag, row);

    switch (type)
    {
    case etList:
    {
        // A list holds its member count at row + 1 and its members back to back from row + 2. The
        // count cell is kept as an index because compiling a member may move the table.
        const size_t count = mCells.size();
        Append(file, 0);
        bool compiled = true;
        for (xml_node* member = element->first_node("effect"); member;
             member = member->next_sibling("effect"))
        {
            // After a failed member the rest are still counted but no longer compiled; the count
            // is reset to 0 below.
            ++mCells[count].payload;
            if (compiled)
                compiled = CompileElement(document, member, file);
        }
        if (!compiled)
        {
            Diagnostics::Printf("WARNING: Failed to parse sub-effects for list effect in %s\n",
                                file->c_str());
            mCells[count].payload = 0;
            return false;
        }
        return true;
    }
    case etConsole:
    {
        xml_node* text = document.GetChild("text", element);
        std::vector<std::wstring> lines =
            SplitConsoleLines(DecodeToWide(text ? document.GetString("", text) : std::string()));
        // The line count goes to row + 1 and the lines themselves to row + 2, where Serialize
        // looks for them.
        Append(file, static_cast<int32_t>(lines.size()));
        Append(file, 0).owned = std::move(lines);
        return true;
    }
    case etSound:
    {
        // The number of names sits at row + 1, followed by one cell per name; ComputeEnds derives
        // the effect's end from that number.
        const size_t count = mCells.size();
        Append(file, 0);
        for (xml_node* name = element->first_node("name"); name; name = name->next_sibling("name"))
        {
            ++mCells[count].payload;
            Append(file, 0).owned = document.GetString("value", name);
        }
        return true;
    }
    default:
        break;
    }

    for (int slot = 0; slot < mTagCount[static_cast<size_t>(type)]; ++slot)
    {
        // Reverses SchemaTag: an entry of -4 gives tag 3.
        const int tag = -mTagList[static_cast<size_t>(type)][static_cast<size_t>(slot)] - 1;
        if (tag != tagEffect)
        {
            CompileTag(document, element, type, tag, file);
            continue;
        }
        // The sub-effect is always the last slot: its own cells take the
        // slot's place.
        if (xml_node* subEffect = document.GetChild("effect", element))
            return CompileElement(document, subEffect, file);
        Diagnostics::Printf("WARNING: Failed to find sub-effect for %s, in %s\n",
                            WStringToUtf8(typeName).c_str(), file->c_str());
        // Fills the sub-effect's slot with payload 0, the number of etNoEffect, before the failure
        // is reported.
        Append(file, 0);
        return false;
    }
    return true;
}

// Appends the tag's cell even when its child element is absent, with a zero, false or empty
// content. Leaving the cell out would shift every later slot of the effect and break the row +
// slot lookup.
void CEffectManager::CompileTag(const XmlDocument& document, xml_node* element, int type, int tag,
                                const std::shared_ptr<const std::string>& file)
{
    xml_node* child = document.GetChild(EffectTags::effectTagNames[tag], element);
    if (EffectTags::IsValueTag(tag))
    {
        SEffectCell& cell = Append(file, 0);
        // Holding the reference across this call is fine because ParseValue is static and appends
        // no cells.
        cell.value = ParseValue(child, document, 0.0f);
        return;
    }
    SEffectCell& cell = Append(file, 0);
    switch (tag)
    {
    case tagFilter:
        cell.payload =
            child ? static_cast<int32_t>(ParsePhysicalFilter(document.GetString("value", child))) : 0;
        break;
    case tagAspect:
        cell.payload = child ? document.GetAspect("value", child) : 0;
        break;
    case tagDamageType:
        cell.payload = child ? ParseDamageType(StringToWString(document.GetString("value", child))) : 0;
        break;
    case tagShowAmount:
        // The element's presence alone switches this on; its value is not read.
        cell.payload = child ? 1 : 0;
        break;
    case tagName:
        // A jump's name is a tag and is resolved to a row now, so the tag must already be set by
        // an enclosing or earlier effect. Other types keep the name as text.
        if (type == etJump)
        {
            const std::string name = child ? document.GetString("value", child) : std::string();
            const int target = FindTag(name);
            if (target < 0)
                Diagnostics::Printf("WARNING: can't find tag \"%s\"in %s\n", name.c_str(), file->c_str());
            // An unresolved jump names no cell, never an arbitrary one.
            cell.payload = target;
            break;
        }
        cell.owned = child ? document.GetString("value", child) : std::string();
        break;
    case tagTree:
    case tagCode:
        cell.owned = child ? document.GetString("value", child) : std::string();
        break;
    case tagEmitter:
    {
        auto emitter = std::make_unique<CBulletEmitter>();
        // The raw pointer stays valid when the table moves, since the emitter lives on the heap
        // and only its owning pointer moves. The two lists are parallel, so each push here needs
        // its partner; the element is null when the tag is absent.
        mDeferred.push_back(emitter.get());
        mDeferredElements.push_back(child);
        cell.owned = std::move(emitter);
        break;
    }
    case tagSummoner:
    {
        auto summoner = std::make_unique<CSummoner>();
        mDeferred.push_back(summoner.get());
        mDeferredElements.push_back(child);
        cell.owned = std::move(summoner);
        break;
    }
    case tagTargetChooser:
    {
        const size_t index = mCells.size() - 1;
        auto chooser = std::make_unique<CTargetChooser>();
        chooser->Load(document, child);
        // Loading may have appended cells and moved the table: the cell is
        // found again by its index.
        mCells[index].owned = std::move(chooser);
        break;
    }
    default:
        break;
    }
}

// The end is the row of the effect's last cell, inclusive, and nested effects are filled in on the
// way. For a list at row 10 with two stuns, row 11 holds the count and the stuns sit at 12 and 13:
// each stun ends on its own row, and the list ends at 13.
int CEffectManager::ComputeEnds(int row)
{
    const SEffectCell* cell = GetCell(row);
    if (!cell)
        return row;
    const int type = cell->payload;
    int end = row;
    switch (type)
    {
    case etList:
    {
        const int count = mCells[static_cast<size_t>(row) + 1].payload;
        int position = row + 2;
        // Members have no stored offsets, so the next one is found only as the cell after the
        // previous one's end.
        for (int i = 0; i < count; ++i)
            position = ComputeEnds(position) + 1;
        // An empty list leaves position at row + 2 and so ends on its count cell.
        end = position - 1;
        break;
    }
    case etConsole:
        end = row + 2;
        break;
    case etSound:
        end = row + 1 + mCells[static_cast<size_t>(row) + 1].payload;
        break;
    default:
    {
        const int slot = GetSlot(type, tagEffect);
        // A sub-effect occupies the last slot, so its end is the outer effect's end as well.
        // Without one, each tag is a single cell: damage with two tags ends at row + 2, and a type
        // without tags ends on its own row.
        end = slot > 0 ? ComputeEnds(row + slot) : row + GetTagCount(type);
        break;
    }
    }
    mCells[static_cast<size_t>(row)].end = end;
    return end;
}

// The arguments are the sizes noted before the compile, and everything beyond them goes.
void CEffectManager::Rollback(size_t cells, size_t tagChanges, size_t deferred)
{
    // Undone newest first, so a tag set twice gets its oldest row back: from 5 to 20 to 24, it
    // returns to 20 and then to 5.
    while (mTagChanges.size() > tagChanges)
    {
        auto& change = mTagChanges.back();
        if (change.second)
            mTags[change.first] = *change.second;
        else
            mTags.erase(change.first);
        mTagChanges.pop_back();
    }
    // The waiting objects belong to the cells that go: forget them first.
    mDeferred.resize(std::min(mDeferred.size(), deferred));
    mDeferredElements.resize(std::min(mDeferredElements.size(), deferred));
    mCells.erase(mCells.begin() + static_cast<std::ptrdiff_t>(cells), mCells.end());
}

// Looks for an earlier compile of the same element first; otherwise it compiles, rolls back on
// failure, computes ends, loads deferred objects and finally remembers the result. Each success
// returns a new handle, even when the cells are shared.
CEffectHandle* CEffectManager::LoadEffect(const XmlDocument& document, xml_node* element)
{
    if (!element)
    {
        Diagnostics::Line("WARNING: Effect parsing aborted");
        return nullptr;
    }
    // The same element of the same file compiles to the same cells: a map
    // opened again and again shares the cells of its first load, and only
    // names its tags again as a new compile would.
    std::string key = document.GetFileName() + '\n' + document.GetSourceText(element);
    if (const auto compiled = mCompiled.find(key); compiled != mCompiled.end())
    {
        for (const auto& [tag, row] : compiled->second.tags)
            mTags[tag] = row;
        return new CEffectHandle(compiled->second.firstCell);
    }
    // These marks are taken before compiling and need not be zero, because a deferred object's
    // Load may bring this method back in while an outer load is still running.
    const unsigned long long written = Diagnostics::WrittenCount();
    const size_t tagsSet = mTagsSet.size();
    const size_t firstCell = mCells.size();
    const size_t tagChanges = mTagChanges.size();
    const size_t deferred = mDeferred.size();
    if (!Compile(document, element))
    {
        Diagnostics::Line("WARNING: Effect parsing aborted");
        Rollback(firstCell, tagChanges, deferred);
        // Rollback leaves mTagsSet alone, so the failed effect's entries are dropped here.
        mTagsSet.resize(tagsSet);
        return nullptr;
    }
    // Tags of a compiled effect stay; only a failure takes them back.
    mTagChanges.resize(tagChanges);
    const int first = static_cast<int>(firstCell);
    ComputeEnds(first);
    // Only the outermost effect's first cell gets a source text; GetSource is empty for the rows
    // of nested effects.
    mSources[first] = document.GetSourceText(element);

    // Objects that load effects of their own do so only now, so that every
    // effect's cells stay contiguous; what they defer loads in turn.
    while (!mDeferred.empty())
    {
        std::vector<IDefferedLoadable*> objects;
        std::vector<xml_node*> elements;
        // The lists are emptied into locals because a Load may queue more objects, and growing the
        // vector being walked would invalidate it. The outer loop picks up whatever was added.
        objects.swap(mDeferred);
        elements.swap(mDeferredElements);
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->Load(document, elements[i]);
    }
    // An effect whose compile had something to say is compiled anew each
    // time, so that it says it each time.
    if (Diagnostics::WrittenCount() == written)
        mCompiled.emplace(
            std::move(key),
            SCompiled{first, std::vector<std::pair<std::string, int>>(
                                 mTagsSet.begin() + static_cast<std::ptrdiff_t>(tagsSet), mTagsSet.end())});
    return new CEffectHandle(first);
}

void CEffectManager::Serialize(int cell, std::ostream& out, int depth) const
{
    // A negative depth counts as 0, as converting it to the unsigned size would ask for an
    // enormous string. Depth 2 gives three tabs.
    const std::string prefix(static_cast<size_t>(depth < 0 ? 0 : depth) + 1, '\t');
    const SEffectCell* type = GetCell(cell);
    const SEffectCell* linesCell = type && type->payload == etConsole ? GetCell(cell + 2) : nullptr;
    const auto* lines = linesCell ? std::get_if<std::vector<std::wstring>>(&linesCell->owned) : nullptr;
    if (!lines)
    {
        out << prefix << "<!-- CCondition::Serialize is not fully implemented! -->\n";
        return;
    }
    // Text written on its own lines between the element's tags starts and
    // ends with a blank line; a command written on the tags' line is kept.
    size_t first = 0;
    size_t last = lines->size();
    // At most one blank line goes from each end. The lines "", "say a", "" leave only "say a"; a
    // lone blank line is dropped here, and the first < last test then keeps the next check from
    // reading past it.
    if (first < last && IsBlankConsoleLine((*lines)[first]))
        ++first;
    if (first < last && IsBlankConsoleLine((*lines)[last - 1]))
        --last;
    out << "[\n";
    for (size_t i = first; i < last; ++i)
        out << prefix << WStringToUtf8((*lines)[i]) << "\n";
    // No line break follows the bracket, so whatever the caller writes next continues on the same
    // line.
    out << prefix << "]";
}

const std::string& CEffectManager::GetSource(int cell) const
{
    auto it = mSources.find(cell);
    return it == mSources.end() ? kNoText : it->second;
}

const std::wstring& CEffectManager::GetType(int cell) const
{
    // Built once, on the first call, so the returned references stay valid after later calls.
    static const std::vector<std::wstring> names(EffectTypes::effectTypeNames,
                                                 EffectTypes::effectTypeNames + EffectTypes::effectTypeCount);
    const SEffectCell* type = GetCell(cell);
    if (!type || type->payload < 0 || type->payload >= EffectTypes::effectTypeCount)
        return kNoType;
    return names[static_cast<size_t>(type->payload)];
}
