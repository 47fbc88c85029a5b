#include "util/sql/CRegistry.h"

#include <cstdlib>

#include "platform/PfSettings.h"
#include "util/sql/CSql.h"

namespace {

constexpr const char* kKey = "Software\\Halvern\\Common\\Settings";

PfSettings*& storeSlot()
{
    static PfSettings* store = nullptr;
    return store;
}

PfSettings& store()
{
    PfSettings* s = storeSlot();
    return s ? *s : PfSettings::Instance();
}

} // namespace

void CRegistry::UseStore(PfSettings* s)
{
    storeSlot() = s;
}

std::string CRegistry::Text(const char* name, const std::string& fallback) const
{
    std::optional<std::string> v = store().GetString(PfSettingsRoot::CurrentUser, kKey, name);
    return v && !v->empty() ? *v : fallback;
}

bool CRegistry::SetText(const char* name, const std::string& value)
{
    return store().SetString(kKey, name, value);
}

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
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = AppendPathEx(home && *home ? home : "/tmp", ".local/share");
    }
    return AppendPathEx(base, "Halvern/Verdigo/Database");
}

std::string CRegistry::GetDatabasePath() const { return Text("DatabasePath", DefaultDatabasePath()); }
bool CRegistry::SetDatabasePath(const std::string& path) { return SetText("DatabasePath", path); }

int CRegistry::GetConnectionType() const { return static_cast<int>(Number("ConnectionType", 0)); }
bool CRegistry::SetConnectionType(int type) { return SetNumber("ConnectionType", static_cast<unsigned>(type)); }

std::string CRegistry::Source(const char* name, const char* file) const
{
    std::string set = Text(name, "");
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

bool CRegistry::IsVirgin() const { return Number("Virgin", 1) != 0; }
bool CRegistry::SetIsVirgin(bool virgin) { return SetNumber("Virgin", virgin ? 1u : 0u); }

int CRegistry::GetThumbnailSize() const { return static_cast<int>(Number("ThumbnailSize", 100)); }
bool CRegistry::SetThumbnailSize(int size) { return SetNumber("ThumbnailSize", static_cast<unsigned>(size)); }
std::string CRegistry::GetDecimalSymbol() const { return Text("DecimalSymbol", "."); }
bool CRegistry::SetDecimalSymbol(const std::string& s) { return SetText("DecimalSymbol", s); }
std::string CRegistry::GetThousandsSymbol() const { return Text("ThousandsSymbol", ","); }
bool CRegistry::SetThousandsSymbol(const std::string& s) { return SetText("ThousandsSymbol", s); }

int CRegistry::GetShowSymbolAs() const { return static_cast<int>(Number("ShowSymbolAs", 0)); }
bool CRegistry::SetShowSymbolAs(int choice) { return SetNumber("ShowSymbolAs", static_cast<unsigned>(choice)); }

std::string CRegistry::GetCompanyLogo() const { return Text("CompanyLogo", ""); }
bool CRegistry::SetCompanyLogo(const std::string& path) { return SetText("CompanyLogo", path); }

unsigned CRegistry::GetClimateZone() const { return Number("ClimateZone", 2046); }
bool CRegistry::SetClimateZone(unsigned mask) { return SetNumber("ClimateZone", mask); }

// Each setting of the proposal program once, with its stored name and default.
namespace {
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
std::string CRegistry::GetShowOverrideWarning() const
{
    return Text(kShowOverrideWarning, kShowOverrideWarningDefault);
}
bool CRegistry::SetShowOverrideWarning(const std::string& yesNo)
{
    return SetText(kShowOverrideWarning, yesNo);
}
std::string CRegistry::GetIncomeAccountListID(const std::string& /*companyFile*/) const
{
    return GetIncomeAccount();
}
