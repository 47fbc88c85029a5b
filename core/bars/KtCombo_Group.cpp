/*
 * Keeps the drop-down's entries and selection in its own list and copies them to a wxChoice when
 * there is one. Reads are answered from that list, so they work the same without a toolkit window.
 * Entries may be added before Create, since MirrorItems fills the new window from the list. A
 * choice by the user comes back through ChosenByUser.
 */
#include "core/bars/KtCombo_Group.h"

#include <wx/choice.h>

KtCombo_Group::~KtCombo_Group() = default;

bool KtCombo_Group::Create(wxWindow* parent, const CRect& rect, int id)
{
    wxChoice* choice = nullptr;
    if (parent) {
        choice = new wxChoice(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), -1));
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { ChosenByUser(event.GetSelection()); });
    }
    AttachWindow(choice, id, rect);
    MirrorItems();
    return true;
}

void KtCombo_Group::ResetContent()
{
    m_items.clear();
    m_selection = -1;
    MirrorItems();
}

int KtCombo_Group::AddString(const std::string& text)
{
    m_items.push_back({text, 0});
    if (auto* choice = dynamic_cast<wxChoice*>(GetWxWindow()))
        choice->Append(wxString::FromUTF8(text));
    return GetCount() - 1;
}

std::string KtCombo_Group::GetLBText(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].text : std::string();
}

void KtCombo_Group::SetItemData(int index, intptr_t data)
{
    if (index >= 0 && index < GetCount())
        m_items[static_cast<size_t>(index)].data = data;
}

intptr_t KtCombo_Group::GetItemData(int index) const
{
    // Data stored as -1 reads the same as a bad index; an entry that never got SetItemData answers
    // 0.
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].data : -1;
}

int KtCombo_Group::SetCurSel(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : -1;
    if (auto* choice = dynamic_cast<wxChoice*>(GetWxWindow()))
        choice->SetSelection(m_selection < 0 ? wxNOT_FOUND : m_selection);
    return m_selection;
}

void KtCombo_Group::ChosenByUser(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : -1;
}

void KtCombo_Group::MirrorItems()
{
    auto* choice = dynamic_cast<wxChoice*>(GetWxWindow());
    if (!choice)
        return;
    // Clear also drops the wxChoice's selection, so it is set again once the entries are back.
    choice->Clear();
    for (const Item& item : m_items)
        choice->Append(wxString::FromUTF8(item.text));
    choice->SetSelection(m_selection < 0 ? wxNOT_FOUND : m_selection);
}
