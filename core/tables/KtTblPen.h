#pragma once
// The pen table (id 11, per drawing): entities store a pen index, a pen
// combines a colour, width and line-style row, each of which may also be by
// layer (-1) or by block (-2). The table shares identical pens, hands out
// their indexes and resolves a pen into what an entity is drawn with.
#include <cstdint>
#include <vector>

#include "core/tables/KtTbl.h"
#include "core/render/KtDCHosts.h"
#include "platform/PfGdiTypes.h"

// A pen is the record the drawing context realises (core/render): the
// colour row and value, the width row and value, two reserved words, the
// style row and the line's pen style. A record is free while its width row
// is Hv::kidNotInTable.
//
// The entities that enclose the entity being resolved (symbol inserts),
// innermost first.
using KtDbEntList = KtDCParentList;

class KtTbl_PEN : public KtTbl {
public:
    static constexpr int kInitialPens = 256;
    static constexpr int kGrowPens = 16;
    static constexpr int32_t kByLayer = -1;
    static constexpr int32_t kByBlock = -2;

    KtTbl_PEN();

    // Replaces the pens by a copy of other's; 1.
    virtual int Copy(const KtTbl_PEN* other);
    // The pen's stored rows (null outputs skipped); 0 for an invalid pen.
    virtual int GetActuals(int pen, int* colour, int* width, int* style);
    // Resolves pen for an entity on layer inside list (null: none); out may
    // be null; 0 for an invalid pen.
    virtual int GetPEN(int pen, int layer, const KtDbEntList* list, KtPen* out);
    // The resolved rows; 0 for an invalid pen.
    virtual int GetRows(int pen, int layer, const KtDbEntList* list, int* colour, int* width, int* style);
    // Every pen free, then pen 0 for colour, width and style 0; 1.
    virtual int InitStock();
    // The pen of the three rows, found or made; Hv::kidNotInTable after a
    // row outside its table was replaced by 0 (the pen is still made).
    virtual int Merge(int colour, int width, int style);
    // The same for a colour value, through the drawing's nearest palette row.
    virtual int Merge(PfColorRef rgb, int width, int style);
    // New colour values after the palette changed.
    virtual void UpdatePensFromPalette();

    void ResolvePEN(KtPen& pen, int layer, const KtDbEntList* list);

    int PenCount() const { return int(m_pens.size()); }
    const KtPen* PenPtr(int pen) const;
    // The pen InitStock made, which the drawing takes as its default pen.
    int DefaultPen() const { return m_defaultPen; }

private:
    bool Valid(int pen) const { return PenPtr(pen) != nullptr; }
    void ReportInvalid(unsigned flags) const;
    // A row of 0 or more gets its value; the colour with layer.
    void ResolveColour(KtPen& pen, int layer) const;
    void ResolveWidth(KtPen& pen) const;
    void ResolveStyle(KtPen& pen) const;
    static bool IsFree(const KtPen& pen) { return pen.widthIndex == Hv::kidNotInTable; }
    static KtPen FreePen();

    std::vector<KtPen> m_pens;
    int m_defaultPen = 0;
};
