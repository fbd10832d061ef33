#ifndef ABILITYTESTSUPPORT_H
#define ABILITYTESTSUPPORT_H

#include "Logic/Abilities/CAbility.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"

#include <string>

// Ability files written into the test's working directory and loaded
// through the resource manager, as the game loads them.
namespace AbilityTest
{
// A console effect recording its word through the test command: the way a
// test sees that an effect ran without the effects acting.
inline std::string Recording(const std::string& word)
{
    return "<effect type=\"console\"><text>test-record " + word + "</text></effect>";
}

// Writes "abilities/<name>.xml" with the root's class and the body; returns
// the loaded ability, or null when it does not load.
inline CAbility* Write(const std::string& name, const std::string& abilityClass, const std::string& body,
                       const std::string& type = "ability")
{
    const std::string path = "abilities/" + name + ".xml";
    ConsoleTest::WriteFile(path,
                           "<root type=\"" + type + "\" class=\"" + abilityClass + "\">" + body + "</root>");
    return System::Resource::CResourceManager::GetSingleton()->GetAbility(path);
}
} // namespace AbilityTest

#endif
