/*
 * Cuts one line of UTF-8 text into tokens and keeps exactly one of them current. GetNextToken
 * resets the token state, looks at the first character and hands over to ReadNumber, ReadWord or
 * ReadString, which leave m_pos on the first unread byte. The constructor reads the first token,
 * so callers can test at once; a keyword, character or number test that matches moves on by
 * itself, and one that fails leaves the token for the next alternative, apart from a sign taken by
 * IsNumber. Once SetToEnd has run, or after a null text, the kind stays kGramEol and those tests
 * fail.
 */
#include "core/util/KtGrammar.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"


namespace {


bool isSpace(char32_t c)
{
    // The range runs from 9 to 13, so line feeds, vertical tabs, form feeds and carriage returns
    // count as blanks along with the tab.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char32_t c)
{
    return CAD_IsLetter(int32_t(c));
}

bool isIdent(char32_t c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

char32_t decimalChar()
{
    // A setting of zero or below falls back to the point.
    const int32_t c = KtNumberSetting(kDecimalChar);
    return c > 0 ? char32_t(c) : U'.';
}

// The byte length of the first n characters of a valid UTF-8 slice.
size_t bytesOfChars(std::string_view text, size_t n)
{
    // A character takes at least one byte, so a slice of at most n bytes cannot hold more than n
    // characters and needs no counting.
    return text.size() <= n ? text.size() : PfTextCodec::CharsToBytes(text, n);
}

// The first bytes that are all ASCII: most command lines and every number
// text are, and need no check beyond this.
bool isAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string KtCoreText(unsigned id)
{
    if (const char* text = Kt2_Module()->Find(id))
        return text;
    return {};
}

KtGrammar::KtGrammar(const char* text, uint32_t flags) : m_valid(text != nullptr), m_flags(flags)
{
    if (text) {
        m_text = text;
        // An invalid sequence reads as one U+FFFD, in the token texts too.
        if (!isAscii(m_text) && !PfTextCodec::IsValidUtf8(m_text))
            m_text = PfTextCodec::MakeValidUtf8(m_text);
    }
    // The separator must be known before the first token is read, because that token may already
    // be a number.
    m_decimal = decimalChar();
    // A virtual call from a constructor runs this class's own version, even while a derived
    // tokenizer is being built.
    GetNextToken();
}

char32_t KtGrammar::CharAt(size_t pos, size_t& length) const
{
    const unsigned char c = static_cast<unsigned char>(m_text[pos]);
    if (c < 0x80) {
        length = 1;
        return c;
    }
    return PfTextCodec::DecodeAt(m_text, pos, length);
}

void KtGrammar::SetToEnd()
{
    // With m_pos at the end of the text, a later GetNextToken also finds nothing and keeps the
    // kind at kGramEol.
    m_pos = m_text.size();
    m_tokenStart = m_pos;
    m_kind = kGramEol;
    m_token.clear();
    m_tokenDecoded = false;
    m_value = 0.0;
    m_integer = false;
}

bool KtGrammar::IsWordChar(char32_t c) const
{
    // Letter words take precedence when both word flags are set. Field words run through blanks,
    // so "red oak,5" first gives "red oak" and then the comma as a token of its own.
    if (m_flags & kGramLetterWords)
        return isLetter(c);
    if (m_flags & kGramFieldWords)
        return c != ',' && c != '\t' && c != kEnd;
    return isIdent(c);
}

int KtGrammar::GetNextToken()
{
    m_tokenDecoded = false;
    m_tokenStart = m_pos;
    m_token.clear();
    m_value = 0.0;
    m_integer = false;
    m_kind = kGramEol;
    if (!KtGetAppContext() || !m_valid)
        return m_kind;
    // Testing single bytes cannot split a character here: the bytes of a multi-byte UTF-8
    // character are all 0x80 or above and never equal a blank.
    if (!(m_flags & kGramNoSkipSpace))
        while (m_pos < m_text.size() && isSpace(char32_t(m_text[m_pos])))
            ++m_pos;
    if (m_pos >= m_text.size())
        return m_kind;

    size_t length = 1;
    const char32_t c = CharAt(m_pos, length);
    const bool sign = c == '+' || c == '-';
    if (sign && (m_flags & kGramSignTokens)) {
        ++m_pos;
        m_kind = kGramWord;
        m_token = char(c);
        return m_kind;
    }
    // The separator is tested before the single characters, so where it is set to a comma, a comma
    // starts a number instead of becoming a token.
    if (sign || c == m_decimal || isDigit(c)) {
        ReadNumber();
        return m_kind;
    }
    if (isLetter(c)) {
        ReadWord();
        return m_kind;
    }
    // Under kGramFieldWords an apostrophe is plain text and does not open a string.
    const bool quote = c == '"' || (c == '\'' && !(m_flags & kGramFieldWords));
    if (!(m_flags & kGramNoStrings) && quote) {
        ++m_pos;
        ReadString(c);
        return m_kind;
    }
    if (!(m_flags & kGramNoStrings) || (m_flags & kGramCharTokens) || c == '"' || c == '\'') {
        m_token.assign(m_text, m_pos, length);
        // The length is in bytes, so a multi-byte character is taken whole.
        m_pos += length;
        m_kind = kGramWord;
        return m_kind;
    }
    // Read as a word; a character that cannot be part of one gives an empty
    // word and stays unread.
    ReadWord();
    return m_kind;
}

// For "-012.50e1x" this notes the minus, counts three integer digits with one leading zero and two
// fraction digits, converts "012.50e1" to 125 and stores -125. The "x" stays for the next token.
void KtGrammar::ReadNumber()
{
    // The number is read where it stands: digits, the separator and the
    // exponent are scanned once, and std::from_chars reads the same bytes
    // (through a small copy only where the separator is not '.').
    const size_t begin = m_pos, end = m_text.size();
    const char* text = m_text.data();
    bool negative = false;
    // std::from_chars accepts no leading plus, so the sign is skipped here and applied to the
    // finished value.
    if (text[m_pos] == '+' || text[m_pos] == '-')
        negative = text[m_pos++] == '-';
    const size_t digitsBegin = m_pos;
    size_t intDigits = 0, fracDigits = 0, leadingZeros = 0;
    bool significant = false;
    while (m_pos < end && isDigit(char32_t(text[m_pos]))) {
        if (text[m_pos] != '0')
            significant = true;
        else if (!significant)
            ++leadingZeros;
        ++m_pos;
        ++intDigits;
    }
    bool integer = true;
    size_t separatorAt = std::string::npos, separatorLength = 0;
    if (m_pos < end) {
        size_t length = 1;
        // The separator is compared as a decoded character because it may be longer than one byte.
        if (CharAt(m_pos, length) == m_decimal) {
            integer = false;
            separatorAt = m_pos;
            separatorLength = length;
            m_pos += length;
            while (m_pos < end && isDigit(char32_t(text[m_pos]))) {
                ++m_pos;
                ++fracDigits;
            }
        }
    }
    // numberEnd moves past the exponent only if that has digits. "5e+" is therefore consumed and
    // kept as the token text, while only "5" is converted.
    size_t mantissaEnd = m_pos, numberEnd = m_pos;
    long exponent = 0;
    if (!(m_flags & kGramNoExponent) && m_pos < end && (text[m_pos] == 'e' || text[m_pos] == 'E')) {
        integer = false;
        ++m_pos;
        bool expNegative = false;
        if (m_pos < end && (text[m_pos] == '+' || text[m_pos] == '-'))
            expNegative = text[m_pos++] == '-';
        bool expDigits = false;
        while (m_pos < end && isDigit(char32_t(text[m_pos]))) {
            // Saturates: far below this any exponent over- or underflows.
            exponent = std::min(exponent * 10 + long(text[m_pos] - '0'), 999999999L);
            expDigits = true;
            ++m_pos;
        }
        if (expDigits) {
            if (expNegative)
                exponent = -exponent;
            numberEnd = m_pos;
        }
    }
    const std::string_view number(text + begin, m_pos - begin);
    // Only the token text is limited to kMaxToken characters; the conversion below uses all the
    // digits.
    m_token.assign(number.data(), bytesOfChars(number, kMaxToken));
    m_integer = integer;
    m_kind = kGramNumber;
    if (intDigits + fracDigits == 0) {
        m_value = 0.0; // a sign or separator without digits
        return;
    }
    double v = 0.0;
    std::errc ec{};
    if (separatorAt == std::string::npos || (separatorLength == 1 && text[separatorAt] == '.')) {
        // The 12 bytes include the 'e' and a sign. "1e" followed by twelve zeros and a 5 is
        // rebuilt as "1e5".
        if (numberEnd != mantissaEnd && numberEnd - mantissaEnd > 12) {
            // A long exponent: read in its saturated form.
            std::string ascii(text + digitsBegin, mantissaEnd - digitsBegin);
            ascii += 'e' + std::to_string(exponent);
            ec = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v).ec;
        } else {
            ec = std::from_chars(text + digitsBegin, text + numberEnd, v).ec;
        }
    } else {
        // With a comma as separator, "3,25" is copied as "3.25", the only form std::from_chars
        // understands.
        std::string ascii(text + digitsBegin, separatorAt - digitsBegin);
        ascii += '.';
        ascii.append(text + separatorAt + separatorLength, mantissaEnd - separatorAt - separatorLength);
        if (numberEnd != mantissaEnd)
            ascii += 'e' + std::to_string(exponent);
        ec = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v).ec;
    }
    if (ec == std::errc::result_out_of_range) {
        // Out of range upwards is no number; downwards it is zero.
        const long magnitude = long(intDigits) - long(leadingZeros) + exponent;
        if (significant && magnitude > 0) {
            // As a word the token no longer passes IsNumber, so the caller sees a wrong option and
            // not a made-up value.
            m_kind = kGramWord;
            m_token = KtCoreText(kKt2IdsNotANumber);
            m_integer = false;
            return;
        }
        v = 0.0;
    }
    m_value = negative ? -v : v;
}

void KtGrammar::ReadWord()
{
    const size_t begin = m_pos;
    size_t chars = 0, cutAt = std::string::npos;
    while (m_pos < m_text.size()) {
        size_t length = 1;
        if (!IsWordChar(CharAt(m_pos, length)))
            break;
        // This holds once at most, at the 256th character. The scan still runs to the end of the
        // word, so the surplus does not come back as a second token.
        if (chars == kMaxToken)
            cutAt = m_pos;
        ++chars;
        m_pos += length;
    }
    m_kind = kGramWord;
    m_token.assign(m_text, begin, (cutAt == std::string::npos ? m_pos : cutAt) - begin);
    if (cutAt != std::string::npos)
        CAD_MsgDispatch(kMsgErrorBox, kIdsStringTooLong, m_token.c_str());
}

// Starts behind the opening quote, which GetNextToken has skipped. The token holds the decoded
// text without quotes, and scanning continues after the length limit so that the closing quote is
// still found.
void KtGrammar::ReadString(char32_t quote)
{
    std::string text;
    size_t chars = 0;
    bool cut = false;
    bool closed = false;
    auto put = [&](char32_t c) {
        if (chars < kMaxToken) {
            PfTextCodec::AppendUtf8(text, c);
            ++chars;
        } else {
            cut = true;
        }
    };
    while (m_pos < m_text.size()) {
        size_t length = 1;
        char32_t c = CharAt(m_pos, length);
        // The line feed stays unread and the string counts as not closed.
        if (c == '\n')
            break;
        m_pos += length;
        // A backslash that is the last character of the text has nothing to escape and is stored
        // as itself.
        if (c == '\\' && m_pos < m_text.size()) {
            const char32_t e = CharAt(m_pos, length);
            m_pos += length;
            switch (e) {
            case 'b': put(8); break;
            case 'f': put(12); break;
            case 'n': put(13); break; // a carriage return, as the core's texts use
            case 't': put('\t'); break;
            default: put(e); break;
            }
            continue;
        }
        if (c == quote) {
            // Two double quotes in a row stand for one, so "2"" pipe" yields 2" pipe. Apostrophes
            // have no such rule.
            if (quote == '"' && m_pos < m_text.size() && m_text[m_pos] == '"') {
                ++m_pos;
                put('"');
                continue;
            }
            closed = true;
            break;
        }
        put(c);
    }
    m_kind = kGramString;
    m_token = std::move(text);
    // A string without its closing quote is still delivered as a string token; the user only gets
    // a warning.
    if (!closed)
        CAD_MsgDispatch(kMsgWarning, kIdsMissingQuote);
    if (cut)
        CAD_MsgDispatch(kMsgWarning, kIdsStringTooLong, m_token.c_str());
}

bool KtGrammar::IsEOL() const
{
    return m_kind == kGramEol;
}

bool KtGrammar::IsExact(const char* text)
{
    if (!text || m_kind != kGramWord || PfTextCodec::CompareNoCase(m_token, text) != 0)
        return false;
    GetNextToken();
    return true;
}

// Compares without consuming, so the callers decide when to advance. The decoded token is kept
// until GetNextToken or SetToEnd clears m_tokenDecoded, which spares decoding it again for each
// pattern in a row of attempts.
bool KtGrammar::MatchCurrent(const char* pattern, uint32_t flags)
{
    if (!pattern)
        return false;
    const bool kindOk = m_kind == kGramWord || (m_kind == kGramString && (flags & kGramKeyString)) ||
                        (m_kind == kGramNumber && (flags & kGramKeyNumber));
    if (!kindOk || m_token.empty())
        return false;
    if (!m_tokenDecoded) {
        m_tokenChars = PfTextCodec::Utf8ToUtf32(m_token);
        m_tokenDecoded = true;
    }
    // Data case sensitivity as the program settings had it when the line was
    // taken: asked once per tokenizer, not at every keyword tried.
    if (m_dataCase < 0)
        m_dataCase = CAD_StrCaseSensitive(kStrCmpDataCase) ? 1 : 0;
    // Of the caller's flags only kGramKeyExact is passed on; case sensitivity comes from the
    // setting alone.
    return CAD_StrMatchKeyword((flags & kGramKeyExact) | (m_dataCase ? kStrCmpCase : 0), m_tokenChars, pattern);
}

bool KtGrammar::IsKeyword(const char* pattern, uint32_t flags)
{
    if (!MatchCurrent(pattern, flags))
        return false;
    GetNextToken();
    return true;
}

bool KtGrammar::IsKeyword(unsigned id, uint32_t flags, PfInstance module)
{
    char pattern[256];
    // An empty pattern counts as missing too. The current token is not consumed in that case.
    if (!GetParseString(id, pattern, sizeof pattern, module) || pattern[0] == '\0') {
        CAD_MsgDispatch(kMsgErrorBox, kIdsMissingText, id);
        return false;
    }
    return IsKeyword(pattern, flags);
}

bool KtGrammar::IsCharacter(char32_t c)
{
    if (m_kind != kGramWord || m_token.empty())
        return false;
    size_t len = 1;
    if (PfTextCodec::DecodeAt(m_token, 0, len) != c)
        return false;
    // The whole token is consumed, even if it is a longer word that merely begins with c.
    GetNextToken();
    return true;
}

bool KtGrammar::IsNumber(int mode, double* value, int* sign)
{
    double s = 1.0;
    if (mode == 1 && m_kind == kGramWord && (m_token == "-" || m_token == "+")) {
        s = m_token == "-" ? -1.0 : 1.0;
        GetNextToken(); // the sign stays consumed even when no number follows
    }
    if (m_kind != kGramNumber || (mode == 2 && !m_integer))
        return false;
    // Taken before the final GetNextToken, which overwrites m_value and m_token.
    const double v = s * m_value;
    if (value)
        *value = v;
    // The token's first character is checked as well because a value of zero cannot show its sign:
    // "-0" reports -1.
    if (sign && mode == 1)
        *sign = (s < 0 || (!m_token.empty() && m_token[0] == '-')) ? -1 : 1;
    GetNextToken();
    return true;
}

bool KtGrammar::GetParseString(unsigned id, char* buffer, size_t size, PfInstance module)
{
    if (!buffer || size == 0)
        return false;
    if (module)
        return Kt_LoadString(module, id, buffer, unsigned(size)) > 0;
    const std::string text = KtCoreText(id);
    CAD_StrCopy(buffer, text.c_str(), size);
    return !text.empty();
}

bool KtGrammar::GetToken(bool rest, char* buffer, size_t size)
{
    if (m_kind == kGramEol)
        return false;
    if (rest) {
        // m_tokenStart may lie before skipped blanks, hence the trimming. The text comes raw from
        // the line, so quotes and escapes of a string stay in it.
        size_t begin = m_tokenStart, end = m_text.size();
        while (begin < end && isSpace(char32_t(m_text[begin])))
            ++begin;
        while (end > begin && isSpace(char32_t(m_text[end - 1])))
            --end;
        CAD_StrCopy(buffer, m_text.substr(begin, end - begin).c_str(), size);
        SetToEnd();
        return true;
    }
    CAD_StrCopy(buffer, m_token.c_str(), size);
    GetNextToken();
    return true;
}

void KtGrammar::BadCommandNamed(const char* name)
{
    const std::string token = m_kind == kGramEol ? Kt_LoadString(nullptr, kIdsEol) : m_token;
    CAD_MsgDispatch(kMsgWarning, kIdsInvalidOption, name ? name : "", token.c_str());
    // Ending the line stops a parser that loops until IsEOL after the first bad option.
    SetToEnd();
}

void KtGrammar::BadCommand(unsigned id)
{
    BadCommandNamed(KtCoreText(id).c_str());
}
