#ifndef CPHYSICALTEMPLATE_H
#define CPHYSICALTEMPLATE_H

#include "Logic/PhysicalParams.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/IResource.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>

class CAnimationPictures;
class CPhysical;
class CDisplayable;

// One kind of world object read from a template file (root "root", whose
// "type" names the class): it creates physicals of that kind and reads,
// applies and writes the per-instance parameters of map objects. The
// resource manager owns templates; physicals keep a plain pointer to theirs.
class CPhysicalTemplate : public System::Resource::IResource
{
public:
    // Reads the file named by the parameter "name".
    bool Load(System::Resource::ParamMap& params) override;

    // The part of the file every class reads; each class reads its own part
    // after it and checks the root "type".
    virtual bool ReadXml(const XmlDocument& document);
    virtual CPhysical* CreatePhysical(const std::wstring& name) = 0;
    // Shows the template on the editor's cursor, given as a physical's own
    // picture starts (one tile, no image), at the size of the physicals it
    // makes (the smallest, where their sizes vary).
    virtual void SetupPreview(CDisplayable* cursor) {}
    // Whether the object is created when a map is loaded without all objects.
    virtual bool AlwaysSpawn() const = 0;
    virtual void OverrideImage(const std::string& image) {}
    // Adds the animations the physicals it makes may show: a map's load
    // looks at their pictures.
    virtual void AddAnimations(CAnimationPictures& pictures) const {}
    // Invisible walls are told apart by their file name: the editor shows
    // them only on request and never turns them.
    bool IsInvisibleWall() const { return mFileName.find("invisible-wall") != std::string::npos; }

    // The parameters of the object element (null: the root), added to
    // `params` or to a new map, which is returned.
    virtual std::unique_ptr<PhysicalParams> ReadParams(const XmlDocument& document, xml_node* element,
                                                       std::unique_ptr<PhysicalParams> params);
    virtual void ApplyParams(CPhysical* physical, const PhysicalParams* params);
    // Writes the parameters as the child elements that ReadParams reads.
    virtual void WriteParams(std::ostream& out, const PhysicalParams* params, int depth);

    std::string mFileName;
    float mScaleMin = 0.0f;
    float mScaleMax = 0.0f;
    float mRadiusMin = 0.0f;
    float mRadiusMax = 0.0f;
    std::array<float, 4> mColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mShadowOffsetMin = 0.05f;
    float mShadowOffsetMax = 0.05f;
    std::wstring mGenre;

    // The key of the condition of actors and doors.
    static constexpr const char* kCondParam = "cond";

protected:
    // True when the document's root "type" is `type`.
    static bool HasType(const XmlDocument& document, const char* type);
    // The "r", "g", "b", "a" of the root's "color" element into mColor.
    void ReadColor(const XmlDocument& document);

    // The value at factor f between the two: f x max + (1 - f) x min.
    static float Lerp(float min, float max, float f) { return f * max + (1.0f - f) * min; }

    // The element's child `child` compiled into an effect under `key` (a null
    // effect when it does not compile); nothing without the child.
    static void ReadEffectParam(const XmlDocument& document, xml_node* element, const char* child,
                                const char* key, PhysicalParams& params);
    // The effect under `key`, as the element it was read from, one level
    // below the object's element at `depth`.
    static void WriteEffectParam(std::ostream& out, const PhysicalParams& params, const char* key, int depth);
    // The element's child "cond" as a condition under "cond".
    static void ReadConditionParam(const XmlDocument& document, xml_node* element, PhysicalParams& params);
    static void WriteConditionParam(std::ostream& out, const PhysicalParams& params, int depth);
};

#endif
