#pragma once
// The rows of the property list dialog without its window: the row adders
// the entity classes call from their Inquire, the common property rows
// (extent, colour, style, width, pattern, layer, UID and data fields), the
// drawing and selection summary, the symbol counts, the caption and the
// column sort of the symbol list. The window shows what this holds.
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtCurveServices.h"

class KtDbEntity;
class KtDwg;

// Selection bits of AddPropertyRows.
inline constexpr std::uint32_t kInquireRowLayer = 0x1;
inline constexpr std::uint32_t kInquireRowColor = 0x2;
inline constexpr std::uint32_t kInquireRowStyle = 0x4;
inline constexpr std::uint32_t kInquireRowWidth = 0x8;
inline constexpr std::uint32_t kInquireRowUID = 0x10;
inline constexpr std::uint32_t kInquireRowPattern = 0x20;
inline constexpr std::uint32_t kInquireRowFields = 0x40;
inline constexpr std::uint32_t kInquireRowExtent = 0x80;
inline constexpr std::uint32_t kInquireNoLeadingBlank = 0x100;

// The most characters a label loaded by message id keeps.
inline constexpr std::size_t kInquireLabelChars = 32;
// The most characters of the caption of the summaries.
inline constexpr std::size_t kInquireCaptionChars = 64;

class KtInquireList : public KtDlg_InquireProperties {
public:
    struct Row {
        std::string label;
        std::string value;
    };

    // The list of inquiryId (341 an entity, 91 the selection, 348 the
    // drawing, 350 the symbol counts) over the drawing; entity is borrowed
    // and only used for 341.
    KtInquireList(KtDwg* drawing, int inquiryId, KtDbEntity* entity);

    // ---- Row adders (each inserts at row and answers the next index) ----
    int AddBlankRow(int row) override;
    int AddRow(const std::string& label, const std::string& value, int row) override;
    int AddLabelRow(int labelId, const std::string& text, int row) override;
    int AddNumberRow(int labelId, double value, std::uint32_t numberType, int row) override;
    int AddIntegerRow(int labelId, std::int32_t value, int row) override;
    int AddPoint2dRow(int labelId, const KtGePoint2d& point, std::uint32_t numberType, int row) override;
    int AddPointRow(int labelId, const KtGePoint3d& point, std::uint32_t numberType, int row) override;
    int AddExtentRow(KtDbEntity* entity, int row) override;
    int AddPropertyRows(KtDbEntity* entity, int row, std::uint32_t selection) override;
    void SetActionButton(ActionCallback callback, const std::string& text) override;
    // Points carry z in a 3D view (the active view's 3D flag).
    bool ShowsZ() const override;
    // Overrides what the active view says (tests, and callers that know).
    void SetShowsZ(bool on)
    {
        m_showsZ = on ? 1 : 0;
    }

    // Fills the list as its dialog opens: an entity's rows under the
    // entity's name, else the summary or the symbol counts. The resource
    // caption is " Info".
    void Fill();
    void FillDrawingSummary();
    void FillSymbolCounts();

    // The symbol list's column sort: ascending when the column differs from
    // the one last sorted (which it becomes), descending when it is the same
    // (and none is remembered then). Answers whether it sorted ascending;
    // other lists do not sort (false, nothing changes).
    bool SortByColumn(int column);
    bool Sortable() const { return m_id == 350; }

    int InquiryId() const { return m_id; }
    KtDbEntity* Entity() const { return m_entity; }
    KtDwg* Drawing() const { return m_drawing; }
    const std::vector<Row>& Rows() const { return m_rows; }
    const std::string& Caption() const { return m_caption; }
    // The two column titles: "Symbol Name" and "Symbol Count" for 350,
    // "Property" and "Value" for the others.
    std::string ColumnTitle(int column) const;
    // The first column takes two thirds of the width for 350, half for the
    // others.
    int FirstColumnWidth(int clientWidth) const;

    // The action button: shown with its text when a callback is set.
    bool HasAction() const { return m_action != nullptr; }
    const std::string& ActionText() const { return m_actionText; }
    void RunAction() const;

    // The text a point gets: its coordinates formatted with the number type
    // (each on its own axis) joined by ", ", z only when withZ.
    static std::string FormatPoint(const KtGePoint3d& point, std::uint32_t numberType, bool withZ);
    // The label of a message id, cut to kInquireLabelChars characters.
    static std::string Label(int labelId);

private:
    int Insert(int row, std::string label, std::string value);
    std::string ColorText(int stored, int resolved) const;
    std::string ColorNumberAndName(int colour, const std::string& name) const;
    std::string TableRowText(int tableId, int stored, int resolved) const;
    std::string WidthText(KtDbEntity& entity, int stored, int resolved) const;
    std::string PatternText(KtDbEntity& entity) const;
    std::string LayerName(KtDbEntity& entity) const;
    int AddFieldRows(KtDbEntity& entity, int row);
    // The drawing's symbol definitions in table order.
    std::vector<KtDbEntity*> Symbols() const;
    void CountEntities(bool selection, std::vector<std::int64_t>& perKind, std::int64_t& total) const;

    KtDwg* m_drawing;
    int m_id;
    KtDbEntity* m_entity;
    std::vector<Row> m_rows;
    std::string m_caption;
    ActionCallback m_action = nullptr;
    std::string m_actionText;
    int m_lastSorted = -1;
    int m_showsZ = -1; // -1: as the active view says
};
