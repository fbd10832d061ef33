/*
 * Checks how the localizer reads XML locale files, looks up texts, sizes, paddings and fonts by
 * key, and reports what it read. The fixture writes a file into a temporary folder, loads it into
 * the CLocalizator singleton and returns what was printed meanwhile, so a test can compare both
 * the lookups and the report. Loads add up within one test, and the expected key counts and the
 * first test need a localizer that starts out with nothing loaded. The last test loads the game's
 * own English files instead.
 */
#include "CLocalizator.h"

#include "Utils/StringUtils.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Wraps the entries in the root element the loader expects. The type decides whether the file is
// taken at all, and the code "tt" comes back as the locale code after a load.
std::string LocaleFile(const std::string& entries, const std::string& type = "locale")
{
    return "<root type=\"" + type + "\" name=\"Test\" code=\"tt\">\n" + entries + "</root>\n";
}

class CLocalizatorTest : public testing::Test
{
protected:
    // Loads a locale file written into the temp folder; returns what it printed.
    std::string Load(const std::string& name, const std::string& text)
    {
        dir.Write(name, text);
        // Recording starts after the file is written and ends with this call, so the returned text
        // covers this one load and not earlier ones.
        RecordedDiagnostics diagnostics;
        localizator->LoadLocale(dir / name);
        return diagnostics.Text();
    }

    TempFolder dir;
    CLocalizator* localizator = CLocalizator::GetSingleton();
};
} // namespace

TEST_F(CLocalizatorTest, BeforeAnyLoadTextsAreEmptyAndFontsDefault)
{
    EXPECT_EQ(localizator->GetText("CONSOLE_WELCOME"), L"");
    EXPECT_EQ(localizator->GetSize("CONSOLE_WELCOME"), 100.0f);
    EXPECT_EQ(localizator->Translate("$CONSOLE_WELCOME"), L"");
    const LocaleEntry entry = localizator->GetEntry("CONSOLE_WELCOME");
    EXPECT_EQ(entry.mText, L"-undefined-");
    EXPECT_TRUE(entry.mSizeNotPercent);
    EXPECT_EQ(localizator->GetFont(CLocale::FontConsole), "data/GUI/free_mono.ttf");
}

TEST_F(CLocalizatorTest, TranslatesKeysAndLeavesOtherTextAlone)
{
    // The XML entity stands for one character, so the stored text holds a plain ampersand.
    Load("a.xml", LocaleFile("<entry key=\"CONSOLE_WELCOME\" value=\"Hello &amp; welcome\" />\n"));
    EXPECT_EQ(localizator->Translate("$CONSOLE_WELCOME"), L"Hello & welcome");
    EXPECT_EQ(localizator->Translate("$NO_SUCH_KEY"), L"???");
    EXPECT_EQ(localizator->Translate("plain text"), L"plain text");
    EXPECT_EQ(localizator->TranslateW(L"$CONSOLE_WELCOME"), L"Hello & welcome");
    EXPECT_EQ(localizator->TranslateW(L"plain"), L"plain");
    EXPECT_EQ(localizator->GetEntry("NO_SUCH_KEY").mText, L"-undefined-");
    EXPECT_EQ(localizator->GetLocale()->mLocaleCode, L"tt");
    // Texts are UTF-8: "é" is one character; a byte that is no UTF-8 keeps
    // its widened form, so the text narrows back to the file's bytes.
    Load("b.xml", LocaleFile("<entry key=\"UTF8\" value=\"caf\xC3\xA9\" />\n"
                             "<entry key=\"BYTES\" value=\"\xE9t\xE9\" />\n"));
    EXPECT_EQ(localizator->GetText("UTF8"), L"caf\u00E9");
    // The byte 0xE9 read as a signed char is -23, whose low 16 bits are 0xFFE9. The "t" is no hex
    // digit, so it ends the first escape in the literal.
    EXPECT_EQ(localizator->GetText("BYTES"), std::wstring(L"\xFFE9t\xFFE9"));
    EXPECT_EQ(WStringToUtf8(localizator->GetText("BYTES")), "\xE9t\xE9");
    // Text that is no key is still decoded from UTF-8, so the two bytes become one character here
    // too.
    EXPECT_EQ(localizator->Translate("caf\xC3\xA9"), L"caf\u00E9");
}

