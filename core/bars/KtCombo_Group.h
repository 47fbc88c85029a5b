#pragma once
// The group drop-down of a content page: the libraries of the page, each
// entry with an item data; it shows the tip and help of its command id.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bars/KtPageWindow.h"

class KtCombo_Group : public KtPageWindow {
public:
    KtCombo_Group() = default;
    ~KtCombo_Group() override;

    // Makes the drop-down in parent (null: without a toolkit window).
    bool Create(wxWindow* parent, const CRect& rect, int id);
    void SetID(int commandId) { m_commandId = commandId; }
    int GetID() const { return m_commandId; }

    void ResetContent();
    // Appends text; its index.
    int AddString(const std::string& text);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    std::string GetLBText(int index) const;
    void SetItemData(int index, intptr_t data);
    // The entry's data; -1 outside the list.
    intptr_t GetItemData(int index) const;
    // -1 when nothing is selected.
    int GetCurSel() const { return m_selection; }
    // Selects index; -1 (or an index outside the list) clears the selection.
    int SetCurSel(int index);
    // The user chose index in the toolkit window: the selection follows.
    void ChosenByUser(int index);

private:
    struct Item {
        std::string text;
        intptr_t data = 0;
    };
    void MirrorItems();

    int m_commandId = 0;
    std::vector<Item> m_items;
    int m_selection = -1;
};
