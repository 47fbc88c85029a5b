#pragma once
// The splitter of a drawing window with its rulers. A drawing window holds
// one pane (0xE900) until the splitter lands: these stand-ins are never made
// by the child frame, and they split nothing.
class wxWindow;
struct CCreateContext;

// The splitter of plan drawings (at most 2 by 2 panes).
class KtSplitterWnd {
public:
    virtual ~KtSplitterWnd() = default;
    // false: the child frame makes its one pane instead.
    virtual bool CreateDynamic(wxWindow* /*parent*/, int /*rows*/, int /*columns*/, int /*minWidth*/, int /*minHeight*/,
        CCreateContext* /*context*/, long /*style*/, int /*id*/)
    {
        return false;
    }
    virtual int GetRowCount() const { return 1; }
    virtual int GetColumnCount() const { return 1; }
    // More than one row or at least two columns.
    bool IsDivided() const { return GetRowCount() > 1 || GetColumnCount() >= 2; }
};

// The splitter of drawings shown in 3D (view templates with flag 0x800).
class KtSplitterWnd3d : public KtSplitterWnd {
public:
    virtual bool Create3d(wxWindow* /*parent*/, CCreateContext* /*context*/, long /*style*/, int /*id*/) { return false; }
};
