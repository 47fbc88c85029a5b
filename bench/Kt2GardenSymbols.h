#pragma once
// The symbols of the 100,000-entity garden benchmarks and their inserts:
// a tree (a crown and one branch, or a cross of branches), a shrub (a circle
// and an arc) and a seat (a closed rectangle of lines); the labels of the
// garden's beds; and the lines, arc and circle of a garden cell.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/text/KtTextFragment.h"
#include "geometry/records/KtGeInsert.h"

inline const char* const kGardenSymbols[] = {"Tree", "Shrub", "Seat"};

inline void DefineGardenSymbols(KtDwg& dwg, bool crossOfBranches)
{
    std::vector<KtDbSymbol*> symbols;
    for (const char* name : kGardenSymbols) {
        auto* s = new KtDbSymbol;
        s->SetName(name);
        if (s->AddToDwg(dwg.EntityHost(), nullptr, 0) < 0)
            std::abort();
        symbols.push_back(s);
    }
    KtDbList* tree = symbols[0]->GetEntList(kSymList2D);
    tree->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1.5), true);
    tree->Add(new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0)), true);
    if (crossOfBranches)
        tree->Add(new KtDbLine(KtGePoint3d(0, -1, 0), KtGePoint3d(0, 1, 0)), true);
    KtDbList* shrub = symbols[1]->GetEntList(kSymList2D);
    shrub->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 0.8), true);
    shrub->Add(new KtDbArc(KtGePoint3d(0, 0, 0), 0.5, KtGeAngle(0.5), KtGeAngle(2.6)), true);
    KtDbList* seat = symbols[2]->GetEntList(kSymList2D);
    const KtGePoint3d corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 0.6, 0}, {0, 0.6, 0}};
    for (int k = 0; k < 4; ++k)
        seat->Add(new KtDbLine(corners[k], corners[(k + 1) % 4]), true);
}

// The insert of entity i (the ninth or tenth of its cell at (x, y)): scaled,
// turned and of the symbol the cell and i give.
inline KtDbInsert* AddGardenInsert(KtDbDrawing* host, int i, int cell, double x, double y)
{
    auto* insert = new KtDbInsert;
    insert->AddToDwg(host, nullptr, KtDbEntity::kAddNoUndo);
    KtGeInsert record;
    record.SetPosition(x + 2 + 3 * (i % 10 - 8), y + 4, 0);
    const double scale = 0.8 + 0.05 * (cell % 5);
    record.SetScaleFactors(scale, scale, 1);
    record.SetRotation(KtGeAngle(0.1 * (cell % 31)));
    record.m_name = kGardenSymbols[(cell + i) % 3];
    if (insert->SetOBJ(record) != KT_STATUS_OK)
        std::abort();
    return insert;
}

// The label "Bed <cell>", 0.8 high, at position.
inline KtDbText* AddBedLabel(KtDbDrawing* host, int cell, const KtGePoint3d& position)
{
    auto* text = new KtDbText;
    text->AddToDwg(host, nullptr, KtDbEntity::kAddNoUndo);
    KtTextFragment run;
    run.SetHeight(0.8);
    text->SetTextString(("Bed " + std::to_string(cell)).c_str(), run);
    text->setPosition(position);
    return text;
}

// Line k of the cell at (x, y): 5 long from (x + 1, y + 1 + k), turned by k
// and the cell.
inline KtDbLine* GardenLine(int k, int cell, double x, double y)
{
    const double a = 0.7 * k + 0.01 * (cell % 37);
    return new KtDbLine(KtGePoint3d(x + 1, y + 1 + k, 0), KtGePoint3d(x + 1 + 5 * std::cos(a), y + 1 + k + 5 * std::sin(a), 0));
}

// The arc of the cell at (x, y), its sweep a little longer by the cell.
inline KtDbArc* GardenArc(int cell, double x, double y)
{
    return new KtDbArc(KtGePoint3d(x + 4, y + 4, 0), 2.5, KtGeAngle(0.3), KtGeAngle(2.1 + 0.001 * (cell % 100)));
}

// The circle of the cell at (x, y), its radius a little larger by the cell.
inline KtDbCircle* GardenCircle(int cell, double x, double y)
{
    return new KtDbCircle(KtGePoint3d(x + 6, y + 2, 0), 0.6 + 0.01 * (cell % 20));
}
