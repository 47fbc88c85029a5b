#pragma once
// A drawing with a symbol table for the symbol tests: rows own their
// definitions, names are found without regard to letter case.
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbSymbol.h"
#include "core/util/CAD_Str.h"
#include "tests/support/entities/KtFakeDrawing.h"

class KtSymbolDrawing : public KtFakeDrawing {
public:
    struct Row {
        std::string name;
        std::unique_ptr<KtDbEntity> symbol;
    };

    ~KtSymbolDrawing() override
    {
        // Inserts give up their uses before the definitions go.
        main.Clear();
        for (Row& r : rows)
            if (auto* s = dynamic_cast<KtDbSymbol*>(r.symbol.get())) {
                s->GetEntList(kSymList2D)->Clear();
                s->GetEntList(kSymList3D)->Clear();
            }
    }

    KtDbEntity* FindSymbolDefinition(const std::string& name) override
    {
        for (Row& r : rows)
            if (CAD_StrCompare(r.name.c_str(), kStrCmpEq, name.c_str()))
                return r.symbol.get();
        return nullptr;
    }
    int AddSymbolRow(KtDbEntity* symbol) override
    {
        if (!tableExists)
            return -1;
        rows.push_back({static_cast<KtDbSymbol*>(symbol)->Name(), std::unique_ptr<KtDbEntity>(symbol)});
        return static_cast<int>(rows.size()) - 1;
    }
    bool RenameSymbolRow(const std::string& oldName, const std::string& newName) override
    {
        for (Row& r : rows)
            if (CAD_StrCompare(r.name.c_str(), kStrCmpEq, oldName.c_str())) {
                r.name = newName;
                return true;
            }
        return false;
    }
    std::vector<KtDbEntity*> SymbolDefinitions() override
    {
        std::vector<KtDbEntity*> all;
        for (Row& r : rows)
            all.push_back(r.symbol.get());
        return all;
    }
    bool IsBuildingSymbol() const override { return building; }

    // A definition of that name entered into the table.
    KtDbSymbol* Define(const std::string& name)
    {
        auto* s = new KtDbSymbol;
        s->SetName(name.c_str());
        s->AddToDwg(this, nullptr, 0);
        return s;
    }
    // An insert of that name at a position, added to the main list.
    KtDbInsert* Place(const std::string& name, double x = 0, double y = 0)
    {
        auto* i = new KtDbInsert;
        i->AddToDwg(this, nullptr, KtDbEntity::kAddNoUndo);
        KtGeInsert record;
        record.SetPosition(x, y, 0);
        record.m_name = name;
        last = i->SetOBJ(record);
        return i;
    }

    std::vector<Row> rows;
    bool tableExists = true;
    bool building = false;
    KtStatus last = 0;
};
