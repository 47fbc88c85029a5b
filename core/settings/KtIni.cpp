#include "core/settings/KtIni.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "base/hv/HvFile.h"
#include "base/lexifile/Lexifile.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGe.h"
#include "platform/PfLocale.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

// The upgrade steps of Init live in KtIniUpgrade.cpp.
void KtIniUpgradeCustomLists();

namespace {

constexpr uint32_t kSubkeyEnvironment = 12;
constexpr KtStatus kStatusBadReference = kMsgErrorBox | CADMSG_SHOWN;
// The bit of the application's second style word of a two-dimensional drawing program.
constexpr uint32_t kStyleDrawing2d = 0x2000000;
// The longest text read for one setting.
constexpr size_t kMaxSettingText = 1024;

const char* const kSubkeys[] = {"", "Display", "Filter", "Macro", "Network", "Path", "Preferences", "Printer",
    "File List", "Startup", "Windows", "Rendering", "Environment"};

size_t sizeOfRow(const KtIniRow& row)
{
    if (KtTypeData(row.type) == KtDataKind::Text)
        return size_t(row.checkOrSize > 0 ? row.checkOrSize : 0);
    return KtDataKindBytes(KtTypeData(row.type));
}

struct ProgramKind {
    bool threeDimensional = false;
    uint32_t secondStyle = kStyleDrawing2d;
};
ProgramKind g_programKind;

// The value store: every setting at a fixed place, seeded with the table's
// defaults when first touched.
class Store {
public:
    Store()
    {
        size_t end = 0;
        m_offset.assign(KtIni::kCount + 1, -1);
        for (int n = 1; n <= KtIni::kCount; ++n) {
            const size_t size = sizeOfRow(*KtIniRowOf(n));
            if (size == 0)
                continue;
            m_offset[n] = int32_t(end);
            end += (size + 7) & ~size_t(7);
        }
        m_buffer.assign(end, 0);
        SeedDefaults();
    }

    uint8_t* Place(int number)
    {
        if (number < 1 || number > KtIni::kCount || m_offset[number] < 0)
            return nullptr;
        return m_buffer.data() + m_offset[number];
    }

