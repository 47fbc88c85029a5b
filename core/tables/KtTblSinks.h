#pragma once
// The windows a table fills: a list or combo box, a menu, and the text
// measure of a device. The window layer implements them over its controls;
// the tables only say what goes in.
#include <cstdint>
#include <string>

class KtTblListSink {
public:
    virtual ~KtTblListSink() = default;
    virtual void ResetContent() = 0;
    // Adds an item; answers its index.
    virtual int AddItem(const std::string& text) = 0;
    virtual void SetItemData(int index, intptr_t value) = 0;
    virtual void SetCurSel(int index) = 0;
    virtual void SetRedraw(bool on) = 0;
    // Invalidates and erases the window.
    virtual void Invalidate() = 0;
    // Multiple-selection list boxes.
    virtual void ClearSelections() = 0;
    virtual void SetSel(int index) = 0;
    // Scrolls the item at index to the top of the list.
    virtual void SetTopIndex(int /*index*/) {}
};

class KtTblMenuSink {
public:
    virtual ~KtTblMenuSink() = default;
    virtual void AppendItem(unsigned command, const std::string& text) = 0;
};

class KtTblTextMeasure {
public:
    virtual ~KtTblTextMeasure() = default;
    virtual void Measure(const std::string& text, int* width, int* height) = 0;
};

struct KtTblSize {
    int cx = 0;
    int cy = 0;
};
