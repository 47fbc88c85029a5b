#pragma once
// A drawing's tables as the program creates them, active, with the classic
// palette and the colour table's rows, for the sheet's pages to work on;
// and a window bridge whose dialog items hold texts by control id.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/settings/KtIni.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/tests/KtTblColorRowsFixture.h"
#include "core/util/KtAppCommands.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/platform/PfTestUi.h"

// Command tip texts of a few commands.
class KtSheetsCommands : public KtTestAppFlags {
public:
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        auto it = tips.find(id);
        if (kind != 3 || it == tips.end() || !buffer || size == 0)
            return 0;
        std::snprintf(buffer, size, "%s", it->second.c_str());
        return 1;
    }
    std::map<int, std::string> tips;
};

class KtSheetsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousApp = KtSetAppCommands(&m_commands);
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        FillColorRows();
        ASSERT_EQ(Palette().LoadHalvern4Palette(), 1);
        if (auto* lists = dynamic_cast<KtTbl_ENTLIST*>(m_tables->GetTablePtr(kTblIdEntityList, m_drawing.get())))
            if (lists->GetCount() == 0)
                lists->Init();
        // A new drawing's single layer "1", current.
        Layers().ResetContents();
    }
    void TearDown() override
    {
        KtTblSetRgbToHls(nullptr);
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        KtSetAppCommands(m_previousApp);
        KtUtilTest::TearDown();
    }
    // The colour table's rows as start-up gives them.
    void FillColorRows() { KtTblFillStartColorRows(*m_tables); }
    KtTbl_PALETTE& Palette() { return *KtTblPaletteOf(m_drawing.get()); }
    KtTbl_LAYER& Layers() { return *dynamic_cast<KtTbl_LAYER*>(m_tables->GetTablePtr(kTblIdLayer, m_drawing.get())); }
    KtDbList& MainList()
    {
        auto* lists = dynamic_cast<KtTbl_ENTLIST*>(m_tables->GetTablePtr(kTblIdEntityList, m_drawing.get()));
        return *lists->GetList(lists->GetBase());
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const PfMessageRequest& box : m_out.boxes)
            texts.push_back(box.text);
        return texts;
    }

    KtSheetsCommands m_commands;
    KtAppCommands* m_previousApp = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};

// Dialog items that hold texts: every control id is an item of any dialog.
class KtFieldUi : public PfTestUi {
public:
    PfWindow* GetDlgItem(PfWindow*, int id) override
    {
        return reinterpret_cast<PfWindow*>(&m_items[id]);
    }
    std::string GetWindowText(PfWindow* window) override
    {
        for (auto& [id, item] : m_items)
            if (reinterpret_cast<PfWindow*>(&item) == window)
                return item.text;
        return {};
    }
    void SetWindowText(PfWindow* window, const std::string& text) override
    {
        for (auto& [id, item] : m_items)
            if (reinterpret_cast<PfWindow*>(&item) == window)
                item.text = text;
    }
    void Set(int id, const std::string& text) { m_items[id].text = text; }
    // The id of the item that has the focus, 0 for none.
    int FocusId() const
    {
        for (const auto& [id, item] : m_items)
            if (reinterpret_cast<const PfWindow*>(&item) == focus)
                return id;
        return 0;
    }

private:
    struct Item {
        std::string text;
    };
    std::map<int, Item> m_items;
};
