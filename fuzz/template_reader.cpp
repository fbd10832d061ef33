#include "FuzzEngine.h"

#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/PhysicalParams.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"

#include <memory>
#include <sstream>

// Any file read as a physical template, whichever class its root "type"
// names (monsters, lairs, NPCs, players, bullets, doors, hooks, obstacles,
// walls, items), then a physical made from it with the root's children as
// the parameters of a map object, which are written back out as a map
// writes them; the physical is swept away again.

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzServices();
    // The logic registers the template classes' services (the player
    // manager, the bestiary) a template may reach.
    CLogic::GetSingleton();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.xml", data, size);
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    // Held while its name goes, the template is dropped as it is let go,
    // not kept with the manager input after input.
    const System::Resource::ResourceRef<CPhysicalTemplate> physicalTemplate(resources->GetTemplate(path));
    if (physicalTemplate)
    {
        const XmlDocument document(path, "root");
        std::unique_ptr<PhysicalParams> params =
            physicalTemplate->ReadParams(document, document.GetRoot(), nullptr);
        if (CPhysical* physical = physicalTemplate->CreatePhysical(L"fuzzed"))
            physicalTemplate->ApplyParams(physical, params.get());
        std::ostringstream out;
        physicalTemplate->WriteParams(out, params.get(), 0);
    }
    CPhysicalManager::GetSingleton()->KillAll(true);
    // The next input is read afresh under the same name.
    resources->UnloadResource(path);
    return 0;
}
