/*
 * Builds a dialog template as one growing block of bytes. Start writes the header, AddItem appends
 * a record for a control, and Finish enters the item count and hands the block over. The count is
 * known only at the end, so Start leaves a zero in its place. AddItem refuses to work until a
 * Start has succeeded.
 */
#include "core/macro/KtDlgTemplate.h"

#include <cstring>
#include <new>

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kFlagsError = 0x9820;
// The longest text of the template, in UTF-16 units.
constexpr size_t kMaxUnits = 256;
// Where the header keeps its item count.
constexpr size_t kItemCountAt = 8;

} // namespace

void KtDlgTemplate::Word(uint16_t value)
{
    // Low byte first on every machine: 0x1234 is stored as 34 12.
    m_block.push_back(uint8_t(value));
    m_block.push_back(uint8_t(value >> 8));
}

void KtDlgTemplate::DoubleWord(uint32_t value)
{
    Word(uint16_t(value));
    Word(uint16_t(value >> 16));
}

void KtDlgTemplate::Text(const char* text)
{
    std::u16string units = PfTextCodec::Utf8ToUtf16(PfTextCodec::MakeValidUtf8(text ? text : ""));
    if (units.size() > kMaxUnits - 1) {
        // One unit is left for the closing zero, so a text takes 256 units at most.
        units.resize(kMaxUnits - 1);
        // A pair cut in half would leave a lone high surrogate.
        if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();
    }
    for (char16_t unit : units)
        Word(uint16_t(unit));
    Word(0);
}

void KtDlgTemplate::Align()
{
    // A block of 26 bytes grows to 28; one of 28 stays.
    while (m_block.size() % 4)
        m_block.push_back(0);
}

bool KtDlgTemplate::Start(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, const char* menu,
    const char* windowClass, const char* title, uint16_t fontSize, const char* fontName)
{
    m_block.clear();
    m_items = 0;
    m_started = false;
    try {
        m_block.reserve(1024);
        DoubleWord(style);
        DoubleWord(0);
        // The place of the item count: the two double words before it fill bytes 0 to 7, which
        // puts it at kItemCountAt.
        Word(0);
        Word(uint16_t(x));
        Word(uint16_t(y));
        Word(uint16_t(cx));
        Word(uint16_t(cy));
        Text(menu);
        Text(windowClass);
        Text(title);
        // The font fields exist only when the style announces them; a reader would otherwise take
        // them for the first item.
        if (style & DS_SETFONT) {
            Word(fontSize);
            Text(fontName);
        }
        Align();
    } catch (const std::bad_alloc&) {
        m_block.clear();
        return false;
    }
    m_started = true;
    return true;
}

bool KtDlgTemplate::AddItem(int classIndex, uint32_t style, uint32_t extendedStyle, int16_t x, int16_t y,
    int16_t cx, int16_t cy, uint16_t id, const char* text)
{
    if (!m_started)
        return false;
    if (m_items >= kDlgMaxItems) {
        CAD_MsgDispatch(kFlagsError, kIdsMaximumNumberOfControlsPerDialogBox, unsigned(kDlgMaxItems));
        return false;
    }
    // Zeroed first, so that without an active table the caller's style bits stand alone and the
    // class name is empty.
    KtDialogControlRecord control {};
    if (KtTables* tables = KtTables::Active())
        if (KtTbl* classes = tables->GetTablePtr(kTblIdDialogControl, nullptr))
            classes->GetRowData(classIndex, &control, sizeof control);
    control.windowClass[sizeof control.windowClass - 1] = '\0';
    const size_t before = m_block.size();
    try {
        DoubleWord(style | control.style);
        DoubleWord(extendedStyle | control.zero);
        Word(uint16_t(x));
        Word(uint16_t(y));
        Word(uint16_t(cx));
        Word(uint16_t(cy));
        Word(id);
        Text(control.windowClass);
        Text(text);
        Word(0);
        Align();
    } catch (const std::bad_alloc&) {
        // Drops the half-written record; the items before it stay valid and the count has not
        // moved yet.
        m_block.resize(before);
        CAD_MsgOutOfMemory();
        return false;
    }
    ++m_items;
    return true;
}

std::vector<uint8_t> KtDlgTemplate::Finish()
{
    // Without a started header there is no place for the count, and the block goes out as it is.
    if (m_block.size() >= kItemCountAt + 2) {
        m_block[kItemCountAt] = uint8_t(m_items);
        m_block[kItemCountAt + 1] = uint8_t(m_items >> 8);
    }
    std::vector<uint8_t> block = std::move(m_block);
    m_block.clear();
    m_items = 0;
    m_started = false;
    return block;
}
