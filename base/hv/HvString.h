#pragma once
// The common text value of the suite: one UTF-8 text with printf-style
// construction, loading by string id and helpers for fixed-size buffers.
#include <string>

#include "platform/PfStringTable.h"

class HvString {
public:
    static constexpr int kEqualTo = 0;       // a comparison's answer for equal texts
    static constexpr int kcchLine = 256;     // bytes in a line buffer
    static constexpr int kcchNumber = 32;    // bytes in a number buffer
    static constexpr int kcchVariable = 32;  // bytes in a variable-name buffer
    static constexpr int kcchRegistry = 1024; // bytes in a registry-value buffer

    HvString() = default;
    HvString(const HvString&) = default;
    HvString& operator=(const HvString&) = default;

    // The text formatted printf-style. A text that is not a format (a path, a
    // user's input) goes through operator= or the std::string constructor.
    explicit HvString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Takes text unchanged.
    HvString(const std::string& text) : m_string(text) {}

    // Takes text unchanged, never as a format; a null pointer gives the empty
    // text. Answers a copy of the result.
    HvString operator=(const char* text);

    operator char const*() const { return m_string.c_str(); }
    const std::string& Text() const { return m_string; }

    // The last character as a code point; the NUL character for an empty text.
    char32_t LastCharacter() const;

    // Replaces the text with the string of id from module (null: the shared
    // string library), whole. A missing id leaves the empty text and gives false.
    bool LoadStringA(PfInstance module, unsigned id);
    // Loads the string of id (up to 1023 bytes) and formats it printf-style
    // with the arguments; a missing id leaves the empty text and gives false.
    bool LoadFormat(PfInstance module, unsigned id, ...);

    // The string of id (up to 1023 bytes). A missing id tells the user in an
    // information box and gives the empty text.
    static HvString Load(unsigned id, PfInstance module = nullptr);

    // Bytes of a terminated text; 0 for a null pointer.
    static int Length(const char* text);
    // Copies src into the size bytes of dst, cut at a character boundary and
    // terminated. False for a null dst or no room for the terminator.
    static bool Copy(char* dst, const char* src, unsigned size);
    // Appends to the text in the size bytes of dst, cut at a character
    // boundary; false when dst is null or already full (size - 1 bytes).
    static bool Cat(char* dst, const char* src, unsigned size);
    static bool Cat(char* dst, char ch, unsigned size);

protected:
    std::string m_string;
};
