/*
 * Keeps macro symbols in a singly linked list, with the entries, strings and points it makes taken
 * from one pool that is released as a whole with the list. New entries go in at the head and
 * searches start there, so a newer symbol hides an older one of the same name. Unlinking therefore
 * leaves the entry's memory valid until the list is destroyed.
 */
#include "core/macro/KtSTB.h"

#include <cstring>
#include <new>

#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "platform/PfTextCodec.h"

KtSymbolList::~KtSymbolList()
{
    CAD_MemBlockFreeAll(&m_pool);
}

KtSTB* KtSymbolList::Install(const char* name, uint32_t kind, uint32_t dataClass, double number, const char* string,
                             uint32_t helpId)
{
    void* block = CAD_MemBlockAlloc(&m_pool, sizeof(KtSTB));
    if (!block)
        return nullptr;
    // The defaults zero the 32-byte name, so copying at most 31 bytes leaves it terminated.
    auto* symbol = new (block) KtSTB;
    const std::string_view full = name ? name : "";
    const std::string_view kept = PfTextCodec::CutToBytes(full, kSymNameMax);
    std::memcpy(symbol->name, kept.data(), kept.size());
    if (kept.size() < full.size())
        CAD_MsgDispatch(KtMsgKind_Info << 8, 9007, symbol->name);
    symbol->flags = m_flags;
    symbol->kind = kind;
    symbol->dataClass = dataClass;
    symbol->helpId = helpId;
    const bool procedure = kind == 282 || kind == 283;
    if (procedure) {
        // Registered procedures keep their entry in proc; no storage.
    } else if (KtDtcValueKind(dataClass) == KtValue_String) {
        symbol->value.string = string ? CopyString(string) : nullptr;
    } else if (KtDtcValueKind(dataClass) == KtValue_Point) {
        symbol->value.point = NewPoint();
    } else {
        symbol->value.number = number;
    }
    Link(symbol);
    return symbol;
}

KtSTB* KtSymbolList::Find(const char* name, bool caseSensitive) const
{
    // A name is looked up as it was installed, cut to 31 characters, so that
    // a long name met a second time finds the entry its first use made.
    char key[kSymNameMax + 1] = {};
    const std::string_view kept = PfTextCodec::CutToBytes(name ? name : "", kSymNameMax);
    std::memcpy(key, kept.data(), kept.size());
    for (KtSTB* s = m_head; s; s = s->next) {
        if (caseSensitive ? std::strcmp(s->name, key) == 0 : CAD_StrCompare(s->name, kStrCmpEq, key))
            return s;
    }
    return nullptr;
}

KtSTB* KtSymbolList::FindNumber(double value) const
{
    for (KtSTB* s = m_head; s; s = s->next) {
        // Exact comparison: 0.0 also finds -0.0, and a NaN finds nothing.
        if (s->kind == 258 && std::strcmp(s->name, "%%n") == 0 && s->value.number == value)
            return s;
    }
    return nullptr;
}

char* KtSymbolList::CopyString(const char* text)
{
    const size_t n = text ? std::strlen(text) : 0;
    // The last byte is not written here, so termination relies on the pool giving zeroed memory.
    auto* copy = static_cast<char*>(CAD_MemBlockAlloc(&m_pool, n + 1));
    if (copy && n)
        std::memcpy(copy, text, n);
    return copy;
}

void KtSymbolList::FreeString(char* text)
{
    CAD_MemBlockFree(&m_pool, text);
}

double* KtSymbolList::NewPoint()
{
    return static_cast<double*>(CAD_MemBlockAlloc(&m_pool, 3 * sizeof(double)));
}

void KtSymbolList::Unlink(KtSTB* symbol)
{
    // Walking the links themselves lets the head be removed like any other entry; a symbol not in
    // the list changes nothing.
    for (KtSTB** link = &m_head; *link; link = &(*link)->next) {
        if (*link == symbol) {
            *link = symbol->next;
            symbol->next = nullptr;
            return;
        }
    }
}

void KtSymbolList::Link(KtSTB* symbol)
{
    symbol->next = m_head;
    m_head = symbol;
}
