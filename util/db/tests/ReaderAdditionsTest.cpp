// Dates, binary sizes, pictures and unsigned values through the data layer on
// both engines; the XML document model; the proposal program's settings.
#include <fstream>

#include "platform/PfImageCodec.h"
#include "tests/support/halvern/DbFixture.h"
#include "util/sql/CRegistry.h"
#include "util/db/CXml.h"
#include "util/shared/CHvUIBmp.h"

using HvDbSchema::eDatabase;

namespace {

// A plain TEST, since Parse needs no database or engine. A date without a time gets midnight, a
// fraction of a second is dropped from the text, and the day is checked against its month and
// year: 2024-02-29 is taken, 2023-02-29 and 2026-04-31 are not. Month and day need two digits, so
// 2026-3-4 is refused too.
TEST(CSqlDateTime, ParsesTheEnginesFormsOnly)
{
    struct Case {
        const char* text;
        bool valid;
        const char* back;
    };
    const Case cases[] = {
        {"2026-03-04 05:06:07", true, "2026-03-04 05:06:07"},
        {"2026-03-04", true, "2026-03-04 00:00:00"},
        {"2026-03-04T05:06:07.250", true, "2026-03-04 05:06:07"},
        {"2024-02-29 00:00:00", true, "2024-02-29 00:00:00"},
        {"2023-02-29 00:00:00", false, ""},
        {"2026-13-01", false, ""},
        {"2026-04-31", false, ""},
        {"2026-03-04 25:00:00", false, ""},
        {"2026-3-4", false, ""},
        {"", false, ""},
        {"tomorrow", false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const CSqlDateTime t = CSqlDateTime::Parse(k.text);
        EXPECT_EQ(t.valid, k.valid);
        // Refused rows carry an empty back that is never compared; for them only the valid flag
        // counts.
        if (k.valid) {
            EXPECT_EQ(t.Text(), k.back);
        }
    }
}

// Every test here works through q, one connection to the Quote database, opened afresh for each
// test and engine.
class ReaderAdditions : public DbTest {
protected:
    void SetUp() override
    {
        // When the databases could not be set up, q stays unopened and nothing below may use it.
        if (!SetUpWithDatabases(true))
            return;
        q = Open(eDatabase::Quote);
    }
    CSqlConnection q;
};

TEST_P(ReaderAdditions, DatesSizesAndUnsignedValuesComeBack)
{
    // ExpirationDate is left out on purpose: it stays null, and the null checks below read it.
    CSqlCommand cmd("insert into QuoteHeader (QuoteName, QuoteDate, CustomerID, ProjectThumbnail)"
                    " values (@QuoteName, @QuoteDate, @CustomerID, @Thumb)",
                    q);
    cmd.AddParameter("@QuoteName", "dated");
    cmd.AddParameter("@QuoteDate", CSqlDateTime::Parse("2025-12-31 23:59:58"));
    // Above INT_MAX where the column holds it (a server's int holds 32 bits).
    const unsigned big = IsServer() ? 2147483647u : 4000000000u;
    // On the file engine, 4000000000 forced into a signed 32-bit int would come back as
    // -294967296, so the value has to stay unsigned on its way in.
    cmd.AddParameter("@CustomerID", big);
    cmd.AddParameter("@Thumb", std::vector<uint8_t>(1234, 7));
    cmd.ExecuteNonQuery();
    // Positions follow this select list: 0 QuoteDate, 1 ProjectThumbnail, 2 ExpirationDate, 3
    // CustomerID. The command is a temporary, gone after this statement, so the reader must live
    // on without it.
    CSqlDataReader r = CSqlCommand("select QuoteDate, ProjectThumbnail, ExpirationDate, CustomerID from QuoteHeader", q)
                           .ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetDateTime("QuoteDate").Text(), "2025-12-31 23:59:58");
    EXPECT_TRUE(r.GetDateTime(0).valid);
    EXPECT_FALSE(r.GetDateTime("ExpirationDate").valid); // null
    EXPECT_EQ(r.GetBinarySize("ProjectThumbnail"), 1234u);
    // Position 2 is the null ExpirationDate: a null has size 0 and does not throw.
    EXPECT_EQ(r.GetBinarySize(2), 0u);
    // Compared as text, because GetInt32 could not hold 4000000000.
    EXPECT_EQ(r.GetString(3), std::to_string(big));
}

TEST_P(ReaderAdditions, PicturesGoInAsPngAndComeBack)
{
    // The picture goes into a row that is already there, so Company must have one before the test
    // starts. Read has to come first, as the setters and Update work on the current row.
    CSqlDataReader w = CSqlCommand("select CompanyLogo from Company", q).ExecuteUpdateableQuery();
    ASSERT_TRUE(w.Read());
    CHvUIBmp picture;
    // The sides differ so that a swap of width and height would show.
    picture.SetImage(PfImage(31, 17, PfRgba{10, 200, 30, 255}));
    ASSERT_TRUE(w.SetBitmap("CompanyLogo", picture));
    w.Update();
    CSqlDataReader r = CSqlCommand("select CompanyLogo, LogoFileName from Company", q).ExecuteQuery();
    ASSERT_TRUE(r.Read());
    CHvUIBmp back;
    ASSERT_TRUE(r.GetBitmap("CompanyLogo", back));
    EXPECT_EQ(back.Image().Width(), 31);
    EXPECT_EQ(back.Image().Height(), 17);
    // back still holds the 31 x 17 picture from the read above. A failed read must empty it, or a
    // caller would go on showing the previous picture.
    EXPECT_FALSE(r.GetBitmap("LogoFileName", back)); // null
    EXPECT_FALSE(back.isImage());

    // Bytes that are no picture, and a picture announcing 30,000 x 30,000
    // pixels, are refused without a huge allocation.
    std::vector<uint8_t> png;
    // A valid 1 x 1 picture serves as the base for the damaged ones. In a PNG, 8 bytes of
    // signature, 4 of length and 4 of chunk type come first, so the width starts at byte 16 and
    // the height at byte 20.
    ASSERT_TRUE(PfEncodePng(PfImage(1, 1), png));
    std::vector<uint8_t> huge = png;
    const uint8_t side[] = {0x00, 0x00, 0x75, 0x30}; // 30000 big-endian, in IHDR
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    // The third case stops after 20 bytes, right behind the width, so the header itself is
    // incomplete. Each pass overwrites the logo the pass before it stored.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{'n', 'o', 'p', 'e'}, huge,
                                              std::vector<uint8_t>(png.begin(), png.begin() + 20)}) {
        CSqlDataReader u = CSqlCommand("select CompanyLogo from Company", q).ExecuteUpdateableQuery();
        ASSERT_TRUE(u.Read());
        // SetBinary stores the bytes as given, which lets data that SetBitmap would not produce
        // reach the column.
        u.SetBinary(0, bytes.data(), bytes.size());
        u.Update();
        CSqlDataReader again = CSqlCommand("select CompanyLogo from Company", q).ExecuteQuery();
        ASSERT_TRUE(again.Read());
        EXPECT_FALSE(again.GetBitmap("CompanyLogo", back));
    }
}

