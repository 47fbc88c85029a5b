/*
 * Moves the image editor's preferences between memory and a registry-style store, guided by one
 * table of names, defaults and write rules. ReadPreferences and WritePreferences carry a whole
 * PreferencesRecord, walking the first kPreferenceCount rows by position. The single number
 * readers find their row by name through ReadNumber, and the single writers do not consult the
 * table. No key stays open between calls: each call gets its own from MakeKey, sets the root and
 * then opens it, and a failed open ends in a default or in nothing written.
 */
#include "photo/shell/PreferencesRecord.h"

#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"

namespace pictavo {

namespace {

using K = ePreferenceKind;
using W = eWriteRule;

// "AutoSave" is on by default in the record and in its reader alike, so the
// options dialog never shows auto-save on while no timer runs.
const std::vector<PreferenceRow> kTable = {
    {"BrushSize", K::Integer, 40, W::NotZero, 40, true},
    {"LandscapeMode", K::Flag, 1, W::NotNegative, 1, true},
    {"AutoScale", K::Flag, 1, W::NotNegative, 1, true},
    {"HQBackground", K::Flag, 0, W::NotNegative, 0, true},
    {"HQObject", K::Flag, 0, W::NotNegative, 0, true},
    {"OrderGroundcover", K::Flag, 1, W::NotNegative, 0, true},
    {"ApplicationLog", K::Flag, 0, W::NotNegative, 0, true},
    {"AutoSave", K::Flag, 1, W::NotNegative, 0, true},
    {"AutoSaveInterval", K::Integer, 10, W::NotZero, 10, true},
    {"XPStyleUI", K::Flag, 1, W::NotNegative, 1, true},
    {"DraftMode", K::Flag, 0, W::NotNegative, 0, true},
    {"PrintMethod", K::Integer, 0, W::Range0To2, 0, true},
    {"SizeObject", K::Flag, 0, W::NotNegative, 0, true},
    {"SizeImport", K::Flag, 1, W::NotNegative, 1, true},
    {"ShowOrnament", K::Flag, 1, W::NotNegative, 0, true},
    {"AliasObject", K::Flag, 0, W::NotNegative, 0, true},
    {"DepthShadow", K::Flag, 0, W::NotNegative, 0, true},
    {"EffectMethod", K::Integer, 0, W::Range0To9, 0, true},
    {"ImageArray", K::Flag, 1, W::NotNegative, 1, true},
    {"ShowWizardDialog", K::Flag, 1, W::NotNegative, 0, true},
    {"ShowEditDialog", K::Flag, 1, W::NotNegative, 0, true},
    {"DisableOutline", K::Flag, 0, W::NotNegative, 0, true},
    // Further values of the key.
    {"FontColor", K::Colour, 0, W::Never, 0, false},
    {"BrushColor", K::Colour, 0, W::Never, 0, false},
    {"FillColor", K::Colour, 0, W::Never, 0, false},
    {"DefaultProjectDimension", K::Integer, 25, W::Never, 50, false},
    {"DefaultWizardToolGrass", K::Integer, 0, W::Never, 0, false},
    {"DefaultWizardToolMulch", K::Integer, 2, W::Never, 2, false},
    {"DefaultWizardToolPaver", K::Integer, 1, W::Never, 1, false},
    {"DefaultWizardToolWall", K::Integer, 0, W::Never, 0, false},
    {"DefaultWizardToolEdging", K::Integer, 2, W::Never, 2, false},
    {"DisableCE", K::Flag, 0, W::Never, 0, false},
    {"ShadowPoint", K::Point, 0, W::Never, 0, false},
    {"ProjectFolder", K::String, 0, W::Never, 0, false},
    {"CEThumbSize", K::String, 50, W::Never, 50, false},
};

} // namespace

const std::vector<PreferenceRow>& PreferenceTable()
{
    return kTable;
}

// The enum value is the index, without a range check, so the rows at the start of kTable have to
// keep the order of ePreference. The slots of m_values follow the same positions.
const PreferenceRow& PreferenceOf(ePreference which)
{
    return kTable[static_cast<size_t>(which)];
}

// A linear search by exact, case-sensitive name. The pointer leads into kTable itself; null means
// there is no such row.
const PreferenceRow* FindPreference(const std::string& name)
{
    for (const PreferenceRow& row : kTable)
        if (name == row.name)
            return &row;
    return nullptr;
}

// Decides whether WritePreferences stores a value. NotZero lets negative numbers through, so -5
// passes and 0 does not; Range0To2 takes 2 and refuses 3. A Never row is refused whatever its
// value.
bool MeetsWriteRule(eWriteRule rule, int value)
{
    switch (rule) {
    case W::NotZero: return value != 0;
    case W::NotNegative: return value >= 0;
    case W::Range0To2: return value >= 0 && value <= 2;
    case W::Range0To9: return value >= 0 && value <= 9;
    case W::Never: return false;
    }
    return false;
}

PreferencesRecord::PreferencesRecord()
{
    // Starting from the table's defaults keeps a record usable even when ReadPreferences cannot
    // open the key and leaves it untouched.
    for (int i = 0; i < kPreferenceCount; ++i)
        m_values[static_cast<size_t>(i)] = kTable[static_cast<size_t>(i)].defaultValue;
}

// A null m_store means the default store. WritePreferences makes the same choice for its batch,
// and the two have to agree.
CRegistryKey CPreferences::MakeKey() const
{
    return m_store ? CRegistryKey(*m_store) : CRegistryKey();
}

void CPreferences::ReadPreferences(PreferencesRecord* record) const
{
    if (!record)
        return;
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kPreferencesKey, true))
        return;
    for (int i = 0; i < kPreferenceCount; ++i) {
        const PreferenceRow& row = kTable[static_cast<size_t>(i)];
        // A value missing from the store reads as the row's default, so what the slot held before
        // is not kept.
        record->m_values[static_cast<size_t>(i)] = key.ReadInt(row.name, row.defaultValue);
    }
}

