#ifndef CEFFECTMANAGER_H
#define CEFFECTMANAGER_H

#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Effects/EEffectTag.h"
#include "Logic/Effects/EEffectType.h"
#include "Logic/Effects/IEffectWorld.h"
#include "Logic/Effects/SEffectCell.h"
#include "Utils/CSingleton.h"
#include "Utils/Memory/RefCntPtr.h"
#include "Utils/XmlDocument.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CAppliedEffect;
class CEffectHandle;
class CEffectSource;
class CExecutionContext;
class CFocusObject;
class CPhysical;
class IDefferedLoadable;

// Owner of every compiled effect. Effect XML of any file is compiled into one
// append-only table of cells; an effect is known by the index of its type
// cell, and its parameters sit at fixed distances from it, given by the
// schema of its type. Callers hold effects through handles; the cells stay
// with the manager for its whole life.
class CEffectManager : public CSingleton<CEffectManager>
{
    friend class CSingleton<CEffectManager>;

public:
    static constexpr int maxTagsPerType = 5;

    // Compiles an effect element into a new handle owned by the caller; null
    // (with "WARNING: Effect parsing aborted") when there is no element or
    // the effect lacks a sub-effect. A failed effect leaves nothing behind:
    // no cells, no tags, no objects waiting to load.
    CEffectHandle* LoadEffect(const XmlDocument& document, xml_node* element);
    // Appends the cells of one effect; false when a sub-effect is missing.
    bool Compile(const XmlDocument& document, xml_node* element);
    // Fills `end` of the effect at the row and of every effect nested in it;
    // returns the effect's end.
    int ComputeEnds(int row);
    // The cell of the tag of the effect at the row; null when the row is no
    // cell or its type does not take the tag.
    const SEffectCell* GetTagCell(int row, int tag) const;

    // The number of a type name (compared exactly); 0 for an unknown name,
    // with a warning naming the file unless the name is empty.
    int ParseEffectType(const std::wstring& name, const std::string& file) const;
    // A value element (which may be null): "value" with its gains and
    // modifiers, else "calc", else the default.
    static SEffectValue ParseValue(xml_node* element, const XmlDocument& document, float defaultValue);

    // A console effect's lines between "[" and "]", each at depth + 1 tabs;
    // any other type leaves a comment that it cannot be written.
    void Serialize(int cell, std::ostream& out, int depth) const;
    // The effect's element exactly as it stood in its file, so that a writer
    // can give back what it read.
    const std::string& GetSource(int cell) const;
    // The type name of the effect at the row; empty for no effect.
    const std::wstring& GetType(int cell) const;

    // Runs the effect at the cell on the target once: `ExecuteOnActor` with
    // time NaN. The source, the context and the focus may each be null.
    void Execute(CPhysical* target, int cell, const RefCntPtr<CEffectSource>& source,
                 const RefCntPtr<CExecutionContext>& context, const RefCntPtr<CFocusObject>& focus);
    // Runs the effect at the cell on the target. The time is NaN for once,
    // now; +infinity for as long as it is not removed; else that many
    // seconds. What lasts lives in the target's applied-effect container;
    // a target without one takes what lasts once.
    void ExecuteOnActor(CPhysical* target, int cell, float time, const RefCntPtr<CEffectSource>& source,
                        const RefCntPtr<CExecutionContext>& context, const RefCntPtr<CFocusObject>& focus);
    // Runs the effect at the cell at a map point (tiles).
    void ExecuteAtPoint(const sf::Vector2f& point, int cell, const RefCntPtr<CEffectSource>& source,
                        const RefCntPtr<CExecutionContext>& context, const RefCntPtr<CFocusObject>& focus);
    // The applied effect acts once on the target; amounts over time are
    // multiplied by the factor.
    void Reapply(CPhysical* target, const RefCntPtr<CAppliedEffect>& effect, float factor);
    // Undoes what an applied effect that has left its owner's container did
    // while it lasted.
    void EndAppliedEffect(CPhysical* owner, const RefCntPtr<CAppliedEffect>& effect);

    // Sets the physical's current value of the aspect: its base value times
    // the amounts of the "modify" effects of that aspect in its container,
    // so that modifiers survive changes of the base value. Nothing for a
    // physical without stats.
    void RecomputeAspect(CPhysical* physical, int aspect);

    // How long a type's applied effects wait between re-applications: 0 for
    // every step, +infinity for once at the start, else 1 second.
    static float GetPeriod(int type);

