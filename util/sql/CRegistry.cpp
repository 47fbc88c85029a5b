/*
 * Reads and writes the programs' settings as texts and unsigned numbers under one settings key.
 * The public getters and setters go through Text, SetText, Number and SetNumber, which ask store()
 * for the settings store on each call, so objects of this class hold no values and see each
 * other's changes at once. Folder defaults are computed when read: they start from the database
 * folder, which itself falls back to the user's data folder. Source picks a database's file or
 * server text by the connection type, and Rect and SetRect spread a rectangle over four numbers.
 * Setters return the store's own success result and check no ranges.
 */
#include "util/sql/CRegistry.h"

#include <cstdlib>

#include "platform/PfSettings.h"
#include "util/sql/CSql.h"

namespace {

// Reads and writes must share this key, otherwise a stored value would not be found again.
// Changing it leaves settings already stored behind, and the defaults return.
constexpr const char* kKey = "Software\\Halvern\\Common\\Settings";

// Returns a reference to the pointer itself, so that UseStore can assign it and store() can read
// it. The static is initialized on the first call, which makes it usable even from the
// constructors of other static objects. Later assignments take no lock, so the store has to be
// chosen before other threads read settings.
PfSettings*& storeSlot()
{
    static PfSettings* store = nullptr;
    return store;
}

// The choice is made anew on each call: a store given to UseStore takes effect with the next read
// or write, and PfSettings::Instance() is not touched while one is set.
PfSettings& store()
{
    PfSettings* s = storeSlot();
    return s ? *s : PfSettings::Instance();
}

} // namespace

// The pointer is kept but not owned. Passing null goes back to the process-wide store.
void CRegistry::UseStore(PfSettings* s)
{
    storeSlot() = s;
}

// An empty stored text counts as not set, so storing "" through SetText is how a text setting
// returns to its default. A caller can't tell the two cases apart.
std::string CRegistry::Text(const char* name, const std::string& fallback) const
{
    std::optional<std::string> v = store().GetString(PfSettingsRoot::CurrentUser, kKey, name);
    return v && !v->empty() ? *v : fallback;
}

bool CRegistry::SetText(const char* name, const std::string& value)
{
    return store().SetString(kKey, name, value);
}

// Unlike Text, this uses the fallback only when the store has no number. A stored 0 is a real
// value and comes back as 0, which the switches with a default of 1 depend on.
unsigned CRegistry::Number(const char* name, unsigned fallback) const
{
    std::optional<uint32_t> v = store().GetNumber(PfSettingsRoot::CurrentUser, kKey, name);
    return v ? *v : fallback;
}

bool CRegistry::SetNumber(const char* name, unsigned value)
{
    return store().SetNumber(kKey, name, value);
}

std::string CRegistry::DefaultDatabasePath()
{
    // A relative XDG_DATA_HOME is ignored, as the base directory convention asks; otherwise the
    // database folder would depend on the directory the program was started in.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/') {
        base = data;
    } else {
        // With HOME=/home/user and no XDG_DATA_HOME the result is
        // /home/user/.local/share/Halvern/Verdigo/Database. An unset or empty HOME gives
        // /tmp/.local/share/Halvern/Verdigo/Database, so the path stays absolute.
        const char* home = std::getenv("HOME");
        base = AppendPathEx(home && *home ? home : "/tmp", ".local/share");
    }
    return AppendPathEx(base, "Halvern/Verdigo/Database");
}

// The default is worked out before Text runs, even when a folder is stored. It only builds a
// string and creates nothing on disk.
std::string CRegistry::GetDatabasePath() const { return Text("DatabasePath", DefaultDatabasePath()); }
bool CRegistry::SetDatabasePath(const std::string& path) { return SetText("DatabasePath", path); }

int CRegistry::GetConnectionType() const { return static_cast<int>(Number("ConnectionType", 0)); }
bool CRegistry::SetConnectionType(int type) { return SetNumber("ConnectionType", static_cast<unsigned>(type)); }

// Both connection kinds read the same stored name, so a text set for one kind is still returned
// after a switch to the other.
std::string CRegistry::Source(const char* name, const char* file) const
{
    std::string set = Text(name, "");
    // For a server the text is returned even when empty, because a file path would be no use as
    // connection text; CSqlConnection::Open then reports that no server is set. For other types a
    // stored text wins over the default file.
    if (GetConnectionType() == CSqlConnection::kServer || !set.empty())
        return set;
    return AppendPathEx(GetDatabasePath(), file);
}

