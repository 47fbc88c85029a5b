#pragma once
// A text: formatted runs placed at an insertion point, turned by a rotation,
// stretched by a width factor, aligned to the insertion point by one of nine
// alignments and optionally wrapped at a wrap width. Its box (four corners)
// is derived from the runs' measures and recomputed when marked stale.
//
// Lines are runs up to one with a line end or a wrap end; each further line's
// base line lies 1.5 times its height below the one before. The wrap ends are
// derived data, rebuilt by every re-wrap.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "core/text/KtTextFragmentArray.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class KtGeFont;
class KtGeSize2d;
class KtDbInsert;

// What a text asks of the tables and the formula expansion above it: the
// alignment table's rows, the font table's names, kinds and old vector
// fonts, the drawing's text variables. Until the application installs one,
// the alignment rows are the nine fixed rows of the table, fonts have no
// names and are no TrueType fonts, old vector fonts stay as they are, and
// formulas show unexpanded.
class KtTextEntityHost {
public:
    virtual ~KtTextEntityHost() = default;
    // The 4-byte data of an alignment row; false for a row the table lacks.
    virtual bool AlignmentData(std::int32_t row, std::uint32_t& data);
    // The row whose data equals data; false when none does.
    virtual bool FindAlignmentRow(std::uint32_t data, std::int32_t& row);
    virtual std::string AlignmentName(std::int32_t row);
    // The name of a font row; empty when there is none.
    virtual std::string FontName(std::int32_t row);
    // The row is an outline font that can be converted into polylines.
    virtual bool IsTrueTypeFont(std::int32_t row);
    // The row for a font an old drawing names (by name, or by number when
    // name is null); flags and widthFactor may change for a former vector
    // font. -1: keep the row the text has.
    virtual std::int32_t MapVectorFonts(KtDbDrawing* drawing, const char* name, std::int32_t number,
                                        const char* text, int& flags, double& widthFactor);
    // The drawing's tab width; null drawing: the program's default.
    virtual double DrawingTabWidth(KtDbDrawing* drawing);
    // The drawing variable that lets match properties change fonts.
    virtual bool ChangeFont(KtDbDrawing* drawing);
    // The formula expansion (the field answers the program installed): the
    // bytes (with terminator) the value of the formula text needs for the
    // context entity, 0 when it has none; and the value itself.
    virtual std::size_t FormulaSize(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula);
    virtual std::string FormulaValue(KtDbDrawing* drawing, KtDbEntity* context, const std::string& formula);
    // The check of a whole text as formula text: -1 while no expansion is
    // installed to check it.
    virtual int FormulaCheck(KtDbDrawing* drawing, const std::string& text);
    // The name a colour index is shown by in the inquiry.
    virtual std::string ColorName(KtDbDrawing* drawing, std::int32_t color);
    // The drawing's palette is the AutoCAD palette (the palette table's
    // answer), and the AutoCAD index of a colour (the exchange layer's).
    virtual bool IsACADPalette(KtDbDrawing* drawing);
    virtual int AcadColorIndex(std::int32_t color);
};

// Installs the host (null: none) and returns the one installed before.
KtTextEntityHost* KtSetTextEntityHost(KtTextEntityHost* host);
KtTextEntityHost& KtGetTextEntityHost();

class KtDbText : public KtDbEntity, public KtTextOwner {
public:
    static constexpr std::int32_t kType = 9;
    static constexpr std::int32_t kClass = 5;
    static constexpr int kEditDlg2D = 2191;
    static constexpr int kEditDlg3D = 2192;
    static constexpr int kEditRows = 15;
    static constexpr double kMaxWidthFactor = 4.0;
    // Entity flags the text reads.
    static constexpr std::int32_t kFlagBorder = 0x100;
    static constexpr std::int32_t kFlagHidden = 0x200;
    static constexpr std::int32_t kFlagFormula = 0x800;
    // Alignment parts.
    static constexpr int kLeft = 1, kCentre = 2, kRight = 4;
    static constexpr int kBottom = 32, kMiddle = 16, kTop = 8;
    // What Render answers, drawn or not.
    static constexpr KtStatus kRenderDone = 0x0FFFFF0F;
    // Render flags of the text's own drawing.
    static constexpr unsigned kRenderByCharacter = 0x10000000;
    static constexpr unsigned kRenderInplace = 0x20000000;
    static constexpr unsigned kRenderSelected = 0x40000000;
    // A selection position that names no place.
    static constexpr std::uint32_t kNoSelection = 0xFFFFFFFFu;

