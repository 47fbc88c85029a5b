#pragma once
// The table drop-down control and the animation control.
#include <cstdint>
#include <string>

#include "core/entities/KtCtl.h"

// Opens owner's drop-down list on the table and row (textMode: the chosen
// text goes back instead of the row); false when no list opened. The
// controls' window folder installs it at start-up; none: no list opens.
using KtCtlDropDownOpen = bool (*)(KtCtl& owner, int tableId, int row, bool textMode);
// Installs open; answers the previous one.
KtCtlDropDownOpen KtCtlSetDropDownOpen(KtCtlDropDownOpen open);
KtCtlDropDownOpen KtCtlGetDropDownOpen();

// What a table control needs of the drawing tables and the bar look, which
// lie above the entity database: the controls' window folder installs it at
// start-up; none: the control finds no table (no label, icon, list or
// stepping comes from one) and paints the base look.
class KtTbl;
class KtCtlTable;
class KtCtlTableRows {
public:
    virtual ~KtCtlTableRows() = default;
    // The table of an id in the active drawing; null without a drawing, for
    // an id with no table (-1, 0x80000000 among them).
    virtual KtTbl* ActiveTable(int tableId) = 0;
    // A row's name, up to kCtlLabelChars characters ("" for none).
    virtual std::string RowName(KtTbl& table, int row) = 0;
    // The command id of a row's image (0 for none).
    virtual int RowImage(KtTbl& table, int row) = 0;
    // Whether a row is offered in lists.
    virtual bool RowVisible(KtTbl& table, int row) = 0;
    // The rows run from first to first + count - 1.
    virtual void Range(KtTbl& table, int& first, unsigned& count) = 0;
    // The widest row as drawn in a list, in the bar font with the list's
    // extra sizes and 16 more pixels.
    virtual tagSIZE WidestRow(KtTbl& table) = 0;
    // The system's vertical scroll-bar width.
    virtual int ScrollBarWidth() = 0;
    // The open list no longer reports to its control.
    virtual void DetachList(KtCombo& list) = 0;
    // Paints the flat combo look of control (flat look, menu-item style):
    // face, text area, arrow button and frame in the bar look's colours.
    virtual void PaintFlatCombo(KtCtlTable& control, PfDrawTarget& dc) = 0;
};
// Installs rows (null: none) and answers the ones installed before.
KtCtlTableRows* KtCtlSetTableRows(KtCtlTableRows* rows);
KtCtlTableRows* KtCtlGetTableRows();

// Table options.
inline constexpr std::uint32_t kCtlTableTextMode = 0x001;   // the control holds a text
inline constexpr std::uint32_t kCtlTableTipTable = 0x002;   // tip: the table's name
inline constexpr std::uint32_t kCtlTableTipRow = 0x004;     // tip: the row's name
inline constexpr std::uint32_t kCtlTableTipBoth = 0x008;    // tip: "table (row)"
inline constexpr std::uint32_t kCtlTableLabelRow = 0x010;   // label: the row's name (or the text)
inline constexpr std::uint32_t kCtlTableIconRow = 0x020;    // icon: the row's image
inline constexpr std::uint32_t kCtlTableNoKeep = 0x040;     // the table looked up whenever needed
inline constexpr std::uint32_t kCtlTableTipOwnRow = 0x400;  // tip: "own tip (row)"
// No table, no row.
inline constexpr int kCtlTableNone = static_cast<int>(0x80000000u);
// The keyboard answer of a table control: all keys.
inline constexpr unsigned kCtlDlgCodeAllKeys = 4;
// The keys it steps with.
inline constexpr unsigned kCtlKeyUp = 0x26;
inline constexpr unsigned kCtlKeyDown = 0x28;

// A drop-down that shows and chooses a row of a drawing table, or a text
// chosen from a table's list (text mode).
class KtCtlTable : public KtCtl {
public:
    explicit KtCtlTable(int controlId = kCtlNoId);
    ~KtCtlTable() override;