std::string CRegistry::GetObjectServer() const { return Source("ObjectServer", kObjectFile); }
std::string CRegistry::GetQuoteServer() const { return Source("QuoteServer", kQuoteFile); }
std::string CRegistry::GetGreenhouseServer() const { return Source("GreenhouseServer", kGreenhouseFile); }
bool CRegistry::SetObjectServer(const std::string& s) { return SetText("ObjectServer", s); }
bool CRegistry::SetQuoteServer(const std::string& s) { return SetText("QuoteServer", s); }
bool CRegistry::SetGreenhouseServer(const std::string& s) { return SetText("GreenhouseServer", s); }

// The default follows the database folder: with /data/plants stored there, this gives
// /data/plants/Backup, and moving the database folder moves it too. Once a path is stored here it
// stays fixed. The image, user, render, symbol and tutorial folders work the same way.
std::string CRegistry::GetBackupPath() const { return Text("BackupPath", AppendPathEx(GetDatabasePath(), "Backup")); }
bool CRegistry::SetBackupPath(const std::string& path) { return SetText("BackupPath", path); }

std::string CRegistry::GetImagePath() const { return Text("ImagePath", AppendPathEx(GetDatabasePath(), "Images")); }
bool CRegistry::SetImagePath(const std::string& path) { return SetText("ImagePath", path); }
std::string CRegistry::GetUserPath() const { return Text("UserPath", AppendPathEx(GetDatabasePath(), "User")); }
bool CRegistry::SetUserPath(const std::string& path) { return SetText("UserPath", path); }
std::string CRegistry::GetRenderPath() const { return Text("RenderPath", AppendPathEx(GetDatabasePath(), "Render")); }
bool CRegistry::SetRenderPath(const std::string& path) { return SetText("RenderPath", path); }
std::string CRegistry::GetSymbolPath() const { return Text("SymbolPath", AppendPathEx(GetDatabasePath(), "Symbols")); }
bool CRegistry::SetSymbolPath(const std::string& path) { return SetText("SymbolPath", path); }

// Absent reads as 1, so a new account starts as true. SetIsVirgin(false) stores 0, which Number
// keeps apart from absent.
bool CRegistry::IsVirgin() const { return Number("Virgin", 1) != 0; }
bool CRegistry::SetIsVirgin(bool virgin) { return SetNumber("Virgin", virgin ? 1u : 0u); }

// The store holds unsigned numbers, so the int settings are cast both ways: -1 is stored as
// 4294967295 and comes back as -1. The number is not checked, so a stored 0 is returned as a size
// of 0.
int CRegistry::GetThumbnailSize() const { return static_cast<int>(Number("ThumbnailSize", 100)); }
bool CRegistry::SetThumbnailSize(int size) { return SetNumber("ThumbnailSize", static_cast<unsigned>(size)); }
std::string CRegistry::GetDecimalSymbol() const { return Text("DecimalSymbol", "."); }
bool CRegistry::SetDecimalSymbol(const std::string& s) { return SetText("DecimalSymbol", s); }
// Storing an empty text brings the comma back, since Text takes it as not set.
std::string CRegistry::GetThousandsSymbol() const { return Text("ThousandsSymbol", ","); }
bool CRegistry::SetThousandsSymbol(const std::string& s) { return SetText("ThousandsSymbol", s); }

int CRegistry::GetShowSymbolAs() const { return static_cast<int>(Number("ShowSymbolAs", 0)); }
bool CRegistry::SetShowSymbolAs(int choice) { return SetNumber("ShowSymbolAs", static_cast<unsigned>(choice)); }

std::string CRegistry::GetCompanyLogo() const { return Text("CompanyLogo", ""); }
bool CRegistry::SetCompanyLogo(const std::string& path) { return SetText("CompanyLogo", path); }

// 2046 is 2 + 4 + ... + 1024, which sets bits 1 to 10 and leaves bit 0 clear. A stored 0 is kept
// as a mask with no zone.
unsigned CRegistry::GetClimateZone() const { return Number("ClimateZone", 2046); }
bool CRegistry::SetClimateZone(unsigned mask) { return SetNumber("ClimateZone", mask); }