    static const KtDbClass classKtDbText;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbText>(); }
    static const KtDbClass& GetThisClass() { return classKtDbText; }

    KtDbText();
    KtDbText(const KtDbText& other);
    KtDbText& operator=(const KtDbText& other);
    ~KtDbText() override = default;

    // ---- KtTextOwner ------------------------------------------------------------
    double WidthFactor() const override { return m_widthFactor; }
    double TabWidth() const override { return m_tabWidth; }
    void SetExtentDirty() override;

    // ---- Readers ------------------------------------------------------------------
    const KtGePoint3d& position() const { return m_position; }
    const KtGeAngle& rotation() const { return m_rotation; }
    double widthFactor() const { return m_widthFactor; }
    std::int32_t alignment() const { return m_alignment; }
    int horizontalMode() const;
    int verticalMode() const;
    double WrapWidth() const { return m_wrapWidth; }
    double WrapHeight() const { return m_wrapHeight; }
    bool IsFormula() const { return (Flags() & kFlagFormula) != 0; }
    const KtTextFragmentArray& fragments() const { return m_runs; }
    KtTextFragmentArray& fragments() { return m_runs; }
    // The runs as drawn: copied, with formulas replaced by their values for
    // context when evaluate is set (formula texts in a drawing only).
    void fragments(KtTextFragmentArray& out, int evaluate, KtDbEntity* context) const;
    std::string textString() const { return m_runs.GetText(); }
    std::optional<std::string> RTFString() const;
    int GetLineSize(int run, KtGeSize2d& size);
    int isMirroredInX() const { return 0; }
    int isMirroredInY() const { return 0; }
    int ValidateFormula() const;
    bool IsInplaceEditing() const { return m_inplace != 0; }
    std::uint32_t SelectionAnchor() const { return m_selAnchor; }
    std::uint32_t SelectionEnd() const { return m_selEnd; }
    // Stores the selection; an end of kNoSelection means: equal to the anchor.
    int SetSelection(std::uint32_t anchor, std::uint32_t end);
    int GetSelection(std::uint32_t& anchor, std::uint32_t& end) const;
    bool IsExtentStale() const { return m_extentStale != 0; }

    // ---- Setters (each one recorded change) ---------------------------------------
    void setPosition(const KtGePoint3d& p);
    void setRotation(const KtGeAngle& a);
    void setWidthFactor(double f);
    void setAlignment(std::int32_t row);
    void setHorizontalMode(int h);
    void setVerticalMode(int v);
    void SetWrapWidth(double w);
    void SetWrapHeight(double h);
    void SetTabWidth(double t);
    void SetHeight(double h);
    void SetFaceRow(std::int32_t font);
    void SetFontEffects(unsigned long effects);
    void SetTextString(const char* text, const KtTextFragment& format);
    void SetFragments(const KtTextFragmentArray& runs);
    void SetFragments(const KtTextFragment& run);
    // A text that cannot be converted leaves the runs as they were; false then.
    bool SetRTFString(const char* rtf, const KtTextFragment& format);
    // Replaces the selection of in-place editing by the text of rtf; false
    // (nothing changed) outside editing or for RTF that cannot be read.
    bool SetSelectionRTFString(const char* rtf, const KtTextFragment& format);
    void setMirroredX(int on);
    void setMirroredY(int on);
    void BeginInplaceEdit();
    void EndInplaceEdit();

    // ---- In-place editing ------------------------------------------------------------
    // Positions are text positions (run in the upper, character in the lower
    // 16 bits). A position naming no run, or more characters than its run
    // holds, is refused: the operation answers 0 and changes nothing. So is
    // an edit that would leave a paragraph longer than a position can name.
    static constexpr unsigned kMoveExtend = 0x80000000u;
    enum MoveCode : unsigned {
        kMoveLineUp = 1, kMoveLineDown, kMoveLeft, kMoveRight, kMoveWordLeft, kMoveWordRight,
        kMoveLineStart, kMoveLineEnd, kMoveTextStart, kMoveTextEnd
    };
    // The position under a world point; with nearest 0, 0 when the point
    // hits no run (pos 0 then).
    int Hit(const KtGePoint3d& point, std::uint32_t& pos, int nearest);
    // The caret bar at a position: on the base line and a run's height above.
    int GetCursor(std::uint32_t pos, KtGePoint3d& bottom, KtGePoint3d& top);
    // Moves the caret (the selection end) by the code's low 4 bits; with
    // kMoveExtend the anchor stays. 0 for a code that names no movement.
    int MoveCursor(unsigned code);
    int DeleteSelection();
    // Replaces the selection by text (UTF-8); "\r\n", "\r" and "\n" each
    // end a paragraph.
    int InsertText(const char* text);
    // The format of the first selected run (its text empty).
    int GetSelectionFormat(KtTextFragment& format, unsigned long mask);
    int SetSelectionFormat(const KtTextFragment& format, unsigned long mask);
    // The selected characters; paragraph ends add nothing.
    int GetSelectionText(std::string& text);
    // The selected parts of the runs, each with its run's format and flags.
    int GetSelectionText(KtTextFragmentArray& runs);

    // ---- Layout --------------------------------------------------------------------
    void FragmentCharWidths(int run, std::vector<float>& out);
    void RecalcExtent(KtDbDrawing* dwg);
    void GetBoundingBox(KtGePoint3d* corners, KtDbDrawing* dwg);
    void fragmentPoints(std::vector<KtGePoint3d>& points, int evaluate, KtDbEntity* context);
    KtStatus Render(KtDC* dc, unsigned flags, int (*callback)(void*), void* callbackData = nullptr);

    // ---- The entity protocol ----------------------------------------------------------
    const KtDbClass& GetRuntimeClass() const override { return classKtDbText; }
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return kType; }
    std::int32_t Class() const override { return kClass; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    int isHit(KtHit& hit) override;
    KtStatus Render(KtDC* dc, unsigned flags) override { return Render(dc, flags, nullptr); }
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    KtSet* ConvertTo(const KtDbClass* cls, std::uint32_t flags) override;
    KtSet* Convert(int code, std::uint32_t flags) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int Stretch2D(const KtStretch& stretch, KtSet& set) override;
    int Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set) override;
    KtGeMatrix3d ECSMatrix() const override;
    AcGeVector3d normal() const override { return AcGeVector3d::kZAxis; }
    void setNormal(const AcGeVector3d& n) override;
    void AddControls(KtControlBarFace* bar, int how) override;
    void SetProperty(const KtProperty& property) override;
    void SetFlags(std::int32_t flags) override;
    void SetPen(std::int32_t pen, bool record) override;
    void SetPenColor(std::int32_t colour) override;
    bool GetExtent(KtGeExtent& extent) override;
    // A text that has no size because every run is of height 0 still holds
    // its characters at its place: it is valid where its position is (the
    // other entities without size are not).
    bool IsGeometryValid() override;
    int GetDistance(double& distance, KtGePoint3d& point) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbText>(*this); }
    int DoubleClick() override { return kCmdEditText; }
    int GetAbout(KtGePoint3d& point) const override;
    KtSet* Flatten(const AcGePlane& plane) const override;
    bool Is3D() const override;
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    std::uint32_t MPF() override;
    void MatchProperty(KtMatchProperty& match) override;
    void GetMatchProperty(KtMatchProperty& match) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;
    int EditDlgID() override;
    EDITDLGDATA* EditDlgDataPtr() override;
    int EditDlgDataCount() override { return kEditRows; }
    void EditDlgSetData() override;
    void EditDlgApply() override;
    void SpellCheck(CSpeller*) override {}

    static constexpr int kCmdEditText = 155;
    static constexpr int kCmdToPolylines = 158;

