/*
 * Builds key paths below the program key and moves typed values between callers' buffers and the
 * settings store. The routines with a variable list of names gather them with takeNames, join them
 * with KtRegKeyPath and work in the current user's part alone. Those that read by root take the
 * user's copy first and turn to the machine's only for the machine root. Doubles travel as 8 raw
 * bytes, texts as they are and other kinds as text through KtRegFormatValue and KtRegParseValue,
 * so reading and writing must keep the same choice by type.
 */
#include "core/settings/CAD_Reg.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "base/lexifile/Lexifile.h"
#include "core/settings/KtIni.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"

namespace {

// More names than any key path of the program has; a larger count is a
// caller's mistake, not a reason to read the stack without end.
constexpr int kMaxNames = 32;
// Limits the stored text handed to the parser; values of the text kind are not cut by it.
constexpr size_t kMaxValueText = 1024;
// With its NUL, a listed name takes at most 32 bytes.
constexpr size_t kMaxListedName = 31;

// The count must match the arguments really passed, since va_arg cannot tell; callers check the
// range first. A null pointer becomes an empty name, so later names keep their positions.
std::vector<std::string> takeNames(int count, va_list args)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const char* name = va_arg(args, const char*);
        names.emplace_back(name ? name : "");
    }
    return names;
}

// A binary value of a root: the user's own copy first for the machine root.
std::optional<std::vector<uint8_t>> readBinary(uint32_t root, std::string_view key, std::string_view name)
{
    PfSettings& settings = KtRegSettings();
    auto bytes = settings.GetBinary(PfSettingsRoot::CurrentUser, key, name);
    if (!bytes && root == kRegLocalMachine)
        bytes = settings.GetBinary(PfSettingsRoot::LocalMachine, key, name);
    return bytes;
}

// Looks in the same order as readBinary and KtRegReadText, so that the type found belongs to the
// copy CAD_RegValueSize then measures.
PfSettingType typeOf(uint32_t root, std::string_view key, std::string_view name)
{
    PfSettings& settings = KtRegSettings();
    PfSettingType type = settings.GetType(PfSettingsRoot::CurrentUser, key, name);
    if (type == PfSettingType::None && root == kRegLocalMachine)
        type = settings.GetType(PfSettingsRoot::LocalMachine, key, name);
    return type;
}

} // namespace

// -----------------------------------------------------------------------------

PfSettings& KtRegSettings()
{
    return KtAppSettings();
}

std::string KtRegProgramKey(uint32_t root)
{
    std::string key = KtAppProgramKey();
    // Only the spelling of the first 9 characters changes; a program key that starts otherwise is
    // returned as it is.
    if (root == kRegLocalMachine && key.size() >= 9 && strncasecmp(key.c_str(), "Software\\", 9) == 0)
        key.replace(0, 9, "SOFTWARE\\");
    return key;
}

// An empty list gives the program key itself. Names are joined as they stand, so an empty one
// leaves a bare "\" in the path.
std::string KtRegKeyPath(uint32_t root, const std::vector<std::string>& keys)
{
    std::string path = KtRegProgramKey(root);
    for (const std::string& k : keys)
        path += "\\" + k;
    return path;
}

std::optional<std::string> KtRegReadText(uint32_t root, std::string_view key, std::string_view name)
{
    PfSettings& settings = KtRegSettings();
    auto text = settings.GetString(PfSettingsRoot::CurrentUser, key, name);
    if (!text && root == kRegLocalMachine)
        text = settings.GetString(PfSettingsRoot::LocalMachine, key, name);
    return text;
}

std::optional<double> KtRegReadDouble(uint32_t root, std::string_view key, std::string_view name)
{
    auto bytes = readBinary(root, key, name);
    if (!bytes)
        return std::nullopt;
    return KtRegDoubleOf(*bytes);
}

