// The catalogue words in the user's language, on both engines: the
// translation of the Locale setting, the word itself where that language
// has none, and names with quotes bound, not pasted.
#include <gtest/gtest.h>

#include "tests/support/halvern/DbFixture.h"
#include "util/db/HvDbLookups.h"
#include "util/sql/CRegistry.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;

class LocaleString : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        Exec(eDatabase::Object, "insert into Info (InfoID, InfoType, InfoName) values (9001, 3, 'Crimson')");
        Exec(eDatabase::Object, "insert into Info (InfoID, InfoType, InfoName) values (9002, 3, 'O''Hara''s red')");
        Exec(eDatabase::Object, "insert into Info (InfoID, InfoType, InfoName) values (9003, 4, 'Blank')");
        Exec(eDatabase::Object, "insert into Translation (InfoID, LocaleID, DisplayValue) values (9001, 1033, 'Deep red')");
        Exec(eDatabase::Object, "insert into Translation (InfoID, LocaleID, DisplayValue) values (9001, 3082, 'Carmesí')");
        Exec(eDatabase::Object, "insert into Translation (InfoID, LocaleID, DisplayValue) values (9002, 1033, 'Irish red')");
        Exec(eDatabase::Object, "insert into Translation (InfoID, LocaleID, DisplayValue) values (9003, 1033, '')");
    }
};

TEST_P(LocaleString, TheUsersLanguageElseTheWordItself)
{
    const struct {
        int locale, kind;
        const char* name;
        const char* text;
    } cases[] = {
        {1033, 3, "Crimson", "Deep red"},
        {3082, 3, "Crimson", "Carmesí"},
        {1031, 3, "Crimson", "Crimson"},        // no German text
        {1033, 4, "Crimson", "Crimson"},        // another kind's word
        {1033, 3, "O'Hara's red", "Irish red"}, // quotes bound
        {1033, 4, "Blank", "Blank"},            // an empty text counts as none
        {1033, 3, "x' or '1'='1", "x' or '1'='1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRegistry().SetLocale(c.locale);
        std::string text;
        EXPECT_TRUE(GetCurrentLocaleString(c.kind, c.name, text));
        EXPECT_EQ(text, c.text) << c.locale;
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(LocaleString, ADatabaseErrorIsShownAndGivesTheWord)
{
    Exec(eDatabase::Object, "drop table Translation");
    std::string text;
    EXPECT_FALSE(GetCurrentLocaleString(3, "Crimson", text));
    EXPECT_EQ(text, "Crimson");
    EXPECT_EQ(m_messages.size(), 1u);
}

DB_TEST_ENGINES(LocaleString);

} // namespace