// Each setting of the proposal program once, with its stored name and default.
namespace {
// Getter and setter share these constants, so the two can't drift apart in spelling. The quoted
// texts are the stored names: renaming a constant is harmless, but changing its text loses the
// users' stored value.
constexpr const char* kTutorialPath = "TutorialPath";
constexpr const char* kDefaultTemplates = "DefaultTemplates";
constexpr const char* kCustomerSortOption = "CustomerSortOption";
constexpr unsigned kCustomerSortDefault = 2;
constexpr const char* kHorticopiaPath = "HorticopiaPath";
constexpr const char* kQuickBooksIntegration = "QuickBooksIntegration";
constexpr const char* kQuickBooksDisconnected = "QuickBooksDisconnectedIntegration";
constexpr const char* kCompanyFileName = "CompanyFileName";
constexpr const char* kCashAccount = "CashAccount";
constexpr const char* kIncomeAccount = "IncomeAccount";
constexpr const char* kCurrencySymbol = "CurrencySymbol";
constexpr const char* kCurrencyDefault = "$";
constexpr const char* kGridFontSize = "GridFontSize";
constexpr unsigned kGridFontDefault = 8;
} // namespace

std::string CRegistry::GetTutorialPath() const { return Text(kTutorialPath, AppendPathEx(GetDatabasePath(), "Tutorials")); }
bool CRegistry::SetTutorialPath(const std::string& path) { return SetText(kTutorialPath, path); }
std::string CRegistry::GetDefaultTemplates() const { return Text(kDefaultTemplates, ""); }
bool CRegistry::SetDefaultTemplates(const std::string& names) { return SetText(kDefaultTemplates, names); }
int CRegistry::GetCustomerSortOption() const { return static_cast<int>(Number(kCustomerSortOption, kCustomerSortDefault)); }
bool CRegistry::SetCustomerSortOption(int option) { return SetNumber(kCustomerSortOption, static_cast<unsigned>(option)); }
std::string CRegistry::GetHorticopiaPath() const { return Text(kHorticopiaPath, ""); }
bool CRegistry::SetHorticopiaPath(const std::string& path) { return SetText(kHorticopiaPath, path); }
// A number other than 0 reads as on, while the setter writes just 1 or 0.
bool CRegistry::GetQuickBooksIntegration() const { return Number(kQuickBooksIntegration, 0) != 0; }
bool CRegistry::SetQuickBooksIntegration(bool on) { return SetNumber(kQuickBooksIntegration, on ? 1 : 0); }
bool CRegistry::GetQuickBooksDisconnectedIntegration() const { return Number(kQuickBooksDisconnected, 0) != 0; }
bool CRegistry::SetQuickBooksDisconnectedIntegration(bool on) { return SetNumber(kQuickBooksDisconnected, on ? 1 : 0); }
std::string CRegistry::GetCompanyFileName() const { return Text(kCompanyFileName, ""); }
bool CRegistry::SetCompanyFileName(const std::string& path) { return SetText(kCompanyFileName, path); }
std::string CRegistry::GetCashAccount() const { return Text(kCashAccount, ""); }
bool CRegistry::SetCashAccount(const std::string& id) { return SetText(kCashAccount, id); }
std::string CRegistry::GetIncomeAccount() const { return Text(kIncomeAccount, ""); }
bool CRegistry::SetIncomeAccount(const std::string& id) { return SetText(kIncomeAccount, id); }
std::string CRegistry::GetCurrencySymbol() const { return Text(kCurrencySymbol, kCurrencyDefault); }
bool CRegistry::SetCurrencySymbol(const std::string& symbol) { return SetText(kCurrencySymbol, symbol); }
int CRegistry::GetGridFontSize() const { return static_cast<int>(Number(kGridFontSize, kGridFontDefault)); }
bool CRegistry::SetGridFontSize(int points) { return SetNumber(kGridFontSize, static_cast<unsigned>(points)); }

// The proposal window's settings, each once with its stored name and default.
namespace {
constexpr const char* kCurrencyIndicator = "CurrencyIndicator";
constexpr unsigned kCurrencyIndicatorDefault = 0;
constexpr const char* kShowOverrideWarning = "ShowOverrideWarning";
constexpr const char* kShowOverrideWarningDefault = "Y";
} // namespace

