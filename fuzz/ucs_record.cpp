// The reader of the user coordinate system record under any bytes. Whatever
// it reads, or where it throws the stream's error, the table keeps its eight
// presets as they were and holds only named systems of distinct non-empty
// names of at most 31 characters of valid text, each a usable frame (finite,
// last row 0 0 0 1, not singular); a record read whole writes back to bytes that read again
// into the same rows.
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblText.h"
#include "core/tables/KtTblUCS.h"
#include "platform/PfArchive.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace {

// The warning about left-out systems goes to the status pane, which this
// program has not; boxes are only counted.
class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        return PfDefaultAnswer(request.buttons);
    }
};

std::string Str(const std::string& s)
{
    std::string out;
    if (s.size() < 0xFF) {
        out += char(s.size());
    } else {
        out += '\xFF';
        const uint16_t n = uint16_t(s.size());
        out.append(reinterpret_cast<const char*>(&n), 2);
    }
    return out + s;
}

std::string Body(const double (&m)[16])
{
    std::string out(4, '\0');
    out.append(reinterpret_cast<const char*>(m), sizeof m);
    return out;
}

struct Row {
    std::string name;
    KtGeMatrix3d matrix;
    bool operator==(const Row& o) const
    {
        return name == o.name && std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0;
    }
};

std::vector<Row> Rows(KtTbl_UCS& table)
{
    std::vector<Row> rows;
    for (int row = 0; row < table.GetCount(); ++row)
        rows.push_back({table.GetRowName(row), table.GetRowMatrix(row)});
    return rows;
}

void Check(KtTbl_UCS& table, const std::vector<Row>& presets)
{
    const std::vector<Row> rows = Rows(table);
    if (rows.size() < presets.size() || !std::equal(presets.begin(), presets.end(), rows.begin()))
        std::abort();
    std::vector<std::string> seen;
    for (size_t i = presets.size(); i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (r.name.empty() || !PfTextCodec::IsValidUtf8(r.name) || PfTextCodec::CodePointCount(r.name) > 31)
            std::abort();
        for (int k = 0; k < 16; ++k)
            if (!std::isfinite(r.matrix(k / 4, k % 4)))
                std::abort();
        if (r.matrix.isSingular())
            std::abort();
        if (r.matrix(3, 0) != 0 || r.matrix(3, 1) != 0 || r.matrix(3, 2) != 0 || r.matrix(3, 3) != 1)
            std::abort();
        if (table.MapRowToID(int(i)) != 0)
            std::abort();
    }
    // Names compare without case; a few hundred rows at most are checked
    // pairwise, which is plenty for inputs of this size.
    for (size_t i = presets.size(); i < rows.size() && i < 300; ++i)
        for (size_t j = 0; j < i; ++j)
            if (KtTblCompare(rows[i].name.c_str(), rows[j].name.c_str(), false) == 0)
                std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const double turned[16] = {0, -1, 0, 3, 1, 0, 0, 4, 0, 0, 1, 5, 0, 0, 0, 1};
    double nan[16], zero[16] = {};
    std::memcpy(nan, turned, sizeof nan);
    nan[7] = std::numeric_limits<double>::quiet_NaN();
    return {
        Str("Terrace") + Body(turned) + Str("Bed") + Body(turned) + std::string(1, '\0'),
        Str("Top") + Body(turned) + Str("terrace") + Body(turned) + Str("TERRACE") + Body(turned) + std::string(1, '\0'),
        Str("Nan") + Body(nan) + Str("Flat") + Body(zero) + Str("Good") + Body(turned) + std::string(1, '\0'),
        Str(std::string(300, 'q') + "\xE9\xFC") + Body(turned) + std::string(1, '\0'),
        Str("Cut") + Body(turned).substr(0, 40),
        Str("Terrace") + Body(turned),
        std::string("\xFF\xFF\xFF\x00\x00\x00\x80", 7) + "Bed",
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7) + "Bed",
        std::string(1, '\0'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietUi ui;
    PfSetUi(&ui);
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    static KtTblDrawing drawing;
    static const bool created = (tables->CreateDrawingTables(drawing), true);
    (void)created;
    auto* table = dynamic_cast<KtTbl_UCS*>(tables->GetTablePtr(kTblIdUserCoordinateSystem, &drawing));
    if (!table)
        std::abort();
    if (table->GetCount() == 0 && CAD_TblInitUCS(table) != 1)
        std::abort();
    while (table->GetCount() > 8)
        table->DeleteRow(table->GetCount() - 1);
    static const std::vector<Row> presets = Rows(*table);

    KtMemFile file(std::vector<uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    bool whole = true;
    try {
        if (table->Load_CAD3D(load) != -1)
            std::abort();
    } catch (const PfArchiveError&) {
        whole = false;
    }
    Check(*table, presets);
    if (whole) {
        const std::vector<Row> read = Rows(*table);
        KtMemFile out;
        KtSaveContext save(nullptr, &out);
        table->Save_CAD3D(save);
        save.Flush();
        if ((read.size() == presets.size()) != out.GetData().empty())
            std::abort(); // written exactly when a named row is there
        while (table->GetCount() > 8)
            table->DeleteRow(table->GetCount() - 1);
        KtMemFile again(out.GetData());
        KtLoad reload(nullptr, &again);
        if (!out.GetData().empty() && table->Load_CAD3D(reload) != -1)
            std::abort();
        if (Rows(*table) != read)
            std::abort();
    }
    PfSetUi(nullptr);
    return 0;
}
