/*
 * Builds a complete set of tables around one fake drawing and lets tests reach them by type, save
 * them to bytes and load them from bytes. SetUp installs the test flags, creates the start-up
 * tables, then the drawing and its own tables, and leaves the layer table in its new-drawing
 * state; TearDown releases the drawing before the tables and puts the former application commands
 * back. When a table calls back into the drawing, undo step names and removed fields are noted in
 * vectors, and the selection is read from one that the test fills. Block and Read go through files
 * in memory.
 */
#pragma once
// A drawing with the start-up tables, its entity lists on a recording entity
// host, a selection and a journal that notes the steps opened, for the
// layer, field, pen and scene tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblEntList.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

// The entity host outlives the tables whose lists refer to it.
struct KtLayerTestHost {
    KtFakeDrawing host;
};

// The order of the bases matters: C++ builds them left to right and destroys them in reverse, so
// the host exists before the KtTblDrawing part and is still there when that part is destroyed. A
// plain member would be destroyed too early.
class KtLayerTestDrawing : public KtLayerTestHost, public KtTblDrawing {
public:
    KtDbDrawing* EntityHost() override { return &host; }
    bool UndoOpenStep(const char* name) override
    {
        // A null name is noted as an empty string, since a std::string can't be built from null.
        steps.push_back(name ? name : "");
        return true;
    }
    void ForEachSelected(const std::function<void(KtDbEntity&)>& each) override
    {
        for (KtDbEntity* entity : selection)
            each(*entity);
    }
    void RemoveFieldValues(int32_t field) override { removedFields.push_back(field); }
    // Only "Lawn" has an order other than 0, so a 7 found in a layer record shows that the drawing
    // was asked.
    int32_t DefaultLayerOrder(const std::string& name) const override { return name == "Lawn" ? 7 : 0; }

    std::vector<std::string> steps;
    std::vector<KtDbEntity*> selection;
    std::vector<int32_t> removedFields;
};

class KtLayerTablesTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousApp = KtSetAppCommands(&m_flags);
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtLayerTestDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        ASSERT_EQ(Table<KtTbl_ENTLIST>(kTblIdEntityList).Init(), 1);
        Layers().ResetContents();
    }
    void TearDown() override
    {
        m_drawing.reset();
        m_tables.reset();
        KtSetAppCommands(m_previousApp);
        KtUtilTest::TearDown();
    }
    template <class T>
    T& Table(int id)
    {
        T* table = dynamic_cast<T*>(m_tables->GetTablePtr(id, m_drawing.get()));
        EXPECT_NE(table, nullptr);
        return *table;
    }
    KtTbl_LAYER& Layers() { return Table<KtTbl_LAYER>(kTblIdLayer); }
    KtTbl_FIELD& Fields() { return Table<KtTbl_FIELD>(kTblIdField); }
    KtTbl_PEN& Pens() { return Table<KtTbl_PEN>(kTblIdPen); }
    KtTbl_SCENE& Scenes() { return Table<KtTbl_SCENE>(kTblIdScene); }
    KtDbList& Main() { return *Table<KtTbl_ENTLIST>(kTblIdEntityList).GetList(0); }

    // A table's block as written with a file version and save flags.
    static std::vector<uint8_t> Block(KtTbl& table, int32_t version = 415, uint32_t flags = 0)
    {
        KtMemFile file;
        KtSaveContext save(nullptr, &file, flags);
        // The version must be set before saving, because it decides the bytes: a masked layer's
        // state is written as 3 for version 412 and as 4 for 415.
        save.SetVersion(version);
        table.Save_CAD3D(save);
        save.Flush();
        return file.GetData();
    }
    static int Read(KtTbl& table, const std::vector<uint8_t>& bytes, uint16_t version = 415, uint32_t flags = 0,
        const KtGeMatrix3d* transform = nullptr)
    {
        KtMemFile file(bytes);
        KtLoad load(nullptr, &file, flags, transform);
        load.SetVersion(version);
        load.SetRecordLength(uint32_t(bytes.size()));
        return table.Load_CAD3D(load);
    }
    size_t Boxes() const { return m_out.boxes.size(); }
    std::string LastBox() const { return m_out.boxes.empty() ? std::string() : m_out.boxes.back().text; }

    KtTestAppFlags m_flags;
    KtAppCommands* m_previousApp = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtLayerTestDrawing> m_drawing;
};
