#ifndef CEFFECTMANAGER_H
#define CEFFECTMANAGER_H

#include "Utils/CSingleton.h"
#include "Utils/XmlDocument.h"

#include <SFML/System/Vector2.hpp>

#include <ostream>
#include <string>
#include <vector>

class CEffectHandle;
class CPhysical;

// Owner of every compiled effect; callers hold effects through handles.
//
// So far an effect keeps its type, the command lines of a "console" effect
// and the element as it stood in its file; only "console" effects do
// anything when run. The compiler and the other effect types are still to
// come, behind the same operations.
class CEffectManager : public CSingleton<CEffectManager>
{
    friend class CSingleton<CEffectManager>;

public:
    // Compiles an effect element into a new handle owned by the caller; null
    // (with "WARNING: Effect parsing aborted") when there is no element.
    CEffectHandle* LoadEffect(const XmlDocument& document, xml_node* element);

    // A console effect's lines between "[" and "]", each at depth + 1 tabs;
    // any other type leaves a comment that it cannot be written.
    void Serialize(int cell, std::ostream& out, int depth) const;
    // The effect's element exactly as it stood in its file, so that a writer
    // can give back what it read.
    const std::string& GetSource(int cell) const;
    const std::wstring& GetType(int cell) const;

    // A console effect runs its lines with "$X" and "$Y" set to the point
    // and, on a target, "$THIS" to the target's name.
    void ExecuteAtPoint(int cell, const sf::Vector2f& point) const;
    void ExecuteOn(int cell, CPhysical* target) const;

    // Sets the physical's current value of the aspect from its base value
    // and the aspect modifiers acting on it, so that modifiers survive
    // changes of the base value. No effect modifies aspects yet: the current
    // value becomes the base value. Nothing for a physical without stats.
    void RecomputeAspect(CPhysical* physical, int aspect) const;

private:
    CEffectManager();
    ~CEffectManager() override;

    struct SCompiledEffect
    {
        std::string file;
        std::wstring type;
        std::vector<std::wstring> lines;
        std::string source;
    };

    const SCompiledEffect* Find(int cell) const;
    void Execute(const SCompiledEffect& effect, const sf::Vector2f& point, const CPhysical* target) const;

    std::vector<SCompiledEffect> mEffects;
};

#endif
