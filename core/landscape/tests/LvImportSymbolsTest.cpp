// The symbol import over the catalogue's symbol rows: rows without a symbol
// or a library are marked imported, an object that has its symbol is told
// and marked, a row whose library does not open waits for the next import,
// and Escape stops the import.
#include <string>
#include <vector>

#include "core/landscape/tests/LvCatalogueFixture.h"

namespace {

class ImportSymbols : public LvCatalogueTest {
protected:
    void Symbol(int objectId, int imageIndex, bool imported = false)
    {
        Run("insert into Symbols (ObjectID, SymbolImageIndex, SymbolSizeLength, SymbolSizeWidth, SymbolImported)"
            " values (@O, @I, '12\"', 'NaN', @M)",
            {{"@O", objectId}, {"@I", imageIndex}, {"@M", imported}});
    }
    bool Imported(int objectId)
    {
        std::unique_ptr<HvQuery> q(Db().CreateQuery("select SymbolImported from Symbols where ObjectID = @O",
                                                    {{"@O", objectId}}, nullptr));
        return q->Read() && q->GetInteger(0, 0) != 0;
    }
    bool Shown(const std::string& text) const
    {
        for (const std::string& s : m_ui.status)
            if (s == text)
                return true;
        return false;
    }
};

class EscapeHeld : public PfTestUi {
public:
    bool IsEscapeDown() override { return true; }
};

TEST_P(ImportSymbols, RowsAreMarkedOrKeptForLater)
{
    Garden();
    Symbol(1, 0);  // no library: marked
    Symbol(2, -1); // no symbol: marked
    Symbol(9, 4);  // has its symbol already: told and marked
    Symbol(5, 2);  // its library does not open: kept for later
    Symbol(3, 1, true);
    ASSERT_TRUE(Index().Update());
    Index().SetSymbol(9, 2, 3);
    Index().SetSymbol(5, 1, -1);
    m_messages.clear();
    m_ui.status.clear();

    app->ImportSymbols();
    EXPECT_TRUE(Imported(1));
    EXPECT_TRUE(Imported(2));
    EXPECT_TRUE(Imported(9));
    EXPECT_FALSE(Imported(5));
    EXPECT_TRUE(Imported(3));
    EXPECT_TRUE(Shown("Symbol 'Zinnia' already exists and will not be reimported (9).")) << testing::PrintToString(m_ui.status);
    EXPECT_TRUE(Shown("Importing symbol 4 of 4. Please wait or press ESCAPE to abort."));
    EXPECT_TRUE(Shown("Unable to import 3 symbols (Red Maple,Rose,Ivy)")) << testing::PrintToString(m_ui.status);
    EXPECT_TRUE(m_messages.empty()); // nothing was created

    // Only the row kept for later is tried again.
    m_ui.status.clear();
    app->ImportSymbols();
    EXPECT_TRUE(Shown("Importing symbol 1 of 1. Please wait or press ESCAPE to abort."));
    EXPECT_TRUE(Shown("Unable to import 1 symbols (Ivy)"));
    EXPECT_FALSE(Imported(5));
}

TEST_P(ImportSymbols, NothingToImportSaysNothing)
{
    Garden();
    Symbol(1, 0, true);
    m_ui.status.clear();
    app->ImportSymbols();
    EXPECT_TRUE(m_ui.status.empty()) << testing::PrintToString(m_ui.status);
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(ImportSymbols, EscapeStopsWithTheFailure)
{
    Garden();
    Symbol(1, 0);
    Symbol(2, -1);
    ASSERT_TRUE(Index().Update());
    EscapeHeld escape;
    app->ImportSymbols();
    EXPECT_FALSE(Imported(1));
    EXPECT_FALSE(Imported(2));
    bool told = false;
    for (const std::string& s : escape.status)
        told = told || s == "Unable to import symbols from database";
    EXPECT_TRUE(told) << testing::PrintToString(escape.status);
}

TEST_P(ImportSymbols, WithoutACatalogueTheImportFails)
{
    app->CloseObjectDatabase();
    m_ui.status.clear();
    app->ImportSymbols();
    EXPECT_TRUE(Shown("Unable to import symbols from database"));
}

DB_TEST_ENGINES(ImportSymbols);

} // namespace
