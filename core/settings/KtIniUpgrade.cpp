// The renumbering of the custom lists of older releases, run by KtIni::Init
// while RegistryVersion is below 1: the lists "Scales\Custom",
// "Templates\Custom" and "Reports\Custom" once kept one subkey per entry named
// by the user; now each entry is a subkey named by its position with the old
// name in "Name". Every list is read whole before anything is deleted, so an
// entry can never be written over one not read yet.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"

void KtIniUpgradeCustomLists();

namespace {

constexpr PfSettingsRoot kUser = PfSettingsRoot::CurrentUser;
// Fields a report can hold (subkeys "Field_0" to "Field_15").
constexpr int kReportFields = 16;
constexpr int32_t kMissingField = -32767;
constexpr int32_t kNoWidth = INT32_MIN;

std::string text(PfSettings& s, const std::string& key, const char* name, size_t size, const char* deflt)
{
    std::string v = s.GetString(kUser, key, name).value_or(deflt);
    // A stored text of size bytes holds size - 1 of them.
    return std::string(PfTextCodec::CutToBytes(v, size > 0 ? size - 1 : 0));
}

int32_t integer(PfSettings& s, const std::string& key, const char* name, const char* deflt)
{
    int32_t v = 0;
    if (auto t = s.GetString(kUser, key, name); t && KtRegParseValue(KT_INI_INT, t->c_str(), &v, 4))
        return v;
    if (auto n = s.GetNumber(kUser, key, name))
        return int32_t(*n);
    KtRegParseValue(KT_INI_INT, deflt, &v, 4);
    return v;
}

void putInteger(PfSettings& s, const std::string& key, const char* name, int32_t v)
{
    s.SetString(key, name, std::to_string(v));
}

// The entry's name: the subkey's own name, or the "Name" it holds already
// when an earlier run renumbered it.
std::string entryName(PfSettings& s, const std::string& key, const std::string& sub)
{
    return s.GetString(kUser, key, "Name").value_or(sub);
}

void upgradeScales(PfSettings& s, const std::string& list)
{
    struct Scale {
        std::string subkey, name;
        std::optional<double> factor;
    };
    std::vector<Scale> scales;
    for (const std::string& sub : s.GetSubkeys(kUser, list)) {
        const std::string key = list + "\\" + sub;
        scales.push_back({sub, entryName(s, key, sub), KtRegReadDouble(kRegCurrentUser, key, "Factor")});
    }
    for (const Scale& sc : scales)
        s.DeleteKey(list + "\\" + sc.subkey);
    for (size_t i = 0; i < scales.size(); ++i) {
        const std::string key = list + "\\" + std::to_string(i);
        if (scales[i].factor)
            s.SetBinary(key, "Factor", &*scales[i].factor, 8);
        s.SetString(key, "Name", scales[i].name);
    }
}

void upgradeTemplates(PfSettings& s, const std::string& list)
{
    struct Template {
        std::string subkey, name, file;
        int32_t type;
    };
    std::vector<Template> templates;
    for (const std::string& sub : s.GetSubkeys(kUser, list)) {
        const std::string key = list + "\\" + sub;
        templates.push_back({sub, entryName(s, key, sub), text(s, key, "File", 260, ""), integer(s, key, "Type", "2")});
    }
    for (const Template& t : templates)
        s.DeleteKey(list + "\\" + t.subkey);
    for (size_t i = 0; i < templates.size(); ++i) {
        const std::string key = list + "\\" + std::to_string(i);
        putInteger(s, key, "Type", templates[i].type);
        s.SetString(key, "File", templates[i].file);
        s.SetString(key, "Name", templates[i].name);
    }
}

struct ReportField {
    int32_t type = kMissingField;
    std::string title, name;
    int32_t width = kNoWidth;
    int32_t edit = 0;
};

struct Report {
    std::string subkey, name, title, footer, selection;
    int32_t type = 0;
    std::vector<ReportField> fields;
};

// A report whose title is empty is not read completely and stays as it is.
std::optional<Report> readReport(PfSettings& s, const std::string& key, const std::string& name)
{
    Report r;
    r.subkey = name;
    r.name = entryName(s, key, name);
    r.title = text(s, key, "Title", 48, "");
    if (r.title.empty())
        return std::nullopt;
    r.type = integer(s, key, "Type", "0");
    r.footer = text(s, key, "Footer", 48, "");
    r.selection = text(s, key, "Selection", 256, "ALL");
    const int32_t count = std::clamp<int32_t>(integer(s, key, "Fields", "0"), 1, kReportFields);
    for (int32_t i = 0; i < count; ++i) {
        const std::string fk = key + "\\Field_" + std::to_string(i);
        ReportField f;
        f.type = integer(s, fk, "Type", "-32767");
        f.title = text(s, fk, "Title", 32, "");
        switch (f.type) {
        case 0:
        case 4: f.width = 10; break;
        case 1:
        case 2: f.width = 64; break;
        case 3: f.width = 16; break;
        case 5:
        case 6:
            f.width = integer(s, fk, "Width", "-2147483648");
            f.edit = integer(s, fk, "Edit", "0");
            f.name = text(s, fk, "Name", 256, "");
            if (f.type == 5 && !f.name.empty())
                f.type = 6;
            break;
        default: break;
        }
        r.fields.push_back(std::move(f));
    }
    return r;
}

void writeReport(PfSettings& s, const std::string& key, const Report& r)
{
    s.SetString(key, "Name", r.name);
    putInteger(s, key, "Type", r.type);
    s.SetString(key, "Title", r.title);
    s.SetString(key, "Footer", r.footer);
    s.SetString(key, "Selection", r.selection);
    putInteger(s, key, "Fields", int32_t(r.fields.size()));
    for (int i = 0; i < kReportFields; ++i)
        s.DeleteKey(key + "\\Field_" + std::to_string(i));
    for (size_t i = 0; i < r.fields.size(); ++i) {
        const ReportField& f = r.fields[i];
        const std::string fk = key + "\\Field_" + std::to_string(i);
        putInteger(s, fk, "Type", f.type);
        if (!f.title.empty())
            s.SetString(fk, "Title", f.title);
        if (f.type == 6) {
            s.SetString(fk, "Name", f.name);
            putInteger(s, fk, "Edit", f.edit);
        }
        if (f.width != kNoWidth)
            putInteger(s, fk, "Width", f.width);
    }
}

void upgradeReports(PfSettings& s, const std::string& list)
{
    std::vector<Report> reports;
    std::set<std::string> kept; // reports left as they were keep their names
    for (const std::string& sub : s.GetSubkeys(kUser, list)) {
        if (auto r = readReport(s, list + "\\" + sub, sub))
            reports.push_back(std::move(*r));
        else
            kept.insert(sub);
    }
    for (const Report& r : reports)
        s.DeleteKey(list + "\\" + r.subkey);
    int number = 0;
    for (const Report& r : reports) {
        while (kept.count(std::to_string(number)))
            ++number;
        writeReport(s, list + "\\" + std::to_string(number++), r);
    }
}

} // namespace

void KtIniUpgradeCustomLists()
{
    PfSettings& s = KtRegSettings();
    PfSettings::Batch batch(s);
    const std::string program = KtRegProgramKey(kRegCurrentUser);
    upgradeScales(s, program + "\\Scales\\Custom");
    upgradeTemplates(s, program + "\\Templates\\Custom");
    upgradeReports(s, program + "\\Reports\\Custom");
}
