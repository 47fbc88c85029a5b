/*
 * Gives a test a new drawing whose field dictionary already holds three fields, and builds its
 * contents through the same CAD_EntAdd calls for lines, symbols and inserts. The handles from
 * AddField are the keys that Give writes and Stored returns. A helper reports a failed call as a
 * test failure and goes on, so the pointer it returns can be null. A derived fixture has to call
 * this SetUp before it touches dwg, and this TearDown after it has let go of dwg.
 */
#pragma once
// A new drawing with a field dictionary of its own (Price, Bed, Species),
// and helpers that make lines, symbol definitions and inserts and give
// entities field values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtField.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Str.h"
#include "geometry/records/KtGeInsert.h"

class KtFieldsFixture : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        // The field limit is a program-wide setting that a test may change; it is kept here and
        // put back in TearDown.
        m_maxFields = KtIni::GetIndex(kMaxFields);
        dwg = NewDrawing();
        price = AddField("Price", KtTbl_FIELD::kNumber, 8, 2);
        bed = AddField("Bed", KtTbl_FIELD::kString, 40, 0);
        species = AddField("Species", KtTbl_FIELD::kString, 40, 0);
    }
    void TearDown() override
    {
        // The drawing goes before the base fixture is taken down.
        dwg.reset();
        KtIni::SetIndex(kMaxFields, m_maxFields);
        KtDwgFileFixture::TearDown();
    }

    // Adds a field to the dictionary and returns its handle. The record's first three type bytes
    // are the kind, the width and the number of decimals, in this order.
    int AddField(const char* name, std::uint8_t type, std::uint8_t width, std::uint8_t precision)
    {
        KtField field;
        field.type[0] = type;
        field.type[1] = width;
        field.type[2] = precision;
        const int handle = static_cast<KtTbl_FIELD*>(dwg->GetFieldPtr())->AddFLD(name, &field);
        EXPECT_NE(handle, Hv::kidNotInTable) << name;
        return handle;
    }

    KtDbEntity* Line(double x1, double y1, double x2, double y2)
    {
        // The adder is local, so its work on the drawing is finished when the helper returns.
        KtDwgAddDrawing add(*dwg);
        const AcGeLineSeg3d segment(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        KtDbEntity* line = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &segment, nullptr, nullptr, &line), KT_STATUS_OK);
        return line;
    }

    KtDbSymbol* Symbol(const char* name, const char* type, const char* description)
    {
        KtDwgAddDrawing add(*dwg);
        KtGeSymbol record;
        record.m_name = name;
        KtDbSymbol* symbol = nullptr;
        // Whatever is added between the begin and the end call belongs to the definition. The one
        // line in it gives the symbol some geometry.
        EXPECT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &symbol, 1, 0), KT_STATUS_OK);
        const AcGeLineSeg3d segment(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        EXPECT_EQ(CAD_EntAddLine(&add, &segment, nullptr, nullptr, nullptr), KT_STATUS_OK);
        EXPECT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        // The expectations above don't stop the test, so a failed begin call arrives here as null.
        if (symbol) {
            symbol->SetType(type);
            symbol->SetDescription(description);
        }
        return symbol;
    }

    KtDbEntity* Insert(const char* name, double x, double y)
    {
        KtDwgAddDrawing add(*dwg);
        KtGeInsert record;
        // The insert refers to its definition by name; the tests create that with Symbol first.
        record.m_name = name;
        record.SetPosition(x, y, 0);
        KtDbEntity* insert = nullptr;
        EXPECT_EQ(CAD_EntAddInsert(&add, &record, nullptr, nullptr, &insert), KT_STATUS_OK);
        return insert;
    }

    // Gives entity exactly these values (and the uid and hyperlink).
    static void Give(KtDbEntity& entity, const std::vector<std::pair<int, std::string>>& values,
                     std::uint32_t uid = 0, const std::string& hyperlink = "")
    {
        std::vector<KtDbFieldExchangeItem> items(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            items[i].id = values[i].first;
            // Cut to the size of the item's buffer and ended by a zero.
            std::snprintf(items[i].text, sizeof items[i].text, "%s", values[i].second.c_str());
        }
        KtDbFieldsExchange exchange;
        // The current state is read first, so that what the exchange holds beyond the four members
        // set below goes back unchanged. The uid and the hyperlink are overwritten by every call,
        // also with their defaults. The values point into items, which has to outlive SetFields.
        entity.GetFields(exchange);
        exchange.values = items.data();
        exchange.count = static_cast<std::uint32_t>(items.size());
        exchange.uid = uid;
        exchange.hyperlink = hyperlink;
        entity.SetFields(exchange);
    }

    // The entity's stored values as (key, text) pairs.
    static std::vector<std::pair<int, std::string>> Stored(const KtDbEntity& entity)
    {
        std::vector<std::pair<int, std::string>> out;
        for (const KtDbFieldItem& item : entity.Fields().values)
            out.emplace_back(item.id, item.text);
        return out;
    }

    std::unique_ptr<KtDwg> dwg;
    int price = 0;
    int bed = 0;
    int species = 0;
    std::int32_t m_maxFields = 0;
};
