#pragma once
// The image editor's preferences: the values of the user's Preferences key,
// each with its kind, default, write rule and the fallback its reader gives
// when the key cannot be opened, as one table; the 22 that travel together
// in PreferencesRecord; and the readers and writers of every value.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

class PfSettings;
class CRegistryKey;

namespace pictavo {

inline constexpr const char* kPreferencesKey = "Software\\Halvern\\Verdigo Image Editor\\18.0\\Preferences";
inline constexpr const char* kEnvironmentKey = "Software\\Halvern\\Verdigo\\18.0\\Environment";
inline constexpr const char* kHalvernUtilKey = "Software\\Halvern\\HalvernUtil\\18.0";
inline constexpr const char* kSettingsSubkey = "\\Settings";

// The record's 22 values, in the record's order.
enum class ePreference : int {
    BrushSize, LandscapeMode, AutoScale, HQBackground, HQObject, OrderGroundcover, ApplicationLog, AutoSave,
    AutoSaveInterval, XPStyleUI, DraftMode, PrintMethod, SizeObject, SizeImport, ShowOrnament, AliasObject,
    DepthShadow, EffectMethod, ImageArray, ShowWizardDialog, ShowEditDialog, DisableOutline,
};
inline constexpr int kPreferenceCount = 22;

enum class ePreferenceKind { Flag, Integer, Colour, Point, String };
// When WritePreferences writes a record's value.
enum class eWriteRule { NotZero, NotNegative, Range0To2, Range0To9, Never };

struct PreferenceRow {
    const char* name;
    ePreferenceKind kind;
    int defaultValue;  // the value when it is missing
    eWriteRule write;  // record values only
    int fallback;      // what the single reader gives when the key cannot be opened
    bool inRecord;
};

// The 22 record values in order, then the further numeric values of the key.
const std::vector<PreferenceRow>& PreferenceTable();
const PreferenceRow& PreferenceOf(ePreference which);
const PreferenceRow* FindPreference(const std::string& name);
bool MeetsWriteRule(eWriteRule rule, int value);

struct PreferencesRecord {
    PreferencesRecord(); // every value its default
    std::int32_t& operator[](ePreference which) { return m_values[static_cast<size_t>(which)]; }
    std::int32_t operator[](ePreference which) const { return m_values[static_cast<size_t>(which)]; }
    std::array<std::int32_t, kPreferenceCount> m_values{};
};

enum class eWizardTool { Grass, Mulch, Paver, Wall, Edging };

// The readers and writers; each opens the key, reads or writes one value and
// closes it, so every reader sees the latest stored value. No failure is reported.
class CPreferences {
public:
    CPreferences() = default;
    // Over a given store (tests); the default is the program's store.
    explicit CPreferences(PfSettings* store) : m_store(store) {}

    void ReadPreferences(PreferencesRecord* record) const;
    void WritePreferences(const PreferencesRecord* record) const;

    int ReadBrushSize() const;
    int ReadLandscapeMode() const;
    int ReadAutoScale() const;
    int ReadHQBackground() const;
    int ReadHQObject() const;
    int ReadOrderGroundcover() const;
    int ReadApplicationLog() const;
    int ReadAutoSave() const;
    int ReadAutoSaveInterval() const;
    int ReadDraftMode() const;
    int ReadShowOrnament() const;
    int ReadShowWizardDialog() const;
    int ReadShowEditDialog() const;
    int ReadDefaultProjectDimension() const;
    int ReadDefaultWizardTool(eWizardTool tool) const;
    int ReadDisableCE() const;
    PfColorRef ReadFontColor() const;
    PfColorRef ReadBrushColor() const;
    PfColorRef ReadFillColor() const;
    bool ReadShadowPoint(tagPOINT* point) const;
    std::string ReadProjectFolder() const;
    // The folder File Open starts in (the key made when missing).
    void WriteProjectFolder(const std::string& folder) const;
    std::string ReadCEThumbSize() const;

    bool WriteShadowPoint(const tagPOINT* point) const;
    int WriteShowOrnament(int value) const;
    int WriteShowWizardDialog(int value) const;
    int WriteShowEditDialog(int value) const;
    int WriteDefaultProjectDimension(int value) const;
    int WriteDefaultWizardTool(eWizardTool tool, int value) const;
    void WriteFontColor(PfColorRef colour) const;
    void WriteBrushColor(PfColorRef colour) const;
    void WriteFillColor(PfColorRef colour) const;

    // The machine-wide owner names; empty when missing.
    std::string ReadUserName() const;
    std::string ReadFirmName() const;
    // The machine-wide tutorial folder; the given default when missing.
    std::string ReadTutorialPath(const std::string& defaultValue) const;

    static const char* WizardToolValueName(eWizardTool tool);

private:
    CRegistryKey MakeKey() const;
    int ReadNumber(const char* name) const;
    int WriteFlagOrInt(const char* name, int value, bool flag) const;

    PfSettings* m_store = nullptr;
};

} // namespace pictavo
