/*
 * Reads a list of achievements from XML, marks entries completed on a console command and writes
 * the list back in the same form. Load fills the list that Serialize turns into text; Save hands
 * that text to the atomic file writer. Unlock ties them together: it changes one entry and saves
 * the whole list. Load adds to the list without clearing it, so loading a file twice doubles its
 * entries.
 */
#include "Logic/CAchievementManager.h"

#include "CGameOptions.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "Utils/XmlEscape.h"
#include "console/CConsole.h"

CAchievementManager::CAchievementManager()
{
    Diagnostics::Line("CAchievementManager::CAchievementManager()");
}

CAchievementManager::~CAchievementManager()
{
    Diagnostics::Line("CAchievementManager::~CAchievementManager()");
}

bool CAchievementManager::Load(const std::string& file)
{
    XmlDocument doc(file, "root");
    if (!doc.GetRoot())
        return false;
    const std::string type = doc.GetString("type");
    if (type != "achievements")
    {
        Diagnostics::Printf("ERROR loading achievements: invalid XML type: %s (\"achievements\" expected)\n",
                            type.c_str());
        return false;
    }
    for (xml_node* element = doc.GetChild("achievement"); element;
         element = element->next_sibling("achievement"))
    {
        SAchievement achievement;
        achievement.name = doc.GetString("value", doc.GetChild("name", element));
        achievement.desc = doc.GetString("value", doc.GetChild("desc", element));
        achievement.image = doc.GetString("value", doc.GetChild("image", element));
        // Any number but 0 counts as completed; Serialize writes it back as 1.
        achievement.completed = doc.GetInt("value", doc.GetChild("completed", element), 0) != 0;
        mAchievements.push_back(achievement);
    }
    // Set only once the whole list is read, so a refused file leaves the former path in place.
    mFile = file;
    return true;
}

std::string CAchievementManager::Serialize() const
{
    std::string text = "<root type=\"achievements\">\n";
    // Appends one child line to the text; the value is escaped here, so callers pass it raw.
    auto element = [&text](const char* name, const std::string& value)
    {
        text += "\t\t<";
        text += name;
        text += " value=\"";
        text += EscapeXmlAttribute(value);
        text += "\" />\n";
    };
    for (const SAchievement& achievement : mAchievements)
    {
        text += "\t<achievement>\n";
        element("name", achievement.name);
        element("desc", achievement.desc);
        element("image", achievement.image);
        element("completed", achievement.completed ? "1" : "0");
        text += "\t</achievement>\n";
    }
    text += "</root>";
    return text;
}

bool CAchievementManager::Save(const std::string& file) const
{
    std::string cause;
    if (AtomicWriteFile(file, Serialize(), cause))
        return true;
    Diagnostics::Printf("ERROR saving achievements data: couldn't open file for writing: %s\n", file.c_str());
    Diagnostics::Printf("error: CAchievementManager::Save: %s\n", cause.c_str());
    return false;
}

void CAchievementManager::Unlock(size_t argc, const std::vector<std::wstring>& argv)
{
    CConsole* console = CConsole::GetSingleton();
    // argv[0] is the command itself and argv[1] the name; both counts are checked because argv is
    // indexed below.
    if (argc < 2 || argv.size() < 2)
    {
        console->Printf(L"usage: %ls achievement-name", argv.empty() ? L"" : argv[0].c_str());
        return;
    }
    // The stored names are narrow strings, so the wide console argument is converted before
    // comparing.
    const std::string name = WStringToUtf8(argv[1]);
    for (SAchievement& achievement : mAchievements)
    {
        if (achievement.name != name)
            continue;
        // Set before saving, because Save writes the list as it stands in memory.
        achievement.completed = true;
        Save(CGameOptions::GetSingleton()->GetUserFolder() + "/achievements.xml");
        return;
    }
    console->Printf(L"Error: achievement \"%ls\" not found!", argv[1].c_str());
}
