#pragma once
// The shared settings of the catalogue programs (database folder and servers,
// connection kind, backup, image, user, render and symbol folders, number
// symbols, naming choice, company logo), kept in the settings store.
#include <cstdint>
#include <string>

#include "platform/PfGdiTypes.h"

class PfSettings;

class CRegistry {
public:
    // Where the settings live: the process-wide store unless a test gives its
    // own. The store must outlive its use here.
    static void UseStore(PfSettings* store);

    // The database folder; when none is set, the user's data folder
    // ($XDG_DATA_HOME/Halvern/Verdigo/Database), where the embedded databases
    // are made on first start.
    std::string GetDatabasePath() const;
    bool SetDatabasePath(const std::string& path);
    static std::string DefaultDatabasePath();

    // 0: database files (the embedded engine); 1: a database server.
    int GetConnectionType() const;
    bool SetConnectionType(int type);

    // The source of each database as CSqlConnection::SetDatabaseConnection
    // takes it: for kind 0 the file in the database folder unless a path is
    // set; for kind 1 the server connection text that is set.
    std::string GetObjectServer() const;
    std::string GetQuoteServer() const;
    std::string GetGreenhouseServer() const;
    bool SetObjectServer(const std::string& source);
    bool SetQuoteServer(const std::string& source);
    bool SetGreenhouseServer(const std::string& source);

    // Backups go here; by default the folder "Backup" in the database folder.
    std::string GetBackupPath() const;
    bool SetBackupPath(const std::string& path);

    std::string GetImagePath() const;
    bool SetImagePath(const std::string& path);
    std::string GetUserPath() const;
    bool SetUserPath(const std::string& path);
    std::string GetRenderPath() const;
    bool SetRenderPath(const std::string& path);
    std::string GetSymbolPath() const;
    bool SetSymbolPath(const std::string& path);

    // The first run of the suite's programs on this account: true until a
    // program clears it (the image editor, after its climate-zone question).
    bool IsVirgin() const;
    bool SetIsVirgin(bool virgin);

    int GetThumbnailSize() const; // pixels, 100 by default
    bool SetThumbnailSize(int size);
    std::string GetDecimalSymbol() const;   // "." by default
    bool SetDecimalSymbol(const std::string& symbol);
    std::string GetThousandsSymbol() const; // "," by default
    bool SetThousandsSymbol(const std::string& symbol);

    // Which name of an object is shown: 0 common, 1 botanical, 2 Spanish.
    int GetShowSymbolAs() const;
    bool SetShowSymbolAs(int choice);

    std::string GetCompanyLogo() const;
    bool SetCompanyLogo(const std::string& path);

    // The user's climate zones as a mask (bit n is zone n); all ten by default.
    unsigned GetClimateZone() const;
    bool SetClimateZone(unsigned mask);

    // ---- The proposal program's settings ----------------------------------
    // The folder of the tutorials program; the database folder's "Tutorials" by default.
    std::string GetTutorialPath() const;
    bool SetTutorialPath(const std::string& path);
    // The default presentation templates: names joined by " /"; empty by default.
    std::string GetDefaultTemplates() const;
    bool SetDefaultTemplates(const std::string& names);
    // How customer lists name people: 0 "First M. Last", 1 "First Middle
    // Last", 2 "Last, First M." (the default), 3 "Last, First Middle".
    int GetCustomerSortOption() const;
    bool SetCustomerSortOption(int option);
    // The outside plant-information program; empty until it was found.
    std::string GetHorticopiaPath() const;
    bool SetHorticopiaPath(const std::string& path);
    // The accounting link: integration on, and working without a running
    // accounting program (both off by default).
    bool GetQuickBooksIntegration() const;
    bool SetQuickBooksIntegration(bool on);
    bool GetQuickBooksDisconnectedIntegration() const;
    bool SetQuickBooksDisconnectedIntegration(bool on);
    // The accounting program's company file and the ids of its cash and
    // income accounts; empty by default.
    std::string GetCompanyFileName() const;
    bool SetCompanyFileName(const std::string& path);
    std::string GetCashAccount() const;
    bool SetCashAccount(const std::string& id);
    std::string GetIncomeAccount() const;
    bool SetIncomeAccount(const std::string& id);
    std::string GetCurrencySymbol() const; // "$" by default
    bool SetCurrencySymbol(const std::string& symbol);
    int GetGridFontSize() const;           // points, 8 by default
    bool SetGridFontSize(int points);

