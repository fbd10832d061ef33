/*
 * Checks how XML text becomes a document that can be queried: number, string, child and aspect
 * getters, error positions, refused input and the exact source of an element. The tests that need
 * a file write one to a temp folder, open it by path together with the name the root must have,
 * and then ask the getters. Read errors are reported while the document is being built, so a test
 * that checks them creates its recorder first. A failed read still yields a usable object, whose
 * root is null and whose getters fall back to their defaults.
 */
#include "Utils/XmlDocument.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/StringUtils.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using testing::HasSubstr;

namespace
{
// Each root attribute is one number-reading case: a fraction, an empty value, leading blanks,
// trailing letters, no digits at all, a sign and an exponent. The comment ahead of the root also
// makes the reader pass over a top-level node that is not an element.
const char* const kSample = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a comment before the root -->
<root x="3" seven="7.9" empty="" padded=" 42" lead="12abc" letters="abc" neg="-5" f="2.5" fexp="-1.5e1" aspect="level"
      bad-aspect="dragons">
    <item value="10" name="sword">text of the item</item>
    <count> 42 </count>
    <nested><inner/></nested>
</root>
)";

class XmlDocumentTest : public testing::Test
{
protected:
    TempFolder mFolder;
};

TEST_F(XmlDocumentTest, NumberGettersReadTheLeadingNumberOrGiveTheDefault)
{
    const std::string path = mFolder.Write("sample.xml", kSample);
    XmlDocument doc(path, "root");
    // Stops here on a failed read, because a null root makes the getters return defaults and the
    // failures below would mislead.
    ASSERT_NE(doc.GetRoot(), nullptr);

    struct IntCase
    {
        const char* attribute;
        int expected;
    };
    // The default of -1 differs from each number really stored, so it shows that nothing was read.
    // Fractions are cut off, not rounded: "7.9" gives 7. "12abc" gives 12, since reading ends at
    // the first character that cannot belong to the number.
    const IntCase ints[] = {
        {"x", 3},        {"seven", 7},    {"empty", -1}, {"padded", 42}, {"lead", 12},
        {"letters", -1}, {"missing", -1}, {"neg", -5},   {"f", 2},
    };
    // A null element stands for the root.
    for (const IntCase& c : ints)
        EXPECT_EQ(doc.GetInt(c.attribute, nullptr, -1), c.expected) << c.attribute;

    EXPECT_FLOAT_EQ(doc.GetFloat("f", nullptr, -1.0f), 2.5f);
    // The exponent counts as part of the number: -1.5 times 10 is -15.
    EXPECT_FLOAT_EQ(doc.GetFloat("fexp", nullptr, -1.0f), -15.0f);
    EXPECT_FLOAT_EQ(doc.GetFloat("seven", nullptr, -1.0f), 7.9f);
    EXPECT_FLOAT_EQ(doc.GetFloat("letters", nullptr, -1.0f), -1.0f);
    EXPECT_FLOAT_EQ(doc.GetFloat("missing", nullptr, 0.25f), 0.25f);

    // An empty attribute name reads the element's own text.
    xml_node* count = doc.GetChild("count");
    // Without this stop a null pointer would send the next call to the root's own text instead.
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(doc.GetInt("", count, -1), 42);
    // An element without text gives the default.
    EXPECT_EQ(doc.GetInt("", doc.GetChild("inner", doc.GetChild("nested")), -1), -1);
}