    // ---- New slots, in their order ----
    // The chosen row, the chosen text: nothing in the member.
    virtual void ApplyRow(int /*row*/) {}
    virtual void ApplyString(const char* /*text*/) {}
    virtual bool CreateTable(std::uint32_t style, std::uint32_t options, int tableId, int row, int icon);
    // Runs the palette colour dialog beside the control, starting at value
    // (a palette index when paletteIndex, else a colour-table index), with
    // the By-Layer and By-Symbol buttons when asked; a chosen colour goes to
    // DropRow in the same numbering. False when none was chosen.
    virtual bool DropColor(bool paletteIndex, int value, bool byLayer, bool bySymbol);

    // ---- Overridden ----
    void NCPaint(PfDrawTarget& dc) override;
    int HitTest(const CPoint& point) override;
    void Apply() override;
    int CalculateLabelSize(tagSIZE& size) override;
    void DropDown() override { OpenList(); }
    void DropRow(int row) override;
    void DropString(const std::string& text) override;
    std::string GetControlTip() override;

    // ---- Operations ----
    void SetRow(int row);
    int GetRow() const { return m_row; }
    int GetTable() const { return m_tableId; }
    void SetString(const std::string& text);
    std::uint32_t GetOptions() const { return m_options; }
    // The table kept at creation (null with kCtlTableNoKeep or none).
    KtTbl* GetTablePtr() const { return m_table; }
    // The table the control works with now: the kept one, or the active
    // drawing's with kCtlTableNoKeep.
    KtTbl* CurrentTable() const;
    // The flat combo look's arrow button (flat look, menu-item style).
    bool IsFlatCombo();
    CRect ArrowRect() const;

    // ---- The window's messages of a table control ----
    void OnLButtonDown(const CPoint& point) override;
    void OnLButtonUp(const CPoint& point) override;
    // Up and Down step through the visible rows; other keys as the base.
    void OnKeyDown(unsigned key) override;
    unsigned OnGetDlgCode() override { return kCtlDlgCodeAllKeys; }

    // ---- Kept for the landed controls ----
    bool CreateTable(std::uint32_t style, int tableId, int row)
    {
        return CreateTable(style, m_options, tableId, row, GetControlIcon());
    }
    // Opens the list on the table and the current row; false without a
    // table or when no list opened.
    bool OpenList();
    std::uint32_t GetFlags() const { return m_options; }
    int GetTableId() const { return m_tableId; }
    std::uint32_t GetStyle() const { return GetControlStyle(); }
    const std::string& GetString() const { return m_text; }

private:
    // Fields after those of the base, in order (the open list is the
    // base's drop list, which the lists themselves keep up to date).
    std::uint32_t m_options = 0;
    int m_tableId = kCtlTableNone;
    KtTbl* m_table = nullptr;
    int m_row = kCtlTableNone;
    std::string m_text;
};

// ---- The animation control --------------------------------------------

class KtCtlAnimation;

// The movie window of an animation control: a child window of the control
// that shows a clip, its positions counted in frames; the window layer makes
// it (KtCtlSetMovieWindowCreate). It reports reaching the frame it plays to
// through KtCtlAnimation::OnMoviePosition.
class KtCtlMovieWindow {
public:
    virtual ~KtCtlMovieWindow() = default;
    // Closes the clip shown and opens file; false when it cannot be played.
    virtual bool OpenFile(const char* file) = 0;
    virtual void CloseMedia() = 0;
    // The clip's picture size; false without a clip.
    virtual bool GetSource(int& width, int& height) = 0;
    // Where the movie sits in the control's window.
    virtual void Move(int x, int y, int width, int height) = 0;
    // The first position and the end (one past the last frame).
    virtual unsigned GetStart() = 0;
    virtual unsigned GetEnd() = 0;
    virtual unsigned GetPosition() = 0;
    // Stops and shows the frame at position frame.
    virtual void Seek(unsigned frame) = 0;
    // Plays from the position to frame: 1 playing, 0 not.
    virtual int PlayTo(unsigned frame) = 0;
    virtual int Stop() = 0;
};