TEST_F(CLocalizatorTest, ReadsSizesAndPaddings)
{
    Load("layout.xml", LocaleFile("<entry key=\"PERCENT\" value=\"p\" size=\"80%\" />\n"
                                  "<entry key=\"PIXELS\" value=\"x\" size=\"80\" padding=\"1,2\" />\n"
                                  "<entry key=\"FOUR\" value=\"f\" padding=\"1,2,3,4,5\" />\n"
                                  "<entry key=\"ODD\" value=\"o\" padding=\"1,x,3\" />\n"
                                  "<entry key=\"NONE\" value=\"n\" />\n"));
    struct Case
    {
        const char* key;
        float size;
        bool notPercent;
        float padding[4];
    };
    // "80%" and "80" both store 80 and differ in the flag alone; without a size the entry gets
    // 100, not counted as a percentage. Paddings fill from the left and the rest stay 0: a fifth
    // number is dropped, and "1,x,3" gives 1, 0, 3, 0, as the unreadable part becomes 0 without
    // stopping the numbers after it.
    const Case cases[] = {{"PERCENT", 80, false, {0, 0, 0, 0}},
                          {"PIXELS", 80, true, {1, 2, 0, 0}},
                          {"FOUR", 100, true, {1, 2, 3, 4}},
                          {"ODD", 100, true, {1, 0, 3, 0}},
                          {"NONE", 100, true, {0, 0, 0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        const LocaleEntry entry = localizator->GetEntry(c.key);
        EXPECT_EQ(entry.mSize, c.size);
        EXPECT_EQ(localizator->GetSize(c.key), c.size);
        EXPECT_EQ(entry.mSizeNotPercent, c.notPercent);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(entry.mPadding[i], c.padding[i]) << i;
    }
}

TEST_F(CLocalizatorTest, LaterFilesOverrideAndCountOnlyNewKeys)
{
    const std::string first = Load("first.xml", LocaleFile("<entry key=\"SHARED\" value=\"first\" />\n"
                                                           "<entry key=\"ONLY_FIRST\" value=\"1\" />\n"));
    EXPECT_EQ(first, "Locale: 2 keys in " + (dir / "first.xml") + "\n");
    const std::string second = Load("second.xml", LocaleFile("<entry key=\"SHARED\" value=\"second\" />\n"
                                                             "<entry key=\"ONLY_SECOND\" value=\"2\" />\n"));
    // SHARED was known from the first file, so ONLY_SECOND alone is counted, although the text of
    // SHARED is replaced as well.
    EXPECT_EQ(second, "Locale: 1 keys in " + (dir / "second.xml") + "\n");
    EXPECT_EQ(localizator->GetText("SHARED"), L"second");
    EXPECT_EQ(localizator->GetText("ONLY_FIRST"), L"1");
    EXPECT_EQ(localizator->GetText("ONLY_SECOND"), L"2");
}

TEST_F(CLocalizatorTest, FontsComeFromTheLocaleOrTheDefaults)
{
    Load("fonts.xml", LocaleFile("<entry key=\"FONT_MENU\" value=\"data/fonts/DejaVuSans-Bold.ttf\" />\n"));
    EXPECT_EQ(localizator->GetFont(CLocale::FontMenu), "data/fonts/DejaVuSans-Bold.ttf");
    // The file names a font for the menu slot only, so the other slots fall back to their built-in
    // paths one by one.
    EXPECT_EQ(localizator->GetFont(CLocale::FontDialog), "data/GUI/verdana.ttf");
    EXPECT_EQ(localizator->GetFont(CLocale::FontMessage), "data/GUI/monotype-corsiva.ttf");
    EXPECT_EQ(localizator->GetFont(CLocale::FontConsole), "data/GUI/free_mono.ttf");
}

TEST_F(CLocalizatorTest, FilesOfAnotherTypeAndMissingFilesChangeNothing)
{
    Load("a.xml", LocaleFile("<entry key=\"KEY\" value=\"kept\" />\n"));
    // A root type other than "locale" makes the loader skip the file without a word: no key count
    // is printed and the text of KEY is not overridden.
    EXPECT_EQ(Load("other.xml", LocaleFile("<entry key=\"KEY\" value=\"other\" />\n", "config")), "");
    EXPECT_EQ(localizator->GetText("KEY"), L"kept");

    RecordedDiagnostics diagnostics;
    // Load would write the file first, so the localizer is called directly with a path that does
    // not exist. The failure is reported in the diagnostics, and what was loaded before stays.
    localizator->LoadLocale(dir / "missing.xml");
    const std::string printed = diagnostics.Text();
    EXPECT_NE(printed.find("ERROR while reading file"), std::string::npos) << printed;
    EXPECT_EQ(localizator->GetText("KEY"), L"kept");
}

// Works without the fixture, since it reads the installed game data by relative paths and not
// files from a temporary folder.
TEST(CLocalizatorGameTest, EnglishLocaleNamesOurFontsAndTheControlsTexts)
{
    FixtureData::InstallGame();
    CLocalizator* localizator = CLocalizator::GetSingleton();
    for (const char* file : {"data/locale/en/controls.xml", "data/locale/en/fonts.xml",
                             "data/locale/en/main.xml", "data/locale/en/console.xml"})
        localizator->LoadLocale(file);
    for (int slot = 0; slot < CLocale::FontSlotCount; ++slot)
    {
        // The default fonts seen above lie under data/GUI, so a slot the English files leave out
        // fails the prefix check even if its default file exists.
        const std::string& font = localizator->GetFont(slot);
        EXPECT_EQ(font.rfind("data/fonts/", 0), 0u) << font;
        EXPECT_TRUE(std::filesystem::exists(font)) << font;
    }
    for (const char* key : {"CTRL_SET_USER", "CTRL_SET_USER_DESC", "CTRL_SET_USER_MENU_DESC", "ERR",
                            "ERR_NO_CTRL_SCHEMES", "CTRL_STEERING", "CONSOLE_WELCOME"})
        EXPECT_NE(localizator->GetText(key), L"???") << key;
}
