#pragma once
// The application's edit bar as a test holds it: assigning a bar installs it
// as the edit bar (KtEditBarFace), and the slot's end puts back the one
// installed before it. A slot starts with no edit bar.
#include "core/entities/KtControlBarFace.h"

class KtTestEditBarSlot {
public:
    KtTestEditBarSlot() : m_before(KtSetEditBarFace(nullptr)) {}
    ~KtTestEditBarSlot() { KtSetEditBarFace(m_before); }
    KtTestEditBarSlot(const KtTestEditBarSlot&) = delete;
    KtTestEditBarSlot& operator=(const KtTestEditBarSlot&) = delete;

    KtTestEditBarSlot& operator=(KtControlBarFace* bar)
    {
        m_bar = bar;
        KtSetEditBarFace(bar);
        return *this;
    }
    operator KtControlBarFace*() const { return m_bar; }
    KtControlBarFace* operator->() const { return m_bar; }

private:
    KtControlBarFace* m_before;
    KtControlBarFace* m_bar = nullptr;
};