// Makes the movie window inside owner's window showing file; null when the
// window cannot be made or the file not played. Installed by the controls'
// window folder; none: no clip plays.
using KtCtlMovieWindowCreate = KtCtlMovieWindow* (*)(KtCtlAnimation& owner, const char* file);
KtCtlMovieWindowCreate KtCtlSetMovieWindowCreate(KtCtlMovieWindowCreate create);
KtCtlMovieWindowCreate KtCtlGetMovieWindowCreate();

// Animation flags: the movie centred in the picture area; played as soon as
// it is opened; the control fitted to the movie and looping for ever.
inline constexpr std::uint32_t kCtlAnimationCenter = 0x1;
inline constexpr std::uint32_t kCtlAnimationAutoPlay = 0x4;
inline constexpr std::uint32_t kCtlAnimationFit = 0x10000;
// The repeat count that plays for ever.
inline constexpr int kCtlAnimationForever = -1;

// A control that plays a video clip in its movie window.
class KtCtlAnimation : public KtCtl {
public:
    explicit KtCtlAnimation(int controlId = kCtlNoId) : KtCtl(controlId, kCtlTypeAnimation) {}
    ~KtCtlAnimation() override;

    // Clips from resources are not played: false.
    virtual bool CreateAnimation(std::uint32_t style, std::uint32_t flags, void* instance, unsigned resource);
    // Makes the movie window on file and lays it out; with kCtlAnimationAutoPlay
    // answers whether playing started, else true. False when the file cannot
    // be played.
    virtual bool CreateAnimation(std::uint32_t style, std::uint32_t flags, const char* file);
    // Plays from frame from to frame to (-1 as unsigned: the clip's end),
    // then repeat times more (-1 for ever). A start beyond the end frame or
    // the clip answers 0 and plays nothing; else what the movie answers.
    virtual int Play(unsigned from, unsigned to, unsigned repeat);
    virtual int Stop();
    // Clips from resources are not played: 0.
    virtual int Open(unsigned resource);
    // Shows file in the movie window (made when there is none); 0 when it
    // cannot be played, else 1, or with kCtlAnimationAutoPlay whether
    // playing started.
    virtual int Open(const char* file);
    virtual int Close();

    // The movie reached position: at the end frame the clip plays again
    // while repeats are left.
    void OnMoviePosition(unsigned position);

    // A press on the drop-down part drops down; elsewhere the base press.
    // The release of a press: the drop-down part drops down, the main part
    // and the dropper apply.
    void OnLButtonDown(const CPoint& point) override;
    void OnLButtonUp(const CPoint& point) override;

    // The picture area in the control's window (left, top, right, bottom):
    // in a bar a 16 × 16 square at the content's origin plus the image
    // insets, elsewhere the whole window. The window layer tells it.
    void SetPictureArea(int left, int top, int right, int bottom);
    // The size of the control's window; the fitting flag changes it.
    void SetWindowSize(int width, int height) { m_windowWidth = width, m_windowHeight = height; }
    int GetWindowWidth() const { return m_windowWidth; }
    int GetWindowHeight() const { return m_windowHeight; }
    // The control's place moved by the fitting flag: by dx, dy from its
    // former place in its parent, now width x height; its window follows.
    virtual void MoveWindowBy(int dx, int dy, int width, int height);

    KtCtlMovieWindow* GetMovieWindow() const { return m_movie; }
    unsigned GetStartFrame() const { return m_startFrame; }
    unsigned GetEndFrame() const { return m_endFrame; }
    int GetRepeatCount() const { return m_repeat; }
    std::uint32_t GetAnimationFlags() const { return m_animationFlags; }

private:
    // Time format, layout and the automatic start of a newly opened clip.
    int AfterOpen();
    // The window's size and picture area from the control's window.
    void TakeWindowPlace();
    void Layout();

    KtCtlMovieWindow* m_movie = nullptr;
    unsigned m_startFrame = 0;
    unsigned m_endFrame = 0;
    int m_repeat = 0;
    std::uint32_t m_animationFlags = 0;
    int m_pictureLeft = 0, m_pictureTop = 0, m_pictureRight = 0, m_pictureBottom = 0;
    int m_windowWidth = 0, m_windowHeight = 0;
};
