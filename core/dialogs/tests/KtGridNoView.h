#pragma once
// The list-view grid's window, without a window: no editor, no painting and
// no focus, with a fixed page of rows, a fixed width per character and a
// fixed client width, for tests and benches that run the grid's logic
// without a display.
#include <string>

#include "core/dialogs/KtGridList.h"

class KtGridNoView : public KtGridView {
public:
    KtGridNoView(int pageRows, int charWidth, int clientWidth)
        : pageRows_(pageRows), charWidth_(charWidth), clientWidth_(clientWidth)
    {
    }

    void OpenEditor(const tagRECT&, bool, const std::string&, bool) override {}
    void CloseEditor() override {}
    std::string EditorText() override { return {}; }
    bool EditorModified() override { return false; }
    bool EditorTicked() override { return false; }
    void ResetEditorText(const std::string&) override {}
    void SelectEditorText() override {}
    void FocusEditor() override {}
    void FocusList() override {}
    void FocusNextControl(bool) override {}
    void SendCancel() override {}
    void Repaint(int) override {}
    void ScrollIntoView(int, int) override {}
    int PageRows() override { return pageRows_; }
    int RowHeight() override { return 18; }
    int ScrollX() override { return 0; }
    int FirstVisibleRow() override { return 0; }
    void Warn(int, const std::string&) override {}
    PfWindow* Window() override { return reinterpret_cast<PfWindow*>(this); }
    bool FocusInGrid() override { return false; }
    int TextWidth(const std::string& t) override { return int(t.size()) * charWidth_; }
    int ClientWidth() override { return clientWidth_; }

private:
    int pageRows_;
    int charWidth_;
    int clientWidth_;
};
