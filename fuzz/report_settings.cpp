// Report definitions in the settings, as another program or an older build
// may have left them: any values under "Reports\Custom" give a definition
// within its capacity or a refusal, and a definition read, saved and read
// again is the same.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtField.h"
#include "core/fields/KtRptStore.h"
#include "core/settings/CAD_Reg.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "platform/PfSettings.h"

namespace {

// The tables are declared first, so they are built before the drawing and destroyed after it.
struct Plan {
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    KtDwg dwg;
    Plan()
    {
        // The drawing must be created before its field table is asked for. "Price" is the one
        // field added here, so a seed can name a field that exists, and "NoSuch" one that was not
        // added.
        dwg.Create();
        KtTblDrawing::SetActive(&dwg);
        KtField field;
        field.type[0] = 2;
        field.type[1] = 8;
        static_cast<KtTbl_FIELD*>(dwg.GetFieldPtr())->AddFLD("Price", &field);
    }
};

bool same(const KtRpt& a, const KtRpt& b)
{
    // The column counts must match before the loop, which uses a's count to index both reports.
    if (a.m_footer != b.m_footer || a.m_selection != b.m_selection || a.m_type != b.m_type ||
        a.m_columnCount != b.m_columnCount)
        return false;
    for (int i = 0; i < a.m_columnCount; ++i) {
        const KtRptColumn& x = *a.Column(i);
        const KtRptColumn& y = *b.Column(i);
        // The field number is compared only for field columns; for other kinds a difference in it
        // is ignored.
        if (x.kind != y.kind || std::strcmp(x.title, y.title) != 0 || x.edit != y.edit ||
            (x.kind == kRptField && x.field != y.field) || x.width != y.width)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // Lines of "<subkey>\t<value name>\t<text>" below the report's key "0"
    // (its Name is "R"); subkey "." is the report's own key.
    return {
        ".\tFields\t2\nField_0\tType\t1\nField_1\tType\t6\nField_1\tName\tPrice\nField_1\tEdit\t1\n",
        ".\tFields\tabc\n",
        ".\tFields\t0\n",
        ".\tFields\t264\n",
        ".\tFields\t2147483648\n",
        ".\tType\t99\n.\tFields\t1\nField_0\tType\t7\n",
        ".\tFields\t2\nField_0\tTitle\tNo type\nField_1\tType\t6\nField_1\tName\tNoSuch\n",
        ".\tFields\t1\nField_0\tType\t5\nField_0\tWidth\t-5\n",
        ".\tFooter\t" + std::string(300, 'f') + "\n.\tSelection\t((((\n.\tFields\t1\nField_0\tType\t0\n",
        ".\tFields\t3\nField_0\tType\t4\nField_1\tType\t2\nField_1\tTitle\t" + std::string(100, 't') +
            "\nField_2\tType\t6\nField_2\tName\t" + std::string(1000, 'n') + "\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    // Local to the function so that it is built on the first input, after the application is
    // installed, and then kept for all later ones.
    static Plan plan;
    PfSettings& settings = KtRegSettings();
    const std::string root = KtRegProgramKey(kRegCurrentUser) + "\\Reports\\Custom";
    // Settings outlive an input, so the report and the "Copy" left by the one before are removed
    // first.
    settings.DeleteKey(root);
    const std::string key = root + "\\0";
    settings.CreateKey(key);
    // The load below looks for this name. An input line for "." and "Name" may overwrite it, and
    // the load may then refuse.
    settings.SetString(key, "Name", "R");
    PfSettings::Batch batch(settings);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 0; n < 2000 && std::getline(lines, line); ++n) {
        // If the first tab is missing, b takes the same npos, so one test covers both. In
        // "Field_1\tName\tPrice" a is 7 and b is 12, which gives "Field_1", "Name" and the text
        // from 13 on; further tabs stay in the text.
        const std::size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos)
            continue;
        const std::string sub = line.substr(0, a), name = line.substr(a + 1, b - a - 1);
        // A backslash separates key levels, so such a subkey would not be a direct child of the
        // report's key.
        if (sub.empty() || name.empty() || sub.find('\\') != std::string::npos || sub == "..")
            continue;
        const std::string where = sub == "." ? key : key + "\\" + sub;
        settings.CreateKey(where);
        settings.SetString(where, name, line.substr(b + 1));
    }
    batch.Commit();
    KtRpt first;
    // A refusal is a valid answer to damaged values; only an accepted definition has to meet the
    // checks below.
    if (!KtRptLoadGlobal(&plan.dwg, "R", first))
        return 0;
    if (first.m_columnCount < 1 || first.m_columnCount > first.Capacity() || first.m_type < 0 || first.m_type > 1)
        std::abort();
    // Whatever loads must also save. The new name keeps the second load from simply reading the
    // input's own values again.
    if (!KtRptSaveGlobal(&plan.dwg, "Copy", first))
        std::abort();
    KtRpt second;
    if (!KtRptLoadGlobal(&plan.dwg, "Copy", second) || !same(first, second))
        std::abort();
    return 0;
}
