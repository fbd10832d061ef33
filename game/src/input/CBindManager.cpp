#include "input/CBindManager.h"

namespace System::Input
{
void CBindManager::ReleaseAllBinds()
{
}
} // namespace System::Input
