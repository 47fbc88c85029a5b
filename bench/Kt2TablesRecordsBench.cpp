// The line style, hatch and symbol records of a 100,000-entity drawing whose
// entities use 20 user line styles and 20 user hatches and place 2,000
// inserts of 50 definitions nested 4 deep: each record written as the native
// file writes it (the symbol record's definitions measured on the null file
// before each is written), against one plain loop reading each entity's
// pen, layer and pattern.
// Before timing, save, open and save again must give identical bytes.
#include "bench/Kt2TablesRecordsBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/KtAppContext.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtDrawingBytes.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kUserRows = 20;
constexpr int kInserts = 2000;
constexpr int kDefinitions = 50;
constexpr int kDepth = 4;
// Pattern method of a hatch fill.
constexpr int32_t kHatch = 2;

using Bytes = std::vector<uint8_t>;

struct Fixture {
    Fixture()
        : folder(std::filesystem::temp_directory_path() / ("kt2-tables-bench-" + std::to_string(::getpid()))),
          app((folder / "settings").string())
    {
        std::filesystem::create_directories(folder);
        KtSetAppContext(&app);
        tables = KtTablesInitTables();
        styles = dynamic_cast<KtTbl_STYLE*>(tables->GetTablePtr(kTblIdStyle, nullptr));
        hatches = dynamic_cast<KtTbl_HATCH*>(tables->GetTablePtr(kTblIdHatchStyle, nullptr));
        if (!styles || !hatches)
            std::abort();
        for (int k = 0; k < kUserRows; ++k) {
            auto* style = new KtTblLineStyle;
            style->setSegment(0, 0.5 + 0.1 * k);
            style->setSegment(1, -0.25);
            style->setDescription(("Garden style " + std::to_string(k)).c_str());
            styleRows.push_back(styles->AddUserRow("Edge" + std::to_string(k), style));
            auto* pattern = new KtTblHatchPattern;
            pattern->setName("Bed" + std::to_string(k));
            for (int f = 0; f < 2; ++f) {
                auto* line = new KtHatchLine;
                line->setAngle(KtGeAngle(0.3 * f + 0.01 * k));
                line->setDelta({0.1 * f, 0.25 + 0.01 * k});
                line->setSegment(0, 1);
                line->setSegment(1, -0.5);
                pattern->AddHatchLine(line);
            }
            hatchRows.push_back(hatches->AddUserRow(pattern->name(), pattern));
        }
        drawing = std::make_unique<KtDwg>();
        drawing->Create();
        Build(*drawing);
    }
    ~Fixture()
    {
        drawing.reset();
        tables.reset();
        KtSetAppContext(nullptr);
        std::filesystem::remove_all(folder);
    }

    void Build(KtDwg& dwg)
    {
        KtDbDrawing* host = dwg.EntityHost();
        std::vector<int32_t> pens;
        for (int k = 0; k < kUserRows; ++k)
            pens.push_back(host->Merge(1 + k % 7, 0, styleRows[size_t(k)]));
        pens.push_back(host->Merge(1, 0, 0));
        // Chains of four: each definition but the first of its chain inserts
        // the one before it.
        std::vector<KtDbSymbol*> definitions;
        for (int d = 0; d < kDefinitions; ++d) {
            auto* s = new KtDbSymbol;
            s->SetName(("Plant" + std::to_string(d)).c_str());
            if (s->AddToDwg(host, nullptr, 0) < 0)
                std::abort();
            auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, d, 0));
            line->SetPen(pens[size_t(d % kUserRows)], false);
            line->SetPattern(kHatch, hatchRows[size_t(d % kUserRows)]);
            s->GetEntList(kSymList2D)->Add(line, true);
            if (d % kDepth != 0) {
                auto* inner = new KtDbInsert;
                s->GetEntList(kSymList2D)->Add(inner, true);
                KtGeInsert record;
                record.SetPosition(0, 1, 0);
                record.m_name = definitions.back()->Name();
                if (inner->SetOBJ(record) != KT_STATUS_OK)
                    std::abort();
            }
            definitions.push_back(s);
        }
        KtDbList* main = dwg.GetListMain();
        for (int i = 0; i < kEntities; ++i) {
            KtDbEntity* e = nullptr;
            if (i % (kEntities / kInserts) == 0) {
                auto* insert = new KtDbInsert;
                insert->AddToDwg(host, nullptr, KtDbEntity::kAddNoUndo);
                KtGeInsert record;
                record.SetPosition(i % 1000, i / 1000, 0);
                record.m_name = definitions[size_t((i / (kEntities / kInserts)) % kDefinitions)]->Name();
                if (insert->SetOBJ(record) != KT_STATUS_OK)
                    std::abort();
                e = insert;
            } else {
                e = new KtDbLine(KtGePoint3d(i % 1000, i / 1000, 0), KtGePoint3d(i % 1000 + 1, i / 1000, 0));
                main->Add(e);
                // Nine in ten lines in the solid pen; the user styles and
                // hatches come round once in every ten.
                e->SetPen(pens[size_t(i % 10 == 0 ? (i / 10) % kUserRows : kUserRows)], false);
                if (i % 10 == 5)
                    e->SetPattern(kHatch, hatchRows[size_t((i / 10) % kUserRows)]);
            }
        }
    }

    std::filesystem::path folder;
    KtTestApp app;
    std::unique_ptr<KtTables> tables;
    KtTbl_STYLE* styles = nullptr;
    KtTbl_HATCH* hatches = nullptr;
    std::vector<int> styleRows;
    std::vector<int> hatchRows;
    std::unique_ptr<KtDwg> drawing;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