    // What the interpreter asks of the rest of the game; null restores the
    // game itself.
    void SetWorld(IEffectWorld* world) { mWorld = world ? world : mGameWorld.get(); }
    IEffectWorld* GetWorld() const { return mWorld; }

    // How deep "jump" and "inject" may nest within one execution.
    static constexpr int kMaxNesting = 32;

    const SEffectCell* GetCell(int row) const;
    int GetCellCount() const { return static_cast<int>(mCells.size()); }
    // The slot (1, 2, ...) of the tag in the type; -1 when the type does not
    // take it.
    int GetSlot(int type, int tag) const;
    int GetTagCount(int type) const;
    // The cell of the effect registered under the tag; -1 when none is.
    int FindTag(const std::string& tag) const;

private:
    CEffectManager();
    ~CEffectManager() override;

    void BuildSchemaTable();
    bool CompileElement(const XmlDocument& document, xml_node* element,
                        const std::shared_ptr<const std::string>& file);
    SEffectCell& Append(const std::shared_ptr<const std::string>& file, int32_t payload);
    void CompileTag(const XmlDocument& document, xml_node* element, int type, int tag,
                    const std::shared_ptr<const std::string>& file);
    void SetTag(const std::string& tag, int row);
    // Takes back the cells, tags and waiting objects of a failed effect.
    void Rollback(size_t cells, size_t tagChanges, size_t deferred);
    // The value of a value tag of the effect at the row, for the context.
    float GetValue(int row, int tag, const RefCntPtr<CExecutionContext>& context) const;
    // The text a name-like tag of the effect at the row holds; empty when none.
    const std::string& GetText(int row, int tag) const;
    // The first cell of the sub-effect of the effect at the row.
    int GetSubEffect(int row) const;
    // False, with a warning, when "jump" and "inject" already nest too deep.
    bool EnterNesting(int row);
    // The first cell a "jump" at the row goes to; -1, with a warning, when it
    // names no tagged effect.
    int JumpTarget(int row) const;
    void RunConsole(int row, const sf::Vector2f& point, const CPhysical* target);
    void PlaySound(int row, const sf::Vector2f& point);
    void ApplyRay(CPhysical* target, int row, const RefCntPtr<CEffectSource>& source,
                  const RefCntPtr<CExecutionContext>& context);
    void ApplyKnockback(CPhysical* target, int row, const RefCntPtr<CEffectSource>& source,
                        const RefCntPtr<CExecutionContext>& context);
    // The linked graphic on a target (stored in the applied effect) or, with
    // no effect, at the point.
    void ShowLinkedGraphic(int row, const sf::Vector2f& point, CPhysical* target, CAppliedEffect* effect,
                           const RefCntPtr<CEffectSource>& source,
                           const RefCntPtr<CExecutionContext>& context);
    // The injected effect on the target, or at the point without a target.
    void Inject(int row, const sf::Vector2f& point, CPhysical* target, const RefCntPtr<CEffectSource>& source,
                const RefCntPtr<CExecutionContext>& context, const RefCntPtr<CFocusObject>& focus);

    std::array<std::array<int, EffectTags::effectTagCount>, EffectTypes::effectTypeCount> mSlots{};
    std::array<std::array<int, maxTagsPerType>, EffectTypes::effectTypeCount> mTagList{};
    std::array<int, EffectTypes::effectTypeCount> mTagCount{};

    std::vector<SEffectCell> mCells;
    // Emitters and summoners compiled but not yet loaded, with their
    // elements; each belongs to a cell.
    std::vector<IDefferedLoadable*> mDeferred;
    std::vector<xml_node*> mDeferredElements;
    std::map<std::string, int> mTags;
    // Each tag set while compiling, with the cell it named before (none when
    // it was new), so that a failed effect can take its tags back.
    std::vector<std::pair<std::string, std::optional<int>>> mTagChanges;
    std::unordered_map<int, std::string> mSources;
    // Every tag set by a compile, in order, and per compiled element (its
    // file and text) its first cell and the tags its compile set.
    struct SCompiled
    {
        int firstCell = 0;
        std::vector<std::pair<std::string, int>> tags;
    };
    std::vector<std::pair<std::string, int>> mTagsSet;
    std::unordered_map<std::string, SCompiled> mCompiled;

    std::unique_ptr<IEffectWorld> mGameWorld;
    IEffectWorld* mWorld = nullptr;
    // "jump" and "inject" calls on the stack now.
    int mNesting = 0;
};

#endif
