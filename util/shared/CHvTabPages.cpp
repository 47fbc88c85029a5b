#include "util/shared/CHvTabPages.h"

#include <algorithm>

int CHvTabPages::add(CHvTabPageCalls* page)
{
    m_pages.push_back(page);
    m_created.push_back(false);
    return Count() - 1;
}

CHvTabPageCalls* CHvTabPages::Page(int index) const
{
    return index >= 0 && index < Count() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

bool CHvTabPages::Created(int index) const
{
    return index >= 0 && index < Count() && m_created[static_cast<size_t>(index)];
}

bool CHvTabPages::show(int index, PfPoint tabSize)
{
    CHvTabPageCalls* page = Page(index);
    if (!page)
        return false;
    if (!m_created[static_cast<size_t>(index)])
        page->onInit(tabSize);
    page->onActivate(true);
    m_created[static_cast<size_t>(index)] = true;
    m_last = index;
    return true;
}

bool CHvTabPages::changing(int selected, bool validate, Refusal& refusal) const
{
    CHvTabPageCalls* page = Page(selected);
    if (!validate || !page)
        return true;
    refusal = Refusal{selected, nullptr, {}};
    return page->onValidate(&refusal.focus, &refusal.message);
}

void CHvTabPages::changed(int selected, PfPoint tabSize)
{
    if (CHvTabPageCalls* last = Page(m_last))
        last->onActivate(false);
    show(selected, tabSize);
}

bool CHvTabPages::validateForOk(Refusal& refusal) const
{
    for (int i = 0; i < Count(); ++i) {
        if (!m_created[static_cast<size_t>(i)])
            continue;
        refusal = Refusal{i, nullptr, {}};
        if (!m_pages[static_cast<size_t>(i)]->onValidate(&refusal.focus, &refusal.message))
            return false;
    }
    refusal = Refusal{};
    return true;
}

void CHvTabPages::showRefusal(int selected, const Refusal& refusal, PfPoint tabSize)
{
    if (CHvTabPageCalls* page = Page(selected))
        page->onActivate(false);
    show(refusal.page, tabSize);
}

void CHvTabPages::command(int id, int code) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_created[static_cast<size_t>(i)])
            m_pages[static_cast<size_t>(i)]->onCommand(id, code);
}

void CHvTabPages::size(PfPoint tabSize) const
{
    for (CHvTabPageCalls* page : m_pages)
        page->onSize(tabSize);
}

void CHvTabPages::updateUI() const
{
    for (CHvTabPageCalls* page : m_pages)
        page->onUpdateUI();
}

void CHvTabPages::exit()
{
    for (int i = 0; i < Count(); ++i)
        if (m_created[static_cast<size_t>(i)]) {
            m_created[static_cast<size_t>(i)] = false;
            m_pages[static_cast<size_t>(i)]->onExit();
        }
}

int HvFirstFreeControlId(const std::vector<int>& used)
{
    int id = 100;
    while (std::find(used.begin(), used.end(), id) != used.end())
        ++id;
    return id;
}
