/*
 * Reads and writes scale factors in the settings store, below one key path that a helper builds
 * for every access. Listing walks the subkeys and reads each factor by its stored type; text and
 * binary values end in the same range test, so a factor that gets through is finite and positive.
 * Text is written and parsed without regard to locale.
 */
#include "core/tables/KtCustomScales.h"

#include <charconv>
#include <cmath>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "platform/PfTextCodec.h"
#include "platform/PfSettings.h"

namespace KtCustomScales {

namespace {

// A name or text read from the store is never kept longer than this.
constexpr size_t kMaxText = 1024;

std::string keyPath()
{
    return KtRegKeyPath(kRegCurrentUser, {"Scales", "Custom"});
}

bool usable(double factor)
{
    return std::isfinite(factor) && factor > kSmallestFactor && factor < kLargestFactor;
}

} // namespace

std::optional<double> ParseFactor(std::string_view text)
{
    if (text.empty() || text.size() > kMaxText)
        return std::nullopt;
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading plus, so it is skipped here; a lone "+" then leaves nothing to
    // parse and fails.
    if (*first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // Trailing characters spoil the whole text: "0.5x" gives none, not 0.5. from_chars also
    // accepts "inf" and "nan", which the range test turns away.
    if (ec != std::errc() || end != last || !usable(value))
        return std::nullopt;
    return value;
}

std::optional<double> ReadFactor(const std::string& subkey)
{
    PfSettings& settings = KtRegSettings();
    const std::string key = keyPath() + "\\" + subkey;
    switch (settings.GetType(PfSettingsRoot::CurrentUser, key, "Factor")) {
    case PfSettingType::String: {
        auto text = settings.GetString(PfSettingsRoot::CurrentUser, key, "Factor");
        return text ? ParseFactor(*text) : std::nullopt;
    }
    case PfSettingType::Binary: {
        auto bytes = settings.GetBinary(PfSettingsRoot::CurrentUser, key, "Factor");
        std::optional<double> value = bytes ? KtRegDoubleOf(*bytes) : std::nullopt;
        return value && usable(*value) ? value : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::vector<Entry> List()
{
    PfSettings& settings = KtRegSettings();
    const std::string key = keyPath();
    std::vector<Entry> entries;
    if (!settings.KeyExists(PfSettingsRoot::CurrentUser, key))
        return entries;
    for (const std::string& subkey : settings.GetSubkeys(PfSettingsRoot::CurrentUser, key)) {
        Entry entry;
        entry.subkey = subkey;
        auto name = settings.GetString(PfSettingsRoot::CurrentUser, key + "\\" + subkey, "Name");
        // Names are looked up as C strings: a string value ends at its first NUL.
        std::string_view text = name ? std::string_view(*name) : std::string_view(subkey);
        // Without a NUL, find gives npos and the whole text stays. A name that is present but
        // empty is kept empty, not replaced by the subkey.
        text = text.substr(0, text.find('\0'));
        entry.name = std::string(PfTextCodec::CutToBytes(text, kMaxText));
        // An entry without a usable factor is still listed; dropping it would shift the index of
        // those after it.
        entry.factor = ReadFactor(subkey);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string FormatFactor(double factor)
{
    // The shortest round-trip form of a double takes at most 24 characters, so it fits.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, factor);
    return ec == std::errc() ? std::string(text, end) : std::string("1");
}

bool WriteFactor(int number, double factor)
{
    return KtRegSettings().SetString(keyPath() + "\\" + std::to_string(number), "Factor", FormatFactor(factor));
}

} // namespace KtCustomScales