void CPreferences::WritePreferences(const PreferencesRecord* record) const
{
    if (!record)
        return;
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kPreferencesKey, true))
        return;
    // One write of the file for the whole record.
    PfSettings::Batch batch(m_store ? *m_store : PfSettings::Instance());
    // The batch stays alive until the function returns, so it spans every write of this loop.
    for (int i = 0; i < kPreferenceCount; ++i) {
        const PreferenceRow& row = kTable[static_cast<size_t>(i)];
        const int value = record->m_values[static_cast<size_t>(i)];
        // A refused value is skipped, not corrected: a PrintMethod of 3 leaves the stored one as
        // it was, and the loop goes on with the next row.
        if (!MeetsWriteRule(row.write, value))
            continue;
        if (row.kind == K::Flag)
            key.WriteBool(row.name, value != 0);
        else
            key.WriteInt(row.name, value);
    }
}

// The name needs a row in kTable, as the row is used without a null test. Two defaults apply:
// fallback when the key cannot be opened, defaultValue when the key is there but the value is not.
// For DefaultProjectDimension these are 50 and 25.
int CPreferences::ReadNumber(const char* name) const
{
    const PreferenceRow* row = FindPreference(name);
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kPreferencesKey, true))
        return row->fallback;
    return key.ReadInt(name, row->defaultValue);
}

int CPreferences::ReadBrushSize() const { return ReadNumber("BrushSize"); }
int CPreferences::ReadLandscapeMode() const { return ReadNumber("LandscapeMode"); }
int CPreferences::ReadAutoScale() const { return ReadNumber("AutoScale"); }
int CPreferences::ReadHQBackground() const { return ReadNumber("HQBackground"); }
int CPreferences::ReadHQObject() const { return ReadNumber("HQObject"); }
int CPreferences::ReadOrderGroundcover() const { return ReadNumber("OrderGroundcover"); }
int CPreferences::ReadApplicationLog() const { return ReadNumber("ApplicationLog"); }
int CPreferences::ReadAutoSave() const { return ReadNumber("AutoSave"); }
int CPreferences::ReadAutoSaveInterval() const { return ReadNumber("AutoSaveInterval"); }
int CPreferences::ReadDraftMode() const { return ReadNumber("DraftMode"); }
int CPreferences::ReadShowOrnament() const { return ReadNumber("ShowOrnament"); }
int CPreferences::ReadShowWizardDialog() const { return ReadNumber("ShowWizardDialog"); }
int CPreferences::ReadShowEditDialog() const { return ReadNumber("ShowEditDialog"); }
int CPreferences::ReadDefaultProjectDimension() const { return ReadNumber("DefaultProjectDimension"); }
int CPreferences::ReadDisableCE() const { return ReadNumber("DisableCE"); }
int CPreferences::ReadDefaultWizardTool(eWizardTool tool) const { return ReadNumber(WizardToolValueName(tool)); }
PfColorRef CPreferences::ReadFontColor() const { return static_cast<PfColorRef>(ReadNumber("FontColor")); }
PfColorRef CPreferences::ReadBrushColor() const { return static_cast<PfColorRef>(ReadNumber("BrushColor")); }
PfColorRef CPreferences::ReadFillColor() const { return static_cast<PfColorRef>(ReadNumber("FillColor")); }