// The defaults are checked before anything is set, so the test relies on starting with untouched
// settings.
TEST_P(ReaderAdditions, ProposalSettingsHaveTheirDefaultsAndKeepWhatIsSet)
{
    CRegistry s;
    // This default is built from the database path, so it is compared with that path and not with
    // a fixed text.
    EXPECT_EQ(s.GetTutorialPath(), AppendPathEx(s.GetDatabasePath(), "Tutorials"));
    EXPECT_EQ(s.GetDefaultTemplates(), "");
    EXPECT_EQ(s.GetCustomerSortOption(), 2);
    EXPECT_EQ(s.GetHorticopiaPath(), "");
    EXPECT_FALSE(s.GetQuickBooksIntegration());
    EXPECT_FALSE(s.GetQuickBooksDisconnectedIntegration());
    EXPECT_EQ(s.GetCompanyFileName(), "");
    EXPECT_EQ(s.GetCashAccount(), "");
    EXPECT_EQ(s.GetIncomeAccount(), "");
    EXPECT_EQ(s.GetCurrencySymbol(), "$");
    EXPECT_EQ(s.GetGridFontSize(), 8);

    // Each value set differs from its default (0 against 2, 11 against 8, true against false), so
    // a setter that did nothing would be noticed.
    s.SetTutorialPath("/opt/tut");
    s.SetDefaultTemplates("Plants /Care");
    s.SetCustomerSortOption(0);
    s.SetHorticopiaPath("/opt/h/hort");
    s.SetQuickBooksIntegration(true);
    s.SetQuickBooksDisconnectedIntegration(true);
    s.SetCompanyFileName("/data/c.qbw");
    s.SetCashAccount("80000010");
    s.SetIncomeAccount("80000011");
    // One character of three UTF-8 bytes; all three must survive.
    s.SetCurrencySymbol("\xe2\x82\xac");
    s.SetGridFontSize(11);
    // A second object reads what the first one set: the values live outside the object that set
    // them.
    CRegistry t;
    EXPECT_EQ(t.GetTutorialPath(), "/opt/tut");
    EXPECT_EQ(t.GetDefaultTemplates(), "Plants /Care");
    EXPECT_EQ(t.GetCustomerSortOption(), 0);
    EXPECT_EQ(t.GetHorticopiaPath(), "/opt/h/hort");
    EXPECT_TRUE(t.GetQuickBooksIntegration());
    EXPECT_TRUE(t.GetQuickBooksDisconnectedIntegration());
    EXPECT_EQ(t.GetCompanyFileName(), "/data/c.qbw");
    EXPECT_EQ(t.GetCashAccount(), "80000010");
    EXPECT_EQ(t.GetIncomeAccount(), "80000011");
    EXPECT_EQ(t.GetCurrencySymbol(), "\xe2\x82\xac");
    EXPECT_EQ(t.GetGridFontSize(), 11);
}