TEST_F(XmlDocumentTest, StringAndChildGetters)
{
    const std::string path = mFolder.Write("sample.xml", kSample);
    XmlDocument doc(path, "root");

    xml_node* item = doc.GetChild("item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(doc.GetString("name", item), "sword");
    EXPECT_EQ(doc.GetString("", item), "text of the item");
    EXPECT_EQ(doc.GetString("absent", item), "");
    EXPECT_EQ(doc.GetChild("no-such-child"), nullptr);
    // Text nodes have empty names; they are not elements.
    EXPECT_EQ(doc.GetChild("", item), nullptr);

    // Finds the child and reads its attribute in one call. The default 5 differs from the stored
    // 10, so a failed lookup would show.
    EXPECT_EQ(doc.GetChildInt("item", "value", 5), 10);
    EXPECT_EQ(doc.GetChildString("item", "name"), "sword");
    EXPECT_FLOAT_EQ(doc.GetChildFloat("item", "value", 0.0f), 10.0f);
    // A child the root lacks: the attribute is read from the root itself.
    EXPECT_EQ(doc.GetChildInt("no-such-child", "x", 5), 3);
    // Falling back to the root can miss too: it has no "y", so the caller's 5 comes back.
    EXPECT_EQ(doc.GetChildInt("no-such-child", "y", 5), 5);
}

TEST_F(XmlDocumentTest, AspectGetter)
{
    const std::string path = mFolder.Write("sample.xml", kSample);
    XmlDocument doc(path, "root");
    // Created after the document is read, so it holds what the getters report and nothing from
    // parsing.
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(doc.GetAspect("aspect"), aLevel);
    // Empty and missing attributes both give 0 without a message; an unknown name also gives 0 but
    // is reported with its text.
    EXPECT_EQ(doc.GetAspect("empty"), 0);
    EXPECT_EQ(doc.GetAspect("missing"), 0);
    EXPECT_EQ(diagnostics.Take(), "");

    EXPECT_EQ(doc.GetAspect("bad-aspect"), 0);
    EXPECT_THAT(diagnostics.Text(), HasSubstr("dragons"));
}

// A parse error says where the text goes wrong: line and column from 1,
// columns counted in characters.
TEST_F(XmlDocumentTest, ParseErrorsNameTheLineAndColumn)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    // In the first text the root tag takes 12 characters and "<child" 6, so the error stands at
    // column 19, one past the end. In the third, the tab and each two-byte letter count as one
    // column, which puts the missing "=" at 13; counting bytes would give 15. "\r\n" ends one
    // line, not two.
    const Case cases[] = {
        {"<root x=\"1\"><child", "line 1, column 19: expected >"},
        {"<root>\n  <a>\n  </b>\n</root>", "line 3, column 6: invalid closing tag name"},
        {"<root>\r\n\t<a x=\"\xc3\xa9\xc3\xa9\" y/>\n", "line 2, column 13: expected ="},
        {"<root>\n<a>", "line 2, column 4: unexpected end of data"},
    };
    for (const Case& c : cases)
    {
        RecordedDiagnostics diagnostics;
        // The last argument takes the place of a path in the error report.
        const std::unique_ptr<XmlDocument> doc = XmlDocument::FromText(c.text, "root", "sample");
        EXPECT_EQ(doc->GetError(), c.error) << c.text;
        EXPECT_THAT(diagnostics.Text(), HasSubstr("ERROR while reading file sample: " + c.error)) << c.text;
    }
}

