#include "core/symbols/CAD_UniqueSymbolName.h"

#include <string>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbDrawing.h"
#include "core/util/CAD_Cvt.h"
#include "core/util/CAD_Msg.h"
#include "geometry/records/KtGeInsert.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Symbol names hold at most this many characters.
constexpr std::size_t kNameLength = 64;
constexpr unsigned kSuffixes = 65536;

// The symbol table finds a name through its index of names, so the many
// suffixes a busy prefix may need are each one look-up.
bool Taken(KtWalkDrawing* walks, const std::string& name)
{
    KtDbEntity* symbol = nullptr;
    return walks && CAD_EntFindSymbol(walks, name.c_str(), &symbol) == KT_STATUS_OK;
}

} // namespace

int CAD_UniqueSymbolNameFrom(KtDwg* drawing, KtGeSymbol* symbol, const char* prefix, uint32_t start)
{
    if (!drawing || !symbol || !prefix)
        return 0;
    const std::string base = prefix;
    if (base.size() >= kNameLength)
        return 0;
    KtDbDrawing* host = drawing->EntityHost();
    KtWalkDrawing* walks = host ? host->Walks() : nullptr;
    uint32_t n = start;
    for (;;) {
        // 0 (a start at midnight exactly, or a count that came round) is
        // never a name's number: 1 is tried instead, so there is always one.
        const uint32_t tried = n++;
        if (tried == 0)
            continue;
        std::string name = base + std::to_string(tried);
        if (name.size() > kNameLength)
            name.resize(kNameLength);
        symbol->m_name = name;
        if (!Taken(walks, name))
            break;
        bool found = false;
        for (unsigned i = 0; i < kSuffixes && !found; ++i) {
            const std::string suffix = std::to_string(i);
            std::string candidate = name.substr(0, kNameLength - suffix.size()) + suffix;
            if (!Taken(walks, candidate)) {
                symbol->m_name = candidate;
                found = true;
            }
        }
        if (found)
            break;
    }
    char anonymous[64] = {};
    CAD_MsgLoadString(nullptr, kIdsAnonymous, anonymous, sizeof anonymous);
    symbol->m_description = std::string(anonymous) + base;
    symbol->m_type = "_" + base;
    return 1;
}

int CAD_UniqueSymbolName(KtDwg* drawing, KtGeSymbol* symbol, const char* prefix)
{
    const int32_t seconds = CAD_TimeOfDaySeconds();
    return CAD_UniqueSymbolNameFrom(drawing, symbol, prefix, seconds > 0 ? static_cast<uint32_t>(seconds) : 0u);
}
