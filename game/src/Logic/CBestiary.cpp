#include "Logic/CBestiary.h"

#include "Logic/CActorTemplate.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"

bool CBestiary::EnableMonster(const CActorTemplate* monster)
{
    if (!monster)
    {
        Diagnostics::Write("Cannot enable monster in bestiary, its template is NULL\n");
        return false;
    }
    if (!mMonsters.insert(monster->mFileName).second)
        return false;
    Save();
    return true;
}

bool CBestiary::Save() const
{
    if (mFilePath.empty())
        return false;
    std::string text;
    for (const std::string& name : mMonsters)
    {
        text += "bestiary-add ";
        text += name;
        text += "\n";
    }
    std::string cause;
    if (!AtomicWriteFile(mFilePath, text, cause))
    {
        std::string line = "warning: CBestiary::Save: ";
        line += cause;
        Diagnostics::Line(line);
    }
    return true;
}