TEST_F(XmlDocumentTest, UnreadableInputLeavesNoRootAndEveryGetterGivesItsDefault)
{
    // Must exist before the loop opens it, or that case would end as a file that cannot be opened.
    mkfifo((mFolder / "fifo.xml").c_str(), 0600);
    struct Case
    {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {mFolder.Write("broken.xml", "<root x=\"1\"><a></root>"), "invalid closing tag name"},
        {mFolder.Write("garbage.xml", "this is not xml"), "expected <"},
        {mFolder.Write("empty.xml", ""), "no root element"},
        {mFolder.Write("blank.xml", "  \n\t "), "no root element"},
        {mFolder.Write("truncated.xml", "<root x=\"1\"><child"), "expected >"},
        {mFolder / "missing.xml", "cannot open file " + (mFolder / "missing.xml")},
        // Neither a folder nor a FIFO is read: a FIFO would block, a folder has
        // no size to trust.
        {mFolder.Path().string(), "not a regular file"},
        {mFolder / "fifo.xml", "not a regular file"},
        {mFolder.Write("deep.xml",
                       []
                       {
                           std::string s;
                           // Gives 300,000 bytes of tags that are never closed. The expected
                           // message is about depth, not about the end of the data, so the limit
                           // has to strike before the text runs out.
                           for (int i = 0; i < 100000; ++i)
                               s += "<a>";
                           return s;
                       }()),
         "nested deeper"},
    };
    for (const Case& c : cases)
    {
        RecordedDiagnostics diagnostics;
        XmlDocument doc(c.path, "root");
        const std::string err = diagnostics.Text();
        EXPECT_THAT(err, HasSubstr("ERROR while reading file " + c.path + ": ")) << c.path;
        EXPECT_THAT(err, HasSubstr(c.message)) << c.path;
        EXPECT_EQ(doc.GetRoot(), nullptr) << c.path;
        EXPECT_FALSE(doc.GetError().empty()) << c.path;
        // "broken.xml" and "truncated.xml" both carry x="1" before their error. Getting 9 shows
        // that no half-built tree is left to read from.
        EXPECT_EQ(doc.GetInt("x", nullptr, 9), 9);
        EXPECT_FLOAT_EQ(doc.GetFloat("x", nullptr, 1.5f), 1.5f);
        EXPECT_EQ(doc.GetString("x"), "");
        // "broken.xml" had already opened an <a>, which must be gone as well.
        EXPECT_EQ(doc.GetChild("a"), nullptr);
        EXPECT_EQ(doc.GetChildInt("a", "x", 4), 4);
        EXPECT_EQ(doc.GetChildString("a", "x"), "");
        EXPECT_EQ(doc.GetAspect("x"), 0);
    }
}

TEST_F(XmlDocumentTest, ReadFileToBufferTerminatesTheBytesAndRefusesNonFiles)
{
    std::vector<char> buffer;
    std::string error;
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const std::string path = mFolder.Write("bytes.bin", std::string("a\0b", 3));
    ASSERT_TRUE(XmlDocument::ReadFileToBuffer(path, buffer, error));
    // The terminator is counted in the buffer's size: 3 bytes in the file make 4 here. Code that
    // wants the file's length has to subtract one.
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string("a\0b\0", 4));

    EXPECT_FALSE(XmlDocument::ReadFileToBuffer(mFolder.Path().string(), buffer, error));
    EXPECT_EQ(error, "not a regular file: " + mFolder.Path().string());
    // This device delivers zeros without end, so the refusal must come before any reading.
    EXPECT_FALSE(XmlDocument::ReadFileToBuffer("/dev/zero", buffer, error));
    // The first call left 4 bytes in the buffer; a refused file must not leave them for the caller
    // to mistake for its content.
    EXPECT_TRUE(buffer.empty());
}

TEST_F(XmlDocumentTest, ReasonableNestingAndAngleBracketsInQuotesAndCommentsParse)
{
    std::string text = "<root>";
    // Each level holds one real tag and two look-alikes, in a comment and in CDATA, plus a ">"
    // inside quotes. A depth count that took the look-alikes for tags would reach 600 instead of
    // 200 and never get back to zero.
    for (int i = 0; i < 200; ++i)
        text += "<a v='>'><!-- <a> --><![CDATA[<a>]]>";
    for (int i = 0; i < 200; ++i)
        text += "</a>";
    text += "</root>";
    XmlDocument doc(mFolder.Write("nested.xml", text), "root");
    EXPECT_NE(doc.GetRoot(), nullptr) << doc.GetError();
}