protected:
    void CopyData(const KtDbText& other);
    std::uint32_t MoveCursorLine(std::uint32_t pos, int down);
    int BreakFragment(std::uint32_t& pos);
    int SetFormat(std::uint32_t pos, const KtTextFragment& format, unsigned long mask);
    void ClearWordWrap();
    void RecalcWrap();

private:
    // The runs as drawn: the stored runs themselves (their measures cached)
    // unless formulas are evaluated, then scratch filled by fragments().
    KtTextFragmentArray& DrawnRuns(KtTextFragmentArray& scratch, int evaluate, KtDbEntity* context);
    void ClearRunWidths();
    void FormulaTransition(std::int32_t oldFlags, std::int32_t newFlags);
    void AfterRunsChanged();
    void StoreCorners(double x0, double y0, double x1, double y1);
    // Editing aids (KtDbTextEdit.cpp).
    bool NamesPlace(std::uint32_t pos) const;
    struct EditLayout;
    void PrepareEditLayout(EditLayout& layout);
    int HitIn(EditLayout& layout, const KtGePoint3d& point, std::uint32_t& pos, int nearest);
    bool InsertFits(const std::string& text) const;

    KtGePoint3d m_position;
    KtGeAngle m_rotation;
    double m_widthFactor = 1.0;
    std::int32_t m_alignment = 0;
    double m_wrapWidth = 0.0;
    double m_wrapHeight = 0.0;
    double m_tabWidth = 0.0;
    KtTextFragmentArray m_runs;
    std::int32_t m_extentStale = 1;
    KtGePoint3d m_corners[4];
    std::int32_t m_inplace = 0;
    std::uint32_t m_selAnchor = kNoSelection;
    std::uint32_t m_selEnd = kNoSelection;
};
