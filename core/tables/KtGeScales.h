#pragma once
// A list of drawing scales for choosing or computing the scale of a drawing
// on a sheet: the standard rows of the drawing-scale table with the user's
// custom scales, sorted by factor (sheet length per real length, both in
// inches). It answers which listed scale is the largest at which an extent
// fits the usable part of a sheet, where the extent must move to sit centred,
// and how the list is shown in a list and addressed by position.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"

class KtTblListSink;

// One entry: the layout of a standard scale from the factor on.
struct KtGeScaleEntry {
    std::string name;   // at most 31 characters
    double factor = 0;
    int32_t scaleType = 0; // 1 custom, 2 architectural, 3 engineering, 4 mapping, 5 metric
    int32_t zero = 0;
};

class KtGeScales {
public:
    static constexpr int32_t kTypeAny = 0;
    static constexpr int32_t kTypeCustom = 1;
    // FillControl flags: a combo box (the sink knows its control), keep what
    // the control holds.
    static constexpr unsigned kFillCombo = 0x10;
    static constexpr unsigned kFillKeep = 0x80;
    static constexpr size_t kNameChars = 31;

    KtGeScales() = default;

    int Count() const { return int(m_entries.size()); }
    const std::vector<KtGeScaleEntry>& Entries() const { return m_entries; }

    // Reloads the list from the active drawing's scale table and the custom
    // scales; 1, or 0 when the entries cannot be held (the list is empty).
    int Update();
    // Changes nothing; 1.
    int Add(int32_t type, const char* name, double factor, unsigned flags);
    // a with b's four margins added; z from a.
    static void CalculateMargin(const KtGeBox3d& a, const KtGeBox3d& b, KtGeBox3d& result);
    // Sheet less the margins (min x left, min y bottom, max x right, max y
    // top); 1 when both sides are above one inch, else 0.
    static int CalculateUsable(const KtGePoint2d& sheet, const KtGeBox3d& margins, KtGePoint2d& usable);
    // The index of the largest entry of the type at which extent fits usable,
    // its factor in factor; Hv::kidNotInTable when none fits (factor gets the
    // fit) or the extent has neither width nor height (factor unchanged).
    int AutoScale(int32_t type, const KtGePoint2d& usable, const KtGeBox3d& extent, double& factor) const;
    // The displacement that centres extent in the usable area of a sheet
    // whose lower-left corner is the origin; 1.
    static int AutoCenter(double factor, const KtGePoint2d& sheet, const KtGeBox3d& margins, const KtGeBox3d& extent,
        KtGePoint2d& offset);
    // Fills a list with the names of the entries of the type (and entry 0
    // when withFirst is set); the number added.
    int FillControl(KtTblListSink* window, int32_t type, unsigned flags, bool withFirst) const;
    // The list position of the first entry of the type with that factor; -1.
    int FindSCTRow(int32_t type, double factor, bool withFirst) const;
    // The index of the entry at a list position; Hv::kidNotInTable.
    int FindRow(int32_t type, int position, bool withFirst) const;
    // The name at a list position (with the first entry); 0 and an empty text
    // when there is none.
    int GetRowName(int32_t type, int position, char* buffer, size_t size) const;
    // The factor at a list position (with the first entry), else 1.0.
    double GetRowScale(int32_t type, int position) const;
    // Ascending factor; factors equal within the geometry tolerance keep no
    // fixed order.
    void Sort();

private:
    static bool matches(int32_t wanted, int32_t type) { return wanted == kTypeAny || wanted == type; }

    std::vector<KtGeScaleEntry> m_entries;
};