TEST_F(XmlDocumentTest, RootIsTheFirstTopLevelElementOfThatName)
{
    const std::string path = mFolder.Write("sample.xml", kSample);
    RecordedDiagnostics diagnostics;
    XmlDocument doc(path, "map");
    // Another root element is no read error.
    EXPECT_EQ(diagnostics.Text(), "");
    // A different root name is silent, so a caller has to test the root itself to notice it.
    EXPECT_EQ(doc.GetRoot(), nullptr);
    // The file does have an item with value 10, but under a root that was not asked for, so it
    // cannot be reached.
    EXPECT_FLOAT_EQ(doc.GetChildFloat("item", "value", 2.0f), 2.0f);
    EXPECT_EQ(doc.GetInt("x", nullptr, 8), 8);

    // A byte-order mark is skipped.
    XmlDocument bom(mFolder.Write("bom.xml", "\xEF\xBB\xBF<root x=\"1\"/>"), "root");
    EXPECT_EQ(bom.GetInt("x"), 1);
}
} // namespace

TEST_F(XmlDocumentTest, AnElementsSourceIsItsTextAsItStandsInTheFile)
{
    // Full of false endings: a closing tag in a comment and another in CDATA, an inner element of
    // the same name, and "/>" inside an attribute value. Entities and both quote styles show
    // whether the source is copied or rebuilt.
    const std::string text = "<root>\n"
                             "\t<effect type=\"console\" tag='a&gt;b'>\n"
                             "\t\t<!-- </effect> in a comment -->\n"
                             "\t\t<effect type=\"x\"><![CDATA[</effect>]]></effect>\n"
                             "\t\t<text>say &amp; \"done\"</text>\n"
                             "\t</effect>\n"
                             "\t<empty a=\"/>\"/>\n"
                             "</root>";
    XmlDocument doc(mFolder.Write("source.xml", text), "root");
    xml_node* effect = doc.GetChild("effect");
    ASSERT_NE(effect, nullptr);
    const size_t begin = text.find("<effect");
    // The leading tab makes the search hit the outer closing tag, as the earlier ones follow a
    // space or a bracket.
    const size_t end = text.find("\t</effect>") + std::string("\t</effect>").size();
    EXPECT_EQ(doc.GetSourceText(effect), text.substr(begin, end - begin));
    // Parsing changed the values, not the source.
    EXPECT_EQ(doc.GetString("", doc.GetChild("text", effect)), "say & \"done\"");

    EXPECT_EQ(doc.GetSourceText(doc.GetChild("effect", effect)),
              "<effect type=\"x\"><![CDATA[</effect>]]></effect>");
    EXPECT_EQ(doc.GetSourceText(doc.GetChild("empty")), "<empty a=\"/>\"/>");
    // Equals the whole file here because nothing stands before or after the root.
    EXPECT_EQ(doc.GetSourceText(doc.GetRoot()), text);
    EXPECT_EQ(doc.GetSourceText(nullptr), "");

    XmlDocument other(mFolder.Write("other.xml", text), "root");
    // The other document has identical text, yet its element gives nothing: a node is matched by
    // belonging to this document, not by its content.
    EXPECT_EQ(doc.GetSourceText(other.GetChild("effect")), "");
}

TEST_F(XmlDocumentTest, TextInMemoryReadsLikeAFile)
{
    const std::unique_ptr<XmlDocument> doc = XmlDocument::FromText(kSample, "root", "a sample");
    ASSERT_NE(doc->GetRoot(), nullptr);
    EXPECT_EQ(doc->GetInt("x"), 3);
    EXPECT_EQ(doc->GetChildString("item", "name"), "sword");
    // Source text works without a file too, taken from the string that was passed in.
    EXPECT_EQ(doc->GetSourceText(doc->GetChild("nested")), "<nested><inner/></nested>");

    RecordedDiagnostics diagnostics;
    const std::unique_ptr<XmlDocument> broken =
        XmlDocument::FromText("<root><open></root>", "root", "a sample");
    const std::string err = diagnostics.Text();
    EXPECT_EQ(broken->GetRoot(), nullptr);
    EXPECT_FALSE(broken->GetError().empty());
    EXPECT_EQ(broken->GetInt("x", nullptr, -1), -1);
    EXPECT_THAT(err, HasSubstr("ERROR while reading file a sample: "));
}