int CRegistry::GetCurrencyIndicator() const
{
    return static_cast<int>(Number(kCurrencyIndicator, kCurrencyIndicatorDefault));
}
bool CRegistry::SetCurrencyIndicator(int indicator)
{
    return SetNumber(kCurrencyIndicator, static_cast<unsigned>(indicator));
}
// The text is passed on without a check for "Y" or "N"; only an absent or empty one becomes "Y".
std::string CRegistry::GetShowOverrideWarning() const
{
    return Text(kShowOverrideWarning, kShowOverrideWarningDefault);
}
bool CRegistry::SetShowOverrideWarning(const std::string& yesNo)
{
    return SetText(kShowOverrideWarning, yesNo);
}
// The parameter is left unnamed because the result doesn't depend on it. SetIncomeAccount changes
// what this returns.
std::string CRegistry::GetIncomeAccountListID(const std::string& /*companyFile*/) const
{
    return GetIncomeAccount();
}

// The catalogue editor's, price windows' and search's settings.
namespace {
constexpr const char* kLocale = "Locale";
constexpr unsigned kLocaleDefault = 1033;
constexpr const char* kRegenerate = "Regenerate";
// The five rectangle names are prefixes and are not stored by themselves: "PriceAllRect" becomes
// "PriceAllRectLeft", "PriceAllRectTop", "PriceAllRectWidth" and "PriceAllRectHeight".
constexpr const char* kPriceAllRect = "PriceAllRect";
constexpr const char* kPriceProjectRect = "PriceProjectRect";
constexpr const char* kPriceCategoryRect = "PriceCategoryRect";
constexpr const char* kObjectRect = "ObjectRect";
constexpr const char* kAssemblyRect = "AssemblyRect";
constexpr const char* kCategoriesSelection = "SearchCategories";
constexpr const char* kSunSelection = "SearchSun";
constexpr const char* kFlowerColorSelection = "SearchFlowerColor";
constexpr const char* kFlowerSeasonSelection = "SearchFlowerSeason";
// Separate from the "ClimateZone" setting, which has another stored name and another default, so
// saving a search leaves the user's own zones alone.
constexpr const char* kClimateZoneSelection = "SearchClimateZone";
constexpr const char* kNameComparisonType = "SearchNameComparison";
constexpr const char* kAllSizesSelection = "SearchAllSizes";
constexpr const char* kHeightFromSelection = "SearchHeightFrom";
constexpr const char* kHeightToSelection = "SearchHeightTo";
constexpr const char* kNameSelection = "SearchName";
// Bit 31 alone, the default of the five search masks. It differs from a stored 0, which is
// returned as an empty mask.
constexpr uint32_t kAllBit = 0x80000000u;
constexpr unsigned kHeightToDefault = 13;
// The four numbers of a rectangle, each under the rectangle's name and its own.
constexpr const char* kRectParts[4] = {"Left", "Top", "Width", "Height"};
} // namespace

int CRegistry::GetLocale() const { return static_cast<int>(Number(kLocale, kLocaleDefault)); }
bool CRegistry::SetLocale(int locale) { return SetNumber(kLocale, static_cast<unsigned>(locale)); }
bool CRegistry::GetRegenerate() const { return Number(kRegenerate, 0) != 0; }
bool CRegistry::SetRegenerate(bool on) { return SetNumber(kRegenerate, on ? 1u : 0u); }
// It has no setter of its own: SetThumbnailSize changes this value too.
int CRegistry::GetThumbsize() const { return GetThumbnailSize(); }

PfRect CRegistry::Rect(const char* name) const
{
    int v[4] = {};
    // Each missing number reads as 0. The joined name is a temporary that lives until the end of
    // the statement, so its c_str() stays valid during the call to Number.
    for (int i = 0; i < 4; ++i)
        v[i] = static_cast<int>(Number((std::string(name) + kRectParts[i]).c_str(), 0));
    // A missing width or height therefore gives the empty rectangle, whatever the other numbers
    // are. Left and top may be negative, as for a window on a screen left of the main one: -1200
    // is stored as 4294966096 and cast back to -1200.
    if (v[2] <= 0 || v[3] <= 0)
        return {};
    return PfRect{v[0], v[1], v[2], v[3]};
}