    // ---- The proposal window's settings ------------------------------------
    // Where the currency symbol stands: 0 before the amount, 1 after it, 2 and
    // 3 the same with a blank between; 0 by default. The stored number comes
    // back as it is: readers treat a number outside 0 to 3 as 0.
    int GetCurrencyIndicator() const;
    bool SetCurrencyIndicator(int indicator);
    // Whether overriding a proposal's total warns first: "Y" (the default) or "N".
    std::string GetShowOverrideWarning() const;
    bool SetShowOverrideWarning(const std::string& yesNo);
    // The income account new proposal rows take for the accounting
    // program's company file; the settings keep one, whatever the file.
    std::string GetIncomeAccountListID(const std::string& companyFile) const;

    // ---- The catalogue editor's, price windows' and search's settings -------
    // The language of the catalogue words (a Translation LocaleID); 1033 by default.
    int GetLocale() const;
    bool SetLocale(int locale);
    // Whether the loader makes every thumbnail anew instead of reading the
    // stored one; off by default.
    bool GetRegenerate() const;
    bool SetRegenerate(bool on);
    // The edge of a stored thumbnail: the thumbnail size setting.
    int GetThumbsize() const;

    // Window rectangles in screen pixels, as last stored; an empty rectangle
    // (width or height 0) when none was stored. Readers fit what they read
    // on the screen (util/sql/FitWindowRect.h) before they use it.
    PfRect GetPriceAllRect() const;
    bool SetPriceAllRect(const PfRect& rect);
    PfRect GetPriceProjectRect() const;
    bool SetPriceProjectRect(const PfRect& rect);
    PfRect GetPriceCategoryRect() const;
    bool SetPriceCategoryRect(const PfRect& rect);
    PfRect GetObjectRect() const;
    bool SetObjectRect(const PfRect& rect);
    PfRect GetAssemblyRect() const;
    bool SetAssemblyRect(const PfRect& rect);

    // The catalogue search's saved selections, each a 32-bit mask as the
    // search lays it out, and the name text. By default everything "All",
    // Contains, all sizes from index 0 to 13, no name.
    uint32_t GetCategoriesSelection() const;
    bool SetCategoriesSelection(uint32_t bits);
    uint32_t GetSunSelection() const;
    bool SetSunSelection(uint32_t bits);
    uint32_t GetFlowerColorSelection() const;
    bool SetFlowerColorSelection(uint32_t bits);
    uint32_t GetFlowerSeasonSelection() const;
    bool SetFlowerSeasonSelection(uint32_t bits);
    uint32_t GetClimateZoneSelection() const;
    bool SetClimateZoneSelection(uint32_t bits);
    // The stored number as it is; the search treats anything but 0 to 2 as 3.
    int GetNameComparisonType() const;
    bool SetNameComparisonType(int type);
    int GetAllSizesSelection() const;
    bool SetAllSizesSelection(int on);
    // Combo box indexes as stored; the search checks them against its list.
    int GetHeightFromSelection() const;
    bool SetHeightFromSelection(int index);
    int GetHeightToSelection() const;
    bool SetHeightToSelection(int index);
    std::string GetNameSelection() const;
    bool SetNameSelection(const std::string& name);

    // The database file names in the database folder.
    static constexpr const char* kObjectFile = "Verdigo-Object.mdb";
    static constexpr const char* kQuoteFile = "Verdigo-Quote.mdb";
    static constexpr const char* kGreenhouseFile = "Verdigo-Greenhouse.mdb";

private:
    std::string Text(const char* name, const std::string& fallback) const;
    bool SetText(const char* name, const std::string& value);
    unsigned Number(const char* name, unsigned fallback) const;
    bool SetNumber(const char* name, unsigned value);
    std::string Source(const char* name, const char* file) const;
    PfRect Rect(const char* name) const;
    bool SetRect(const char* name, const PfRect& rect);
};
