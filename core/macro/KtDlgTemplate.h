#pragma once
// The in-memory dialog template of the macro dialogs: a header with the
// dialog's style, place, menu, class, title and font, then one item per
// control, in the byte layout of a Windows dialog template (UTF-16 texts,
// every record on a 4-byte boundary). One template is built at a time.
#include <cstdint>
#include <string>
#include <vector>

// The most controls a dialog holds.
inline constexpr uint16_t kDlgMaxItems = 256;
// The style bit that puts a font into the header.
inline constexpr uint32_t DS_SETFONT = 0x40;

class KtDlgTemplate {
public:
    // Starts a template (texts are UTF-8, each kept to 256 UTF-16 units);
    // false when the block could not be had.
    bool Start(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, const char* menu,
        const char* windowClass, const char* title, uint16_t fontSize, const char* fontName);
    // Adds a control of the class row classIndex of the dialog-control table,
    // its style bits or-ed in. At the 257th control message 8629 and false,
    // the template unchanged.
    bool AddItem(int classIndex, uint32_t style, uint32_t extendedStyle, int16_t x, int16_t y, int16_t cx, int16_t cy,
        uint16_t id, const char* text);
    // The finished template with its item count; the builder forgets it.
    std::vector<uint8_t> Finish();

    uint16_t ItemCount() const { return m_items; }
    bool IsStarted() const { return m_started; }

private:
    void Word(uint16_t value);
    void DoubleWord(uint32_t value);
    void Text(const char* text);
    void Align();

    std::vector<uint8_t> m_block;
    uint16_t m_items = 0;
    bool m_started = false;
};