TEST_P(ReaderAdditions, XmlDocumentsAreWrittenAndReadBack)
{
    const std::string path = AppendPathEx(Folder(), "customers.xml");
    {
        // This document ends with its block, so what is checked afterwards can come only from the
        // file.
        CXmlDocument doc;
        doc.CreateDeclaration();
        CXmlElement root = doc.CreateRoot("Customers");
        CXmlElement c = root.AppendElement("Customer");
        c.SetAttribute("id", "12");
        // The ampersand and angle brackets must be escaped when written and restored when read.
        c.AppendTextElement("Company", "O'Brien & <Sons>");
        c.AppendTextElement("City", "M\xc3\xbcnchen");
        ASSERT_TRUE(doc.Save(path));
    }
    CXmlDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Open(path, &error)) << error;
    CXmlElement root = doc.GetRoot();
    EXPECT_EQ(root.GetName(), "Customers");
    CXmlElement c(root.GetChild("Customer"));
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetAttribute("id"), "12");
    std::vector<std::pair<std::string, std::string>> children;
    // The walk ends at an invalid node, which is what GetNextSibling gives after the last child.
    // Exactly two entries are expected, so the file's line breaks and indentation must not turn up
    // as children.
    for (CXmlNode n = c.GetFirstChild(); n.IsValid(); n = n.GetNextSibling())
        children.push_back({n.GetName(), n.GetText()});
    EXPECT_EQ(children, (std::vector<std::pair<std::string, std::string>>{{"Company", "O'Brien & <Sons>"},
                                                                            {"City", "M\xc3\xbcnchen"}}));
    // A node is a handle into the document: text set through city is seen by a fresh GetChild.
    CXmlNode city = c.GetChild("City");
    ASSERT_TRUE(city.SetText("Wien"));
    EXPECT_EQ(c.GetChild("City").GetText(), "Wien");
    EXPECT_FALSE(c.GetChild("Missing").IsValid());

    // Not XML: refused with a reason, the document empty, the file as it was.
    std::ofstream(AppendPathEx(Folder(), "bad.xml")) << "<a><b></a>";
    // doc still holds the customers here; a failed Open must drop them and not leave the old
    // content looking like the new file's.
    EXPECT_FALSE(doc.Open(AppendPathEx(Folder(), "bad.xml"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(doc.GetRoot().IsValid());
    EXPECT_FALSE(doc.Save("/nonexistent-folder/x.xml"));

    // One document element, with only comments, instructions and the
    // declaration beside it; the parser alone would take the others.
    const struct {
        const char* text;
        bool read;
    } texts[] = {
        {"<a/>", true},
        {"<?xml version=\"1.0\"?><!-- made by hand --><?pi x?><a>t<![CDATA[c]]></a>", true},
        {"", false},
        {"<!-- only a comment -->", false},
        // Plain text outside the element is dropped by the parser itself.
        {"text<a/>", true},
        {"<a/>text", true},
        {"<![CDATA[x]]><a/>", false},
        {"<a/><b/>", false},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        // Cleared each time, so that a reason left by an earlier refused text is not taken for
        // this one's.
        error.clear();
        EXPECT_EQ(doc.Parse(t.text, &error), t.read);
        EXPECT_EQ(doc.GetRoot().IsValid(), t.read);
        EXPECT_EQ(error.empty(), t.read);
    }

    // Whitespace that is an element's whole text is a value and survives a
    // save; whitespace between elements does not, however it was written.
    {
        CXmlDocument saved;
        CXmlElement root = saved.CreateRoot("Customer");
        root.AppendTextElement("Company", " ");
        root.AppendTextElement("City", "\n");
        // Goes through text and back, where a lone space or line end could be mistaken for
        // indentation.
        ASSERT_TRUE(doc.Parse(saved.ToText(), &error)) << error;
        EXPECT_EQ(doc.GetRoot().GetChild("Company").GetText(), " ");
        EXPECT_EQ(doc.GetRoot().GetChild("City").GetText(), "\n");
    }
    const struct {
        const char* text;
        const char* written;
    } spaces[] = {
        {"<a>&#10;</a>", "<a>\n</a>\n"},
        {"<a>&#32;</a>", "<a> </a>\n"},
        {"<a><b/>&#32;<c/></a>", "<a>\n  <b />\n  <c />\n</a>\n"},
        {"<a>\n  <b/>\n</a>", "<a>\n  <b />\n</a>\n"},
        // A carriage return read back as a line end, as a typed one is.
        {"<a>x&#13;y&#13;&#10;z</a>", "<a>x\ny\nz</a>\n"},
        {"<a><![CDATA[x\ry]]></a>", "<a><![CDATA[x\ny]]></a>\n"},
        // A reference to character 0 ends the text there.
        {"<a>&#00;</a>", "<a />\n"},
        {"<a>x&#0;y</a>", "<a>x</a>\n"},
    };
    for (const auto& t : spaces) {
        SCOPED_TRACE(t.text);
        ASSERT_TRUE(doc.Parse(t.text, &error)) << error;
        // None of the texts has a declaration, yet ToText puts one first.
        const std::string written = std::string("<?xml version=\"1.0\"?>\n") + t.written;
        EXPECT_EQ(doc.ToText(), written);
        // Writing must be stable: the output, parsed and written again, gives the same text. In
        // "x&#13;y&#13;&#10;z" the lone return and the return with line feed each become one line
        // feed, and a second round changes nothing more.
        CXmlDocument again;
        ASSERT_TRUE(again.Parse(doc.ToText(), &error)) << error;
        EXPECT_EQ(again.ToText(), written);
    }
}

// TEST_P bodies run only for the parameters instantiated here; without this line the fixture's
// tests would not run on either engine.
DB_TEST_ENGINES(ReaderAdditions);

} // namespace
