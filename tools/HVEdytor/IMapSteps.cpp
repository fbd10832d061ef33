#include "IMapSteps.h"

namespace
{
// Without a map model there is never a current map.
class CNoMapSteps : public IMapSteps
{
public:
    bool WriteCurrentMapXml(std::string& xml) override { return false; }
    bool TestLoadMap(const std::string& file, std::string& error) override
    {
        error = "maps cannot be loaded in this version of the editor";
        return false;
    }
    bool ReloadMap(const std::string& file, std::string& error) override
    {
        error = "maps cannot be loaded in this version of the editor";
        return false;
    }
};

IMapSteps* gInstalledSteps = nullptr;
} // namespace

IMapSteps& IMapSteps::Get()
{
    static CNoMapSteps noMapSteps;
    return gInstalledSteps ? *gInstalledSteps : noMapSteps;
}

void IMapSteps::Install(IMapSteps* steps)
{
    // The installed object must outlive its use here: install null before destroying it, or Get
    // would return a dangling reference.
    gInstalledSteps = steps;
}