    void SeedDefaults();

private:
    std::vector<uint8_t> m_buffer;
    std::vector<int32_t> m_offset;
};

Store& store()
{
    static Store s;
    return s;
}

int32_t measurementSystem() { return KtDefaultNumberSetting(kMeasurementSystem); }

// Copies text into a place of size bytes, cut before a whole character.
void putText(uint8_t* place, size_t size, const char* text)
{
    if (size == 0)
        return;
    CAD_StrCopy(reinterpret_cast<char*>(place), text ? text : "", size);
}

// Puts a value given as text into the store; a text that is not of the
// setting's kind gives the default.
void putParsed(const KtIniRow& row, uint8_t* place, const char* text)
{
    const size_t size = sizeOfRow(row);
    if (KtTypeData(row.type) == KtDataKind::Text) {
        putText(place, size, text);
        return;
    }
    std::vector<uint8_t> value(size, 0);
    if (!KtRegParseValue(row.type, text, value.data(), size))
        KtRegParseValue(row.type, row.deflt, value.data(), size);
    std::memcpy(place, value.data(), size);
}

void putInt(uint8_t* place, int32_t v) { std::memcpy(place, &v, 4); }

int32_t getInt(const uint8_t* place)
{
    int32_t v;
    std::memcpy(&v, place, 4);
    return v;
}

void clamp(const KtIniRow& row, uint8_t* place)
{
    const KtDataKind kind = KtTypeData(row.type);
    if ((kind != KtDataKind::Integer && kind != KtDataKind::Unsigned) || row.checkOrSize != 1)
        return;
    const int32_t v = getInt(place);
    if (v < row.minimum)
        putInt(place, row.minimum);
    else if (v > row.maximum)
        putInt(place, row.maximum);
}

void Store::SeedDefaults()
{
    for (int n = 1; n <= KtIni::kCount; ++n) {
        const KtIniRow& row = *KtIniRowOf(n);
        uint8_t* place = Place(n);
        if (!place)
            continue;
        std::memset(place, 0, sizeOfRow(row));
        putParsed(row, place, row.deflt);
    }
    // The computed settings hold the user's locale from the start, so numbers
    // read and shown before Init use the right separators.
    for (int number : {kMeasurementSystem, kDecimalChar, kSeparatorChar})
        putInt(Place(number), KtDefaultNumberSetting(number));
    putInt(Place(kLeadingZero), 0);
}

std::string keyOf(const KtIniRow& row)
{
    return KtRegProgramKey(row.root) + "\\" + KtIni::SubkeyName(row.subkey);
}

// Writes the stored value of a row with a subkey to the settings file.
void writeThrough(const KtIniRow& row, const uint8_t* place)
{
    PfSettings& settings = KtRegSettings();
    const std::string key = keyOf(row);
    switch (KtTypeData(row.type)) {
    case KtDataKind::Double: settings.SetBinary(key, row.name, place, 8); break;
    case KtDataKind::Text: settings.SetString(key, row.name, reinterpret_cast<const char*>(place)); break;
    default: settings.SetString(key, row.name, KtRegFormatValue(row.type, place)); break;
    }
}

// The folder computed for an empty folder setting; empty for the others.
std::string computedFolder(int number)
{
    if (number == kPathDrawing) {
        std::string docs = KtRegistry::DocumentsFolder();
        HvFile::CreatePath(docs.c_str());
        return docs;
    }
    unsigned id = 0;
    switch (number) {
    case kPathSymbol: id = kIdsSymbols9554; break;
    case kPathMacro: id = kIdsMacros; break;
    case kPathShape:
    case kPathProperty: id = kIdsProperties9818; break;
    case kPathBitmap: id = kIdsBitmaps; break;
    case kPathWizard: id = kIdsSymbols9346; break;
    case kPathTemplate: id = kIdsTemplates; break;
    case kSpellCheckPath:
    case kPathSupport: id = kIdsSupport; break;
    case kPath3DBitmap: id = kIds3DBitmaps; break;
    case kPathTexture: id = kIdsTextures; break;
    case kPathDecal: id = kIdsDecals; break;
    case kPathHatch: id = kIdsHatch9989; break;
    case kPathRender: id = kIdsRender; break;
    case kPathLog: id = kIdsLog; break;
    default: return {};
    }
    const std::string name = Kt_LoadString(nullptr, id);
    if (name.empty())
        return {};
    return KtRegistry::ProgramFolder() + "/" + name;
}

// A text read from the settings files as the store keeps it: UTF-8 (a text
// that is not, written by another tool, is taken as Windows-1252, as older
// files are), at most kMaxSettingText bytes cut before a whole character.
void soundText(std::string& text)
{
    if (!PfTextCodec::IsValidUtf8(text))
        text = PfTextCodec::Windows1252ToUtf8(text);
    if (text.size() <= kMaxSettingText)
        return;
    size_t end = kMaxSettingText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

// A row's values in the settings files, each file looked up once: the
// user's, and for a machine-wide row the machine's, looked up when the
// user's file holds no value of the type asked for.
class RowValues {
public:
    RowValues(const KtIniRow& row, const std::string& key)
        : m_row(row), m_key(key), m_user(KtRegSettings().GetValue(PfSettingsRoot::CurrentUser, key, row.name))
    {
    }

    // The value of that type: the user's first; nullptr when neither has one.
    const PfSettingValue* OfType(PfSettingType type)
    {
        if (m_user.type == type)
            return &m_user;
        if (m_row.root != kRegLocalMachine)
            return nullptr;
        if (!m_machine)
            m_machine = KtRegSettings().GetValue(PfSettingsRoot::LocalMachine, m_key, m_row.name);
        return m_machine->type == type ? &*m_machine : nullptr;
    }
    const PfSettingValue& User() const { return m_user; }

private:
    const KtIniRow& m_row;
    const std::string& m_key;
    PfSettingValue m_user;
    std::optional<PfSettingValue> m_machine;
};

// The text of a row's value in the settings files; nullopt when absent.
std::optional<std::string> readText(RowValues& values)
{
    std::optional<std::string> text;
    if (const PfSettingValue* v = values.OfType(PfSettingType::String))
        text = v->text;
    else if (values.User().type == PfSettingType::Number)
        text = std::to_string(int32_t(values.User().number)); // a whole number written by another tool
    if (text)
        soundText(*text);
    return text;
}

void loadRow(const KtIniRow& row, uint8_t* place)
{
    const size_t size = sizeOfRow(row);
    std::memset(place, 0, size);
    if (row.subkey == 0) {
        switch (row.number) {
        case kMeasurementSystem:
        case kDecimalChar:
        case kSeparatorChar: putInt(place, KtDefaultNumberSetting(row.number)); break;
        default: break;
        }
        return;
    }
    const std::string key = keyOf(row);
    RowValues values(row, key);
    if (KtTypeData(row.type) == KtDataKind::Double) {
        std::optional<double> v;
        if (const PfSettingValue* bytes = values.OfType(PfSettingType::Binary))
            v = KtRegDoubleOf(bytes->data);
        if (!v) {
            double parsed = 0;
            std::optional<std::string> text = readText(values);
            if (text && KtRegParseValue(row.type, text->c_str(), &parsed, 8))
                v = parsed;
        }
        if (!v) {
            double parsed = 0;
            KtRegParseValue(row.type, row.deflt, &parsed, 8);
            v = parsed;
        }
        std::memcpy(place, &*v, 8);
        return;
    }
    std::string text = readText(values).value_or(row.deflt);
    bool write = false;
    if (row.subkey == kSubkeyEnvironment && KtTypeData(row.type) == KtDataKind::Text && text.empty()) {
        text = computedFolder(row.number);
        // Written at once, machine-wide folders too: the user's file is the
        // one the program may write, and it is read first for those keys.
        write = !text.empty();
    } else if (row.number == kDefaultSnaps && strcasecmp(text.c_str(), row.deflt) == 0) {
        if (g_programKind.threeDimensional)
            text = "10";
        else
            text = (g_programKind.secondStyle & kStyleDrawing2d) ? "1024" : "171";
    } else if (row.number == kPenWidthDisplayUnit && text.empty()) {
        text.assign(1, measurementSystem() ? '1' : '0');
        write = true;
    }
    putParsed(row, place, text.c_str());
    clamp(row, place);
    if (write)
        writeThrough(row, place);
}

// "Software\Halvern\<product>\Migrate": values an installer left for the
// program to take over, below the subkeys of the settings.
std::string migrateKey()
{
    std::string key = KtRegProgramKey(kRegCurrentUser);
    const size_t last = key.rfind('\\');
    if (last != std::string::npos)
        key.resize(last);
    return key + "\\Migrate";
}

void takeOverMigrate()
{
    PfSettings& settings = KtRegSettings();
    const std::string migrate = migrateKey();
    if (!settings.KeyExists(PfSettingsRoot::CurrentUser, migrate))
        return;
    {
        PfSettings::Batch batch(settings);
        for (int n = 1; n <= KtIni::kCount; ++n) {
            const KtIniRow& row = *KtIniRowOf(n);
            uint8_t* place = store().Place(n);
            if (!place || row.subkey == 0 || n == kRegistryVersion)
                continue;
            const std::string key = migrate + "\\" + KtIni::SubkeyName(row.subkey);
            if (KtTypeData(row.type) == KtDataKind::Double) {
                std::optional<double> v = KtRegReadDouble(kRegCurrentUser, key, row.name);
                double parsed = 0;
                if (!v) {
                    auto text = settings.GetString(PfSettingsRoot::CurrentUser, key, row.name);
                    if (text && KtRegParseValue(row.type, text->c_str(), &parsed, 8))
                        v = parsed;
                }
                if (!v)
                    continue;
                std::memcpy(place, &*v, 8);
            } else {
                auto text = settings.GetString(PfSettingsRoot::CurrentUser, key, row.name);
                if (!text)
                    continue;
                soundText(*text);
                putParsed(row, place, text->c_str());
                clamp(row, place);
            }
            writeThrough(row, place);
        }
        settings.DeleteKey(migrate);
    }
}

void showBadReference(int number, size_t size)
{
    CAD_MsgDispatch(kMsgErrorBox, int(kIdsBadReference), number, unsigned(size));
}

} // namespace

// -----------------------------------------------------------------------------

const char* KtIni::SubkeyName(uint32_t subkey)
{
    return subkey < std::size(kSubkeys) ? kSubkeys[subkey] : "";
}

void KtIni::SetProgramKind(bool threeDimensional, uint32_t secondStyle)
{
    g_programKind.threeDimensional = threeDimensional;
    g_programKind.secondStyle = secondStyle;
}

void KtIni::ResetToDefaults()
{
    store().SeedDefaults();
}

KtStatus KtIni::FetchValue(int number, void* buffer, size_t size)
{
    const KtIniRow* row = KtIniRowOf(number);
    uint8_t* place = store().Place(number);
    if (!row || !place || !buffer) {
        showBadReference(number, size);
        return kStatusBadReference;
    }
    if (number == kMeasurementSystem) {
        // The user may change the measurement system while the program runs.
        putInt(place, measurementSystem());
        std::memcpy(buffer, place, std::min<size_t>(size, 4));
        return KT_STATUS_OK;
    }
    const size_t own = sizeOfRow(*row);
    if (KtTypeData(row->type) == KtDataKind::Text) {
        const size_t bound = std::min(size, own);
        if (bound > 0)
            CAD_StrCopy(static_cast<char*>(buffer), reinterpret_cast<const char*>(place), bound);
        return KT_STATUS_OK;
    }
    if (own == 0)
        return KT_STATUS_OK;
    if (size != own) {
        showBadReference(number, size);
        return kStatusBadReference;
    }
    std::memcpy(buffer, place, own);
    return KT_STATUS_OK;
}

KtStatus KtIni::StoreValue(int number, uint32_t flags, const void* value)
{
    const KtIniRow* row = KtIniRowOf(number);
    uint8_t* place = store().Place(number);
    const KtDataKind kind = row ? KtTypeData(row->type) : KtDataKind::None;
    if (!row || !place || (!value && kind != KtDataKind::Text))
        return KtStatusMake(kIdsProgrammerError, kMsgWarning);
    const size_t own = sizeOfRow(*row);
    bool changed = true;
    switch (kind) {
    case KtDataKind::Integer:
    case KtDataKind::Unsigned:
        changed = std::memcmp(place, value, 4) != 0;
        std::memcpy(place, value, 4);
        break;
    case KtDataKind::Double: {
        double before, after;
        std::memcpy(&before, place, 8);
        std::memcpy(&after, value, 8);
        // Closer than the geometry library's point tolerance: the same value,
        // nothing to write through.
        changed = !KtGe::IsEqualTo(before, after, KtGe::m_tol.equalPoint());
        std::memcpy(place, &after, 8);
        break;
    }
    case KtDataKind::Text: putText(place, own, static_cast<const char*>(value)); break;
    default:
        if (own == 0)
            return KT_STATUS_OK;
        std::memcpy(place, value, own); // the other fixed-size kinds
        break;
    }
    if (!(flags & KT_INI_WRITE))
        return KT_STATUS_OK;
    if (row->subkey != 0) {
        if (changed || (flags & KT_INI_FORCE))
            writeThrough(*row, place);
    } else if (number == kMeasurementSystem) {
        PfLocale::User().SetMeasurementSystem(getInt(place) != 0 ? 1 : 0);
    } else if (number == kLeadingZero) {
        PfLocale::User().SetLeadingZero(getInt(place) != 0);
    }
    return KT_STATUS_OK;
}

// ---- Typed access -------------------------------------------------------------

namespace {
int32_t fetchInt(int number)
{
    int32_t v = 0;
    KtIni::FetchValue(number, &v, 4);
    return v;
}
} // namespace

bool KtIni::GetBool(int number) { return fetchInt(number) == 1; }
int32_t KtIni::GetBoolean(int number) { return fetchInt(number); }
int32_t KtIni::GetIndex(int number) { return fetchInt(number); }
int32_t KtIni::GetColor(int number) { return fetchInt(number); }

double KtIni::GetNumber(int number, unsigned)
{
    double v = 0;
    FetchValue(number, &v, 8);
    return v;
}

std::string KtIni::GetString(int number)
{
    switch (number) {
    case -1: return KtRegistry::ProgramFolder();
    case -2: return KtRegistry::CurrentFolder();
    case -3: return KtRegistry::TemporaryFolder();
    default: break;
    }
    if (number < 0)
        return {};
    // At least the text's own size, so that a path of 259 bytes comes whole.
    const KtIniRow* row = KtIniRowOf(number);
    std::vector<char> buffer(std::max<size_t>(256, row ? sizeOfRow(*row) : 0), '\0');
    FetchValue(number, buffer.data(), buffer.size());
    buffer.back() = '\0';
    return buffer.data();
}

size_t KtIni::GetString(int number, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    if (number < 0) {
        CAD_StrCopy(buffer, GetString(number).c_str(), size);
        return std::strlen(buffer);
    }
    const KtIniRow* row = KtIniRowOf(number);
    if (row && KtTypeData(row->type) != KtDataKind::Text) {
        // Only texts copy into a text buffer; anything else is a wrong reference.
        showBadReference(number, size);
        return 0;
    }
    FetchValue(number, buffer, size);
    return std::strlen(buffer);
}

KtStatus KtIni::GetData(int number, void* buffer, size_t size) { return FetchValue(number, buffer, size); }

KtStatus KtIni::SetData(int number, const void* value, size_t, bool write)
{
    return StoreValue(number, write ? KT_INI_WRITE : 0, value);
}

KtStatus KtIni::SetBool(int number, bool value, bool write)
{
    const int32_t v = value ? 1 : 0;
    return StoreValue(number, write ? KT_INI_WRITE : 0, &v);
}

KtStatus KtIni::SetBoolean(int number, int32_t value, bool write)
{
    return StoreValue(number, write ? KT_INI_WRITE : 0, &value);
}

KtStatus KtIni::SetIndex(int number, int32_t value, bool write) { return SetBoolean(number, value, write); }
KtStatus KtIni::SetColor(int number, int32_t value, bool write) { return SetBoolean(number, value, write); }

KtStatus KtIni::SetNumber(int number, unsigned, double value, bool write)
{
    return StoreValue(number, write ? KT_INI_WRITE : 0, &value);
}

KtStatus KtIni::SetString(int number, const char* text, bool write)
{
    return StoreValue(number, write ? KT_INI_WRITE : 0, text);
}

// ---- Rows -----------------------------------------------------------------------

namespace {
void copyRow(const KtIniRow& row, KtMetaReg* meta)
{
    *meta = KtMetaReg{};
    meta->root = row.root;
    meta->type = row.type;
    meta->subkey = row.subkey;
    meta->number = uint32_t(row.number);
    meta->storage = store().Place(row.number) ? int32_t(row.number) : -1;
    CAD_StrCopy(meta->name, row.name, sizeof meta->name);
    CAD_StrCopy(meta->deflt, row.deflt, sizeof meta->deflt);
    meta->minimum = row.minimum;
    meta->maximum = row.maximum;
    meta->checkOrSize = row.checkOrSize;
}
} // namespace

int KtIni::GetMeta(const char* valueName, KtMetaReg* row)
{
    if (!valueName || !row)
        return 0;
    for (int n = 1; n <= kCount; ++n) {
        const KtIniRow& r = *KtIniRowOf(n);
        if (r.type != 0 && strcasecmp(r.name, valueName) == 0) {
            copyRow(r, row);
            return 1;
        }
    }
    return 0;
}

int KtIni::GetMetaByIndex(int number, KtMetaReg* row)
{
    const KtIniRow* r = KtIniRowOf(number);
    if (!r || !row)
        return 0;
    copyRow(*r, row);
    return 1;
}

// ---- Start-up ---------------------------------------------------------------------

KtStatus KtIni::Init()
{
    PfSettings& settings = KtRegSettings();
    settings.CreateKey(KtRegProgramKey(kRegCurrentUser));
    {
        // Folders computed for empty settings are saved together.
        PfSettings::Batch batch(settings);
        for (int n = 1; n <= kCount; ++n) {
            uint8_t* place = store().Place(n);
            if (place)
                loadRow(*KtIniRowOf(n), place);
        }
    }
    CAD_MsgLoadMasked();
    if (GetIndex(kRegistryVersion) < 1)
        KtIniUpgradeCustomLists();
    if (GetIndex(kRegistryVersion) < 2)
        takeOverMigrate();
    SetIndex(kRegistryVersion, 2, true);
    return KT_STATUS_OK;
}

namespace {

// A setting of four bytes straight from its place: the separators are read
// for every number formatted or parsed, and their rows always exist.
int32_t storedInt(int number)
{
    static uint8_t* const decimal = store().Place(kDecimalChar);
    static uint8_t* const separator = store().Place(kSeparatorChar);
    uint8_t* const place = number == kDecimalChar ? decimal : number == kSeparatorChar ? separator : nullptr;
    if (!place)
        return KtIni::GetIndex(number);
    int32_t v = 0;
    std::memcpy(&v, place, sizeof v);
    return v;
}

// The number settings the utility layer reads, answered from this store.
class IniNumberSettings : public KtNumberSettingSource {
public:
    int32_t NumberSetting(int id) override
    {
        switch (id) {
        case kMeasurementSystem: return KtIni::GetIndex(id);
        case kDecimalChar:
        case kSeparatorChar: return storedInt(id);
        case kEditBarPrecisionLoss:
        case kMacroCaseSensitive:
        case kDataCaseSensitive: return KtIni::GetBool(id) ? 1 : 0;
        default: return 0;
        }
    }
};

IniNumberSettings g_iniNumberSettings;
// Installed when the settings layer is loaded, before any caller can read.
[[maybe_unused]] const bool g_iniNumberSettingsInstalled = (KtSetNumberSettingSource(&g_iniNumberSettings), true);

} // namespace
