#include "resourcemanager/CSound.h"

#include "Utils/StringUtils.h"
#include "resourcemanager/VFSReader.h"

namespace System
{
namespace Resource
{
bool CSound::Load(ParamMap& params)
{
    const std::string name = params["name"];
    const IO::FileData file = IO::VFSReader::GetSingleton()->ReadFile(name);
    if (!file)
        return false;
    if (!mBuffer.loadFromMemory(file.data.get(), file.length))
        return false;
    if (const auto period = params.find("period"); period != params.end() && !period->second.empty())
        TryStringToFloat(period->second, mPeriod);
    mSoundName = name;
    return true;
}
} // namespace Resource
} // namespace System