Bytes Save(KtDwg& dwg) { return KtDrawingBytes(dwg); }

// One table's record as the native writer writes it: once, its length put
// in front of it afterwards (the symbol record measures each definition's
// body on the null file first, which is part of its time); its length.
uint64_t WriteRecord(KtDwg& dwg, KtTbl& table)
{
    PfMemFile file;
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        table.Save_CAD3D(save);
        save.Flush();
    }
    return file.GetLength();
}

uint64_t WriteThreeRecords(KtDwg& dwg)
{
    return WriteRecord(dwg, *dwg.GetTablePtr(kTblIdStyle)) + WriteRecord(dwg, *dwg.GetTablePtr(kTblIdHatchStyle)) +
           WriteRecord(dwg, *dwg.GetSymbolPtr());
}

} // namespace

bool tableRecordsAgree()
{
    Fixture& f = TheFixture();
    const Bytes first = Save(*f.drawing);
    KtDwg again;
    again.Create();
    {
        PfMemFile file(first);
        KtLoad load(again.EntityHost(), &file, 0);
        if (!again.Load_CAD3D(load)) {
            std::fprintf(stderr, "tables: the saved drawing does not open\n");
            return false;
        }
    }
    const Bytes second = Save(again);
    if (first != second) {
        std::fprintf(stderr, "tables: save, open and save give %zu and %zu bytes that differ\n", first.size(),
            second.size());
        return false;
    }
    // Every user style and hatch is written, each once.
    f.styles->MarkUsedRows(f.drawing->EntityHost(), false, 0);
    f.hatches->MarkUsedRows(f.drawing->EntityHost(), false, 0);
    for (int k = 0; k < kUserRows; ++k)
        if (!(f.styles->GetRowPtr(f.styleRows[size_t(k)])->GetFlags() & kRowUsed) ||
            !(f.hatches->GetRowPtr(f.hatchRows[size_t(k)])->GetFlags() & kRowUsed)) {
            std::fprintf(stderr, "tables: user row %d is not marked used\n", k);
            return false;
        }
    return true;
}

bool tableRecordRatios()
{
    Fixture& f = TheFixture();
    uint64_t sink = 0;
    const double ours = bench::medianMs([&] { sink += WriteThreeRecords(*f.drawing); });
    const double peer = bench::medianMs([&] {
        for (KtDbEntity* e : f.drawing->GetListMain()->Entities()) {
            int32_t method = 0, index = 0;
            e->Pattern(method, index);
            sink += uint64_t(e->Pen()) + uint64_t(e->Layer()) + uint64_t(method + index);
        }
    });
    benchmark::DoNotOptimize(sink);
    return bench::reportRatio("style, hatch and symbol records of 100k entities", ours,
        "one loop reading each entity's pen, layer and pattern", peer, 3.0);
}