// Reader and writer both take the name from here, so they always mean the same value. A tool
// outside the enum gets the grass name, so the result is never null.
const char* CPreferences::WizardToolValueName(eWizardTool tool)
{
    switch (tool) {
    case eWizardTool::Grass: return "DefaultWizardToolGrass";
    case eWizardTool::Mulch: return "DefaultWizardToolMulch";
    case eWizardTool::Paver: return "DefaultWizardToolPaver";
    case eWizardTool::Wall: return "DefaultWizardToolWall";
    case eWizardTool::Edging: return "DefaultWizardToolEdging";
    }
    return "DefaultWizardToolGrass";
}

// False covers both a key that cannot be opened and a point that cannot be read. In the first case
// && stops before ReadPoint, so *point is untouched.
bool CPreferences::ReadShadowPoint(tagPOINT* point) const
{
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    return key.Open(kPreferencesKey, true) && key.ReadPoint("ShadowPoint", point);
}

bool CPreferences::WriteShadowPoint(const tagPOINT* point) const
{
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    return key.Open(kPreferencesKey, true) && key.WritePoint("ShadowPoint", point);
}

// A key that does not exist and a folder never stored both give an empty string, so the caller
// cannot tell them apart.
std::string CPreferences::ReadProjectFolder() const
{
    // The one value read without making the key.
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kPreferencesKey, false))
        return std::string();
    return key.ReadString("ProjectFolder", std::string());
}

void CPreferences::WriteProjectFolder(const std::string& folder) const
{
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    if (key.Open(kPreferencesKey, true))
        key.WriteString("ProjectFolder", folder);
}

// This value is kept as text, so it does not go through ReadNumber. The default "50" is written
// out here as well as in its kTable row; a change has to reach both.
std::string CPreferences::ReadCEThumbSize() const
{
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kPreferencesKey, true))
        return "50";
    return key.ReadString("CEThumbSize", "50");
}

// Returns 1 when the value was written, else 0. Negative values are refused before the key is
// opened; 0 is accepted. The table's write rules play no part: DefaultProjectDimension is marked
// Never, which keeps it out of WritePreferences, yet it is written here. With flag set, 5 is
// stored as true.
int CPreferences::WriteFlagOrInt(const char* name, int value, bool flag) const
{
    if (value < 0)
        return 0;
    CRegistryKey key = MakeKey();
    key.SetRootKey(HKEY_CURRENT_USER);
    if (!key.Open(kPreferencesKey, true))
        return 0;
    return (flag ? key.WriteBool(name, value != 0) : key.WriteInt(name, value)) ? 1 : 0;
}

int CPreferences::WriteShowOrnament(int value) const { return WriteFlagOrInt("ShowOrnament", value, true); }
int CPreferences::WriteShowWizardDialog(int value) const { return WriteFlagOrInt("ShowWizardDialog", value, true); }
int CPreferences::WriteShowEditDialog(int value) const { return WriteFlagOrInt("ShowEditDialog", value, true); }
int CPreferences::WriteDefaultProjectDimension(int value) const { return WriteFlagOrInt("DefaultProjectDimension", value, false); }
int CPreferences::WriteDefaultWizardTool(eWizardTool tool, int value) const { return WriteFlagOrInt(WizardToolValueName(tool), value, false); }

namespace {

// Takes the key from its caller, as a free function has no m_store to choose the store by. A
// failed open writes nothing and is not reported.
void WriteColourValue(CRegistryKey key, const char* name, PfColorRef colour)
{
    key.SetRootKey(HKEY_CURRENT_USER);
    if (key.Open(kPreferencesKey, true))
        key.WriteColor(name, colour);
}

} // namespace

void CPreferences::WriteFontColor(PfColorRef colour) const { WriteColourValue(MakeKey(), "FontColor", colour); }
void CPreferences::WriteBrushColor(PfColorRef colour) const { WriteColourValue(MakeKey(), "BrushColor", colour); }
void CPreferences::WriteFillColor(PfColorRef colour) const { WriteColourValue(MakeKey(), "FillColor", colour); }

namespace {

// The default serves twice: for a key that does not exist and for a value missing from it.
std::string ReadMachineString(CRegistryKey key, const std::string& path, const char* name, const std::string& defaultValue)
{
    // The machine's keys are read only here: opened without making them.
    key.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!key.Open(path, false))
        return defaultValue;
    return key.ReadString(name, defaultValue);
}

} // namespace

std::string CPreferences::ReadUserName() const { return ReadMachineString(MakeKey(), kEnvironmentKey, "UserName", ""); }
std::string CPreferences::ReadFirmName() const { return ReadMachineString(MakeKey(), kEnvironmentKey, "FirmName", ""); }

std::string CPreferences::ReadTutorialPath(const std::string& defaultValue) const
{
    // The two path parts are joined as they stand, with no separator put between them.
    return ReadMachineString(MakeKey(), std::string(kHalvernUtilKey) + kSettingsSubkey, "TutorialPath", defaultValue);
}

} // namespace pictavo
