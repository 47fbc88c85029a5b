#pragma once
// The drawing core's tokenizer: reads one line of text as words, numbers,
// quoted strings and single characters, and offers the tests with which the
// hand-written parsers of the core walk through a command line.
//
// Keywords are patterns: '*' marks the shortest accepted abbreviation and '|'
// separates synonyms ("fe*et|ft" accepts fe, fee, feet and ft, not f). A
// pattern without '*' accepts every token that begins with it, so callers try
// longer patterns before shorter ones that begin the same way ("mm" before "m").
//
// Texts are UTF-8; the tokenizer reads the text in place, a character at a
// time (an invalid sequence reads as U+FFFD), and token texts are slices of
// it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/PfStringTable.h"

// Token kinds.
inline constexpr int kGramEol = 508;
inline constexpr int kGramString = 509;
inline constexpr int kGramNumber = 510;
inline constexpr int kGramWord = 511; // words and single characters

// Option flags.
inline constexpr uint32_t kGramNoStrings = 0x0001;    // quotes are single characters
inline constexpr uint32_t kGramNoSkipSpace = 0x0002; // scan from the current character
inline constexpr uint32_t kGramSignTokens = 0x0004;   // "+" and "-" never start a number
inline constexpr uint32_t kGramNoExponent = 0x0008;
inline constexpr uint32_t kGramLetterWords = 0x0010;  // words of letters only
inline constexpr uint32_t kGramCharTokens = 0x0020;   // with NO_STRINGS: other characters alone
inline constexpr uint32_t kGramFieldWords = 0x0040;   // words run to a comma or a tab
inline constexpr uint32_t kGramReportErrors = 0x0F00; // expression errors are reported

// Flags of IsKeyword beyond the case flags of CAD_StrCompare.
inline constexpr uint32_t kGramKeyNumber = 0x0010; // a number token may match
inline constexpr uint32_t kGramKeyString = 0x0020; // a quoted string may match
inline constexpr uint32_t kGramKeyExact = 0x0400;  // '*' is an ordinary character; whole match

class KtGrammar {
public:
    static constexpr size_t kMaxToken = 255; // characters
    static constexpr char32_t kEnd = 0xFFFF;

    // Copies text (null: an empty tokenizer whose every test fails) and reads
    // the first token.
    KtGrammar(const char* text, uint32_t flags = 0);
    virtual ~KtGrammar() = default;
    KtGrammar(const KtGrammar&) = delete;
    KtGrammar& operator=(const KtGrammar&) = delete;

    virtual bool IsEOL() const;
    // The current word or character token equals text, ignoring case; advances.
    virtual bool IsExact(const char* text);
    // The current token matches the keyword pattern of string id (module null:
    // the drawing core's own texts); advances. A missing text is reported.
    virtual bool IsKeyword(unsigned id, uint32_t flags, PfInstance module);
    virtual bool IsKeyword(const char* pattern, uint32_t flags = 0);
    // The current word or character token starts with c; advances.
    virtual bool IsCharacter(char32_t c);
    // mode 0: a number; 1: an optional sign token and a number (value signed,
    // sign set to 1 or -1); 2: a number without decimal separator or
    // exponent. Advances on success.
    virtual bool IsNumber(int mode, double* value, int* sign = nullptr);
    virtual int GetNextToken();
    // A text of module (null: the drawing core's own texts) into buffer.
    virtual bool GetParseString(unsigned id, char* buffer, size_t size, PfInstance module);
    // False at the end of the line. rest: the remainder of the line from the
    // current token (blanks around it removed), and the tokenizer ends;
    // otherwise the current token's text, and the tokenizer advances.
    virtual bool GetToken(bool rest, char* buffer, size_t size);
    // Reports "Invalid <name of id> option: <token>." and ends the line.
    virtual void BadCommand(unsigned id);
    virtual uint32_t GetFlags() const { return m_flags; }
    virtual void SetFlags(uint32_t flags) { m_flags = flags; }

    // The same report with the option's name given as text.
    void BadCommandNamed(const char* name);

    int Kind() const { return m_kind; }
    double Value() const { return m_value; }
    bool IsInteger() const { return m_integer; }
    const std::string& Token() const { return m_token; }

private:
    void ReadNumber();
    void ReadWord();
    void ReadString(char32_t quote);
    bool IsWordChar(char32_t c) const;
    bool MatchCurrent(const char* pattern, uint32_t flags);
    void SetToEnd();
    // The character at byte pos (pos < m_text.size()) and its length in bytes.
    char32_t CharAt(size_t pos, size_t& length) const;

    std::string m_text; // valid UTF-8
    char32_t m_decimal = U'.'; // the decimal separator, read once
    int m_dataCase = -1;       // keywords compare by case: 1; unknown yet: -1
    std::string m_token; // UTF-8
    std::u32string m_tokenChars; // m_token decoded, once a keyword test needs it
    bool m_tokenDecoded = false;
    double m_value = 0.0;
    int m_kind = kGramEol;
    bool m_integer = false;
    bool m_valid = false;
    uint32_t m_flags = 0;
    size_t m_pos = 0;        // byte of the next character to read
    size_t m_tokenStart = 0; // byte where the current token began
};

// A text of the drawing core's own tables (units, functions, labels) by id;
// empty when there is none.
std::string KtCoreText(unsigned id);