bool CRegistry::SetRect(const char* name, const PfRect& rect)
{
    // The order must match kRectParts and the order in which Rect fills its PfRect.
    const int v[4] = {rect.x, rect.y, rect.width, rect.height};
    // SetNumber stands before "&& ok" so that the remaining numbers are still written after one
    // fails; the other way round, the first failure would skip them. On false, the stored
    // rectangle may mix old and new numbers.
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        ok = SetNumber((std::string(name) + kRectParts[i]).c_str(), static_cast<unsigned>(v[i])) && ok;
    return ok;
}

PfRect CRegistry::GetPriceAllRect() const { return Rect(kPriceAllRect); }
bool CRegistry::SetPriceAllRect(const PfRect& r) { return SetRect(kPriceAllRect, r); }
PfRect CRegistry::GetPriceProjectRect() const { return Rect(kPriceProjectRect); }
bool CRegistry::SetPriceProjectRect(const PfRect& r) { return SetRect(kPriceProjectRect, r); }
PfRect CRegistry::GetPriceCategoryRect() const { return Rect(kPriceCategoryRect); }
bool CRegistry::SetPriceCategoryRect(const PfRect& r) { return SetRect(kPriceCategoryRect, r); }
PfRect CRegistry::GetObjectRect() const { return Rect(kObjectRect); }
bool CRegistry::SetObjectRect(const PfRect& r) { return SetRect(kObjectRect, r); }
PfRect CRegistry::GetAssemblyRect() const { return Rect(kAssemblyRect); }
bool CRegistry::SetAssemblyRect(const PfRect& r) { return SetRect(kAssemblyRect, r); }

// The five masks pass through unchanged in both directions, and their bits get no meaning here.
uint32_t CRegistry::GetCategoriesSelection() const { return Number(kCategoriesSelection, kAllBit); }
bool CRegistry::SetCategoriesSelection(uint32_t bits) { return SetNumber(kCategoriesSelection, bits); }
uint32_t CRegistry::GetSunSelection() const { return Number(kSunSelection, kAllBit); }
bool CRegistry::SetSunSelection(uint32_t bits) { return SetNumber(kSunSelection, bits); }
uint32_t CRegistry::GetFlowerColorSelection() const { return Number(kFlowerColorSelection, kAllBit); }
bool CRegistry::SetFlowerColorSelection(uint32_t bits) { return SetNumber(kFlowerColorSelection, bits); }
uint32_t CRegistry::GetFlowerSeasonSelection() const { return Number(kFlowerSeasonSelection, kAllBit); }
bool CRegistry::SetFlowerSeasonSelection(uint32_t bits) { return SetNumber(kFlowerSeasonSelection, bits); }
uint32_t CRegistry::GetClimateZoneSelection() const { return Number(kClimateZoneSelection, kAllBit); }
bool CRegistry::SetClimateZoneSelection(uint32_t bits) { return SetNumber(kClimateZoneSelection, bits); }
int CRegistry::GetNameComparisonType() const { return static_cast<int>(Number(kNameComparisonType, 0)); }
bool CRegistry::SetNameComparisonType(int type) { return SetNumber(kNameComparisonType, static_cast<unsigned>(type)); }
int CRegistry::GetAllSizesSelection() const { return static_cast<int>(Number(kAllSizesSelection, 1)); }
bool CRegistry::SetAllSizesSelection(int on) { return SetNumber(kAllSizesSelection, static_cast<unsigned>(on)); }
// The two height indexes are stored independently: nothing here keeps the lower one below the
// upper one.
int CRegistry::GetHeightFromSelection() const { return static_cast<int>(Number(kHeightFromSelection, 0)); }
bool CRegistry::SetHeightFromSelection(int index) { return SetNumber(kHeightFromSelection, static_cast<unsigned>(index)); }
int CRegistry::GetHeightToSelection() const { return static_cast<int>(Number(kHeightToSelection, kHeightToDefault)); }
bool CRegistry::SetHeightToSelection(int index) { return SetNumber(kHeightToSelection, static_cast<unsigned>(index)); }
std::string CRegistry::GetNameSelection() const
{
    // Text() gives the fallback for an empty stored text too, which is the same here.
    return Text(kNameSelection, "");
}
bool CRegistry::SetNameSelection(const std::string& name) { return SetText(kNameSelection, name); }