std::optional<double> KtRegDoubleOf(const std::vector<uint8_t>& bytes)
{
    // Checked before the copy, which reads exactly 8 bytes.
    if (bytes.size() != 8)
        return std::nullopt;
    double v;
    // Copied, because reading the bytes through a double pointer would break the aliasing rules.
    std::memcpy(&v, bytes.data(), 8);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// For kinds other than text, need is a lower bound for size, not an exact match: FourIntegers with
// size 12 is refused, while Integer with size 8 succeeds and writes only the first 4 bytes.
bool KtRegParseValue(uint32_t type, const char* text, void* result, size_t size)
{
    if (!text || !result)
        return false;
    size_t need = 0;
    switch (KtTypeData(type)) {
    case KtDataKind::Integer:
    case KtDataKind::Unsigned: need = 4; break;
    case KtDataKind::Double:
    case KtDataKind::TwoIntegers: need = 8; break;
    case KtDataKind::FourIntegers: need = 16; break;
    case KtDataKind::Text:
        if (size == 0)
            return false;
        CAD_StrCopy(static_cast<char*>(result), text, size);
        return true;
    default: return false;
    }
    // Parsed aside: a text that fails leaves the caller's value as it was.
    uint8_t value[16] = {};
    // The 16 bytes of value fit the largest kind, FourIntegers; a larger new kind needs a larger
    // array as well as its own need.
    if (size < need || !CAD_ParValue(type, 0, text, value))
        return false;
    std::memcpy(result, value, need);
    return true;
}

std::string KtRegFormatValue(uint32_t type, const void* value)
{
    if (!value)
        return {};
    // Returned before the fixed buffer comes into play, so a text may be longer than 256 bytes.
    if (KtTypeData(type) == KtDataKind::Text)
        return static_cast<const char*>(value);
    if (KtDataKindBytes(KtTypeData(type)) == 0)
        return {};
    char buffer[256] = {};
    CAD_FmtValue(type, 0, 0, 0, value, buffer, sizeof buffer);
    return buffer;
}

// ---- The C-callable routines ---------------------------------------------------

int CAD_RegGetAppRegistryPath(char* buffer, int machine)
{
    if (!buffer)
        return 0;
    // The key the store itself uses, so that a plug-in reads what the core writes.
    CAD_StrCopy(buffer, KtRegProgramKey(machine ? kRegLocalMachine : kRegCurrentUser).c_str(), kRegPathSize);
    return 1;
}

// The count covers the key names and the value name: 3 means two keys and a name, 1 a value
// directly in the program key. A stored text that does not parse falls through to the default like
// a missing value, and the answer is then 0 even though buffer may have been filled.
int CAD_RegReadValue(const char* deflt, void* buffer, size_t size, uint32_t type, int count, ...)
{
    if (count < 1 || count > kMaxNames || !buffer)
        return 0;
    va_list args;
    va_start(args, count);
    std::vector<std::string> keys = takeNames(count - 1, args);
    const char* valueName = va_arg(args, const char*);
    va_end(args);

    PfSettings& settings = KtRegSettings();
    const std::string key = KtRegKeyPath(kRegCurrentUser, keys);

    if (!valueName) {
        // The names of all values, each followed by a NUL, as far as they fit.
        if (!settings.KeyExists(PfSettingsRoot::CurrentUser, key))
            return 0;
        char* out = static_cast<char*>(buffer);
        size_t used = 0;
        for (std::string name : settings.GetValueNames(PfSettingsRoot::CurrentUser, key)) {
            name = std::string(PfTextCodec::CutToBytes(name, kMaxListedName));
            // A name goes in whole with its NUL or not at all: with size 8, "abc" takes 4 bytes,
            // "defg" would need 5 more, and the listing stops there.
            if (used + name.size() + 1 > size)
                break;
            std::memcpy(out + used, name.c_str(), name.size() + 1);
            used += name.size() + 1;
        }
        // When a byte is left, an extra NUL closes the list: "A" and "BC" use 5 bytes and out[5]
        // ends it.
        if (used < size)
            out[used] = '\0';
        return 1;
    }

    const KtDataKind kind = KtTypeData(type);
    // A double is looked up as binary only; a text stored under the same name is not parsed, and
    // the default applies.
    if (kind == KtDataKind::Double) {
        if (auto bytes = settings.GetBinary(PfSettingsRoot::CurrentUser, key, valueName)) {
            std::memcpy(buffer, bytes->data(), std::min(size, bytes->size()));
            return 1;
        }
    } else if (auto text = settings.GetString(PfSettingsRoot::CurrentUser, key, valueName)) {
        if (kind == KtDataKind::Text) {
            CAD_StrCopy(static_cast<char*>(buffer), text->c_str(), size);
            return 1;
        }
        if (text->size() > kMaxValueText)
            text->resize(kMaxValueText);
        // Parsed into a zeroed block of the full size and copied whole on success: an Integer read
        // with size 8 sets the first 4 bytes and clears the other 4. A failed parse leaves buffer
        // alone.
        std::vector<uint8_t> parsed(size, 0);
        if (KtRegParseValue(type, text->c_str(), parsed.data(), size)) {
            std::memcpy(buffer, parsed.data(), size);
            return 1;
        }
    }
    if (deflt) {
        if (kind == KtDataKind::Text) {
            CAD_StrCopy(static_cast<char*>(buffer), deflt, size);
        } else {
            std::vector<uint8_t> parsed(size, 0);
            if (KtRegParseValue(type, deflt, parsed.data(), size))
                std::memcpy(buffer, parsed.data(), size);
        }
    }
    return 0;
}

// The value pointer is the last of the count arguments, so 3 means one key, a name and a value. No
// size is passed: value must point to as many bytes as its type says, or to a NUL-terminated text.
int CAD_RegWriteValue(uint32_t type, int count, ...)
{
    if (count < 2 || count > kMaxNames)
        return 0;
    va_list args;
    va_start(args, count);
    std::vector<std::string> keys = takeNames(count - 2, args);
    const char* name = va_arg(args, const char*);
    const void* value = va_arg(args, const void*);
    va_end(args);

    PfSettings& settings = KtRegSettings();
    const std::string key = KtRegKeyPath(kRegCurrentUser, keys);
    // This comes before the test for a null value, so a call that only deletes a value can also
    // create its key.
    if (!settings.CreateKey(key))
        return 0;
    const std::string valueName = name ? name : "";
    // A change the store could not save answers 0, as the registry's failure would.
    if (!value)
        return settings.DeleteValue(key, valueName) ? 1 : 0;
    bool written = false;
    switch (KtTypeData(type)) {
    // The raw bytes keep the number exact, where a text form could round it.
    case KtDataKind::Double: written = settings.SetBinary(key, valueName, value, 8); break;
    case KtDataKind::Text: written = settings.SetString(key, valueName, static_cast<const char*>(value)); break;
    default: written = settings.SetString(key, valueName, KtRegFormatValue(type, value)); break;
    }
    return written ? 1 : 0;
}

// The answer speaks of the parent, not of the deletion: a last key that is missing or still has
// subkeys gives 1 too.
int CAD_RegDeleteKey(int count, ...)
{
    if (count < 1 || count > kMaxNames)
        return 0;
    va_list args;
    va_start(args, count);
    std::vector<std::string> keys = takeNames(count, args);
    va_end(args);

    PfSettings& settings = KtRegSettings();
    const std::string last = keys.back();
    keys.pop_back();
    const std::string parent = KtRegKeyPath(kRegCurrentUser, keys);
    // With a single name the parent is the program key itself, which is not tested.
    if (!keys.empty() && !settings.KeyExists(PfSettingsRoot::CurrentUser, parent))
        return 0;
    const std::string key = parent + "\\" + last;
    // The plain delete leaves a key that still has subkeys.
    if (settings.KeyExists(PfSettingsRoot::CurrentUser, key)
        && settings.GetSubkeys(PfSettingsRoot::CurrentUser, key).empty())
        settings.DeleteKey(key);
    return 1;
}

int CAD_RegDeleteKeyPath(int count, ...)
{
    if (count < 1 || count > kMaxNames)
        return 0;
    va_list args;
    va_start(args, count);
    std::vector<std::string> keys = takeNames(count, args);
    va_end(args);

    PfSettings& settings = KtRegSettings();
    const std::string key = KtRegKeyPath(kRegCurrentUser, keys);
    // Tested first, so that a missing key answers 0 whatever the store's delete would report.
    if (!settings.KeyExists(PfSettingsRoot::CurrentUser, key))
        return 0;
    return settings.DeleteKey(key) ? 1 : 0;
}

// A count of 0 is allowed here and searches the program key itself. With both bits set, value
// names are tried before subkeys and the first match ends the search; with neither the answer is
// false.
bool CAD_RegNameExists(unsigned compareFlags, const char* name, unsigned what, int count, ...)
{
    if (!name || count < 0 || count > kMaxNames)
        return false;
    va_list args;
    va_start(args, count);
    std::vector<std::string> keys = takeNames(count, args);
    va_end(args);

    PfSettings& settings = KtRegSettings();
    const std::string key = KtRegKeyPath(kRegCurrentUser, keys);
    if (what & kRegValueName)
        for (const std::string& n : settings.GetValueNames(PfSettingsRoot::CurrentUser, key))
            if (CAD_StrCompare(name, compareFlags, n.c_str()))
                return true;
    if (what & kRegSubkeyName)
        for (const std::string& n : settings.GetSubkeys(PfSettingsRoot::CurrentUser, key))
            if (CAD_StrCompare(name, compareFlags, n.c_str()))
                return true;
    return false;
}

// Gives the buffer size a value needs. A text counts its NUL, so "abc" gives 4 and an empty text
// 1, which sets it apart from a missing value with 0; an empty binary value gives 0 as well.
uint32_t CAD_RegValueSize(uint32_t root, const char* subkey, const char* valueName)
{
    if (!subkey)
        return 0;
    const std::string name = valueName ? valueName : "";
    switch (typeOf(root, subkey, name)) {
    case PfSettingType::String: return uint32_t(KtRegReadText(root, subkey, name).value_or("").size() + 1);
    case PfSettingType::Number: return 4;
    case PfSettingType::Binary: return uint32_t(readBinary(root, subkey, name).value_or(std::vector<uint8_t>{}).size());
    default: return 0;
    }
}

uint32_t CAD_RegReadBinary(uint32_t root, const char* subkey, const char* valueName, uint32_t size, void* buffer)
{
    if (!subkey || !buffer)
        return 0;
    auto bytes = readBinary(root, subkey, valueName ? valueName : "");
    if (!bytes)
        return 0;
    // A longer value is cut without notice: 20 stored bytes read with size 16 answer 16. Ask
    // CAD_RegValueSize first when the whole value matters.
    const uint32_t n = uint32_t(std::min<size_t>(size, bytes->size()));
    std::memcpy(buffer, bytes->data(), n);
    return n;
}

// The root is ignored because writes go to the user's part. Reading with the machine root then
// finds this copy first, and deleting it lets the machine's value show through again.
int CAD_RegWriteBinary(uint32_t, const char* subkey, const char* valueName, uint32_t size, const void* data)
{
    if (!subkey)
        return 0;
    PfSettings& settings = KtRegSettings();
    if (!settings.CreateKey(subkey))
        return 0;
    const std::string name = valueName ? valueName : "";
    // Since size 0 means delete, an empty binary value cannot be stored through this routine.
    const bool written = (!data || size == 0) ? settings.DeleteValue(subkey, name)
                                              : settings.SetBinary(subkey, name, data, size);
    return written ? 1 : 0;
}
