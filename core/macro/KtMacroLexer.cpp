// The lexer of a run: characters from the run's text and from included
// files, blanks and comments skipped, tokens with their symbols.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/macro/KtMacro.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtFileServices.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "platform/PfTextCodec.h"

namespace {

// An included file larger than this is not read.
constexpr off_t kIncludeMaxBytes = 16 << 20;

// Takes bytes, not characters. Bytes from 0x80 up count as letters, so a UTF-8 name passes whole:
// for "é" both C3 and A9 are letters. The -1 of an ended source is neither letter nor digit, which
// ends the loops over names and numbers.
bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Characters of a UTF-8 text so far: bytes that start a character.
size_t CountChars(const std::string& text)
{
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are left out, so C3 A9 counts as one
    // character.
    for (unsigned char b : text)
        n += (b & 0xC0) != 0x80;
    return n;
}

// Reads a regular file whole; false for anything else (folders, devices and
// pipes would block or never end).
bool ReadRegularFile(const char* path, std::string& out)
{
    // O_NONBLOCK keeps the open of a pipe without a writer from waiting. The check below runs on
    // the open descriptor, so it judges the very file that is read.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kIncludeMaxBytes) {
        ::close(fd);
        return false;
    }
    out.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, size_t(n));
        // The size checked above holds for one moment only. A file that grows meanwhile is cut off
        // here, at most one buffer past the limit, and still counts as read.
        if (out.size() > size_t(kIncludeMaxBytes))
            break;
    }
    ::close(fd);
    return true;
}

// A character as the lexer's trace shows it.
std::string CharText(int c)
{
    char buffer[64] = {};
    if (c < 0) {
        CAD_MsgLoadString(nullptr, 9004, buffer, sizeof buffer);
        return buffer;
    }
    // A control character is shown by the letter 64 above it: a tab, 9, becomes 'I' and a newline,
    // 10, becomes 'J'. The letter replaces "%s" by hand, so the loaded text does not serve as a
    // printf format.
    if (c < 32) {
        char format[32] = {};
        CAD_MsgLoadString(nullptr, 9003, format, sizeof format);
        const char letter[2] = {char('@' + c), 0};
        std::string text = format;
        const size_t at = text.find("%s");
        if (at == std::string::npos)
            return text;
        return text.substr(0, at) + letter + text.substr(at + 2);
    }
    return std::string(1, char(c));
}

} // namespace

// The first letter of what picks the format and with it the base of the code: 'A' is traced as 65
// when read and as 41 when put back. The end of a source is shown as FFFF in the same way.
void KtMacro::TraceChar(const char* what, int c)
{
    char text[96];
    std::snprintf(text, sizeof text, what[0] == 'G' ? "GETC mode=%d:%u=%s" : "UNGETC mode=%d:%X=%s",
                  m_files[size_t(m_fileTop)].mode, unsigned(c < 0 ? 0xFFFFu : unsigned(c)), CharText(c).c_str());
    m_host->Output(text);
}

int KtMacro::GetChar()
{
    const int c = ReadChar();
    if (m_trace & kMacroTraceLexeme)
        TraceChar("GETC", c);
    return c;
}

// Reads from the source on top of the file stack: in mode 1 from the run's text through m_cursor,
// otherwise from the units held in the stack entry. A byte of 0 or 26 ends either one, and further
// reads keep answering -1. It does not go on to the text below an ended include; SkipBlanks and
// SkipToSemicolon do that.
int KtMacro::ReadChar()
{
    KtMacroFile& f = m_files[size_t(m_fileTop)];
    if (f.mode == 1) {
        const unsigned char c = static_cast<unsigned char>(*m_cursor);
        if (c == 0 || c == 26)
            return -1;
        ++m_cursor;
        return c;
    }
    if (f.position >= f.units.size())
        return -1;
    const unsigned char c = static_cast<unsigned char>(f.units[f.position]);
    if (c == 0 || c == 26) {
        // Nothing after it is read.
        f.position = f.units.size();
        return -1;
    }
    ++f.position;
    return c;
}

// Steps back one byte in the top source without storing c, so a caller must hand back what it has
// just read, latest first and before the stack changes. The end consumed nothing and so moves
// nothing. The line count is left alone: a newline that goes back must not have been counted yet.
void KtMacro::UngetChar(int c)
{
    if (m_trace & kMacroTraceLexeme)
        TraceChar("UNGETC", c);
    if (c < 0)
        return;
    KtMacroFile& f = m_files[size_t(m_fileTop)];
    if (f.mode == 1) {
        if (m_cursor > m_text)
            --m_cursor;
    } else if (f.position > 0) {
        --f.position;
    }
}

const char* KtMacro::FileName() const
{
    return m_files.empty() ? "" : m_files[size_t(m_fileTop)].name;
}

unsigned KtMacro::FileLine() const
{
    return m_files.empty() ? 0 : m_files[size_t(m_fileTop)].line;
}

// Level 0 is the run's own text and stays; resetting the entries above it drops the included texts
// they hold.
void KtMacro::CloseFiles()
{
    while (m_fileTop > 0) {
        m_files[size_t(m_fileTop)] = KtMacroFile();
        --m_fileTop;
    }
}

// Needs m_fileTop above 0, which SkipBlanks and SkipToSemicolon test first. The first trace has to
// come before the reset, which wipes the line and name it shows.
void KtMacro::PopFile()
{
    KtMacroFile& f = m_files[size_t(m_fileTop)];
    if (m_trace & kMacroTraceIo)
        CAD_MsgDispatch(KtMsgKind_Debug << 8 | CADMSG_MACRO, 9016, static_cast<unsigned long>(f.line), f.name);
    f = KtMacroFile();
    --m_fileTop;
    if (m_trace & kMacroTraceIo)
        m_host->Output("FSPop mode=0");
}

// Runs with the '@' already read. An unquoted name ends at a space, a quoted one at its closing
// quote; what follows a space, up to ';' or the line's end, becomes m_includeArgument. So @"my
// file" 12; gives the name my file and the argument 12. The ending ';' or newline goes back before
// the push, into the including text, and is read there once the included file has ended.
void KtMacro::PushInclude()
{
    std::string name;
    int c = GetChar();
    const bool quoted = c == '"';
    if (!quoted)
        UngetChar(c);
    bool endedAtSpace = false;
    for (;;) {
        c = GetChar();
        if (c < 0 || c == '\n' || c == ';') {
            UngetChar(c);
            break;
        }
        if (quoted && c == '"') {
            c = GetChar();
            if (c == ' ')
                endedAtSpace = true;
            else if (c >= 0 && c != ';' && c != '\n')
                Fail(3, 9681, name.c_str());
            else
                UngetChar(c);
            break;
        }
        if (!quoted && c == ' ') {
            endedAtSpace = true;
            break;
        }
        name += char(c);
        if (name.size() >= kMacroFileNameMax)
            Fail(3, 9018, name.c_str());
    }
    // Cleared for each include, so one without an argument does not inherit that of the include
    // before it.
    m_includeArgument.clear();
    if (endedAtSpace) {
        std::string argument;
        for (;;) {
            c = GetChar();
            if (c < 0 || c == '\n' || c == ';') {
                UngetChar(c);
                break;
            }
            argument += char(c);
            if (CountChars(argument) > kMacroNameMax)
                Fail(3, 9018, argument.c_str());
        }
        m_includeArgument = argument;
    }
    // Room for the extension and the folder: a path cut to fit would name
    // another file.
    char path[4 * kMaxPath] = {};
    std::memcpy(path, name.data(), name.size());
    CAD_FileDefaultExtension(path, "D", sizeof path);
    CAD_FileAddDefaultFolder(kFileKindMacro, path, sizeof path);
    if (std::strlen(path) >= kMacroFileNameMax)
        Fail(3, 9018, path);
    // The last slot stays empty: with a stack size of 10 an include is accepted at m_fileTop 7 and
    // refused at 8. A refused or unreadable include pushes nothing, and if the run goes on,
    // reading continues in the including text after the name.
    if (m_fileTop + 1 >= m_sizeFileStack - 1) {
        CAD_MsgDispatch(kMsgErrorBox, 9024);
        return;
    }
    std::string content;
    if (!ReadRegularFile(path, content)) {
        CAD_MsgDispatch(kMsgErrorBox, 8700, path);
        return;
    }
    // Names and strings are counted as UTF-8, so other text is taken as Windows-1252 and converted
    // before it is pushed: a lone E9 becomes C3 A9.
    if (!PfTextCodec::IsValidUtf8(content))
        content = PfTextCodec::Windows1252ToUtf8(content);
    ++m_fileTop;
    KtMacroFile& f = m_files[size_t(m_fileTop)];
    f = KtMacroFile();
    f.mode = 0;
    f.handle = 0;
    f.line = 1;
    const std::string_view kept = PfTextCodec::CutToBytes(path, sizeof f.name - 1);
    std::memcpy(f.name, kept.data(), kept.size());
    f.units = std::move(content);
    if (m_trace & kMacroTraceIo)
        m_host->Output("FSPush mode=0");
    if (m_trace & kMacroTraceLexeme) {
        char text[64];
        std::snprintf(text, sizeof text, "GETFILE wcLeadByte=0:cBufSize=%zu", f.units.size());
        m_host->Output(text);
    }
}

// Works on raw characters, not tokens. It keeps the line counts right and leaves ended includes on
// the way, so the ';' it finds may lie in the including text. False means that the run's own text
// ended first.
bool KtMacro::SkipToSemicolon()
{
    for (;;) {
        const int c = GetChar();
        if (c == ';')
            return true;
        if (c == '\n')
            ++m_files[size_t(m_fileTop)].line;
        if (c < 0) {
            if (m_fileTop == 0)
                return false;
            PopFile();
        }
    }
}

// Blanks, comments and includes before a token; *c receives the first
// character of the token (-1 at the end of the run's text).
void KtMacro::SkipBlanks(int* out)
{
    bool first = true;
    for (;;) {
        int c = GetChar();
        if (first && (m_trace & kMacroTraceLexeme)) {
            char text[64];
            std::snprintf(text, sizeof text, "skipping white space:starting with %d=%s", c, CharText(c).c_str());
            m_host->Output(text);
        }
        first = false;
        if (c == '\n') {
            ++m_files[size_t(m_fileTop)].line;
            continue;
        }
        if (c == '\t' || c == '\f' || c == '\r' || c == ' ')
            continue;
        if (c == '/') {
            const int d = GetChar();
            if (d == '*') {
                int prev = 0;
                for (;;) {
                    const int e = GetChar();
                    if (e < 0) {
                        // The comment ends with the source, once the user
                        // has been told; asking again could never end.
                        AskOrAbort(2, 9011);
                        break;
                    }
                    if (e == '\n')
                        ++m_files[size_t(m_fileTop)].line;
                    if (prev == '*' && e == '/')
                        break;
                    prev = e;
                }
                continue;
            }
            if (d == '/') {
                // From here on a "//" comment takes the same path as a '#' comment.
                c = '#';
            } else {
                UngetChar(d);
                *out = '/';
                return;
            }
        }
        if (c == '#') {
            int e;
            do
                e = GetChar();
            while (e >= 0 && e != '\n');
            // The newline goes back so that the test at the top of the loop counts the line.
            UngetChar(e);
            continue;
        }
        if (c == '@') {
            PushInclude();
            continue;
        }
        if (c < 0) {
            // The end of an included file acts like a blank: the file is popped and the search
            // goes on in the text below. The token readers stop at -1 without popping, so a name
            // or number cannot run on from one file into the next.
            if (m_fileTop > 0) {
                PopFile();
                continue;
            }
            *out = -1;
            return;
        }
        *out = c;
        return;
    }
}

// Expects a digit or '.' in c and puts back the first character that does not belong to the
// number. ".5" starts from a whole part of 0. "2.5e-3" gives the value 2.5 and the power 1000,
// then 2.5 / 1000 = 0.0025.
int KtMacro::ReadNumber(int c)
{
    double value = 0.0;
    while (IsDigit(c)) {
        value = value * 10.0 + (c - '0');
        c = GetChar();
    }
    if (c == '.') {
        double scale = 0.1;
        c = GetChar();
        while (IsDigit(c)) {
            value += (c - '0') * scale;
            scale *= 0.1;
            c = GetChar();
        }
    }
    if (c == 'e' || c == 'E') {
        c = GetChar();
        bool negative = false;
        if (c == '-' || c == '+') {
            negative = c == '-';
            c = GetChar();
        }
        double exponent = 0.0;
        while (IsDigit(c)) {
            // Past this bound further digits are still consumed but no longer change the exponent,
            // which is by then far outside the range of a double.
            if (exponent < 1e9)
                exponent = exponent * 10.0 + (c - '0');
            c = GetChar();
        }
        double power = 0.0;
        // A power that cannot be computed or is not finite makes the whole number 0, as with
        // 1e-400.
        if (CAD_MthPower(10.0, exponent, &power) != KT_STATUS_OK || !std::isfinite(power) || power == 0.0)
            value = 0.0;
        else
            value = negative ? value / power : value * power;
    }
    UngetChar(c);
    m_feet = false;
    // Equal numbers share one symbol: a second 2.5 finds that of the first. The name "%%n" cannot
    // clash with one from a macro, because a '%' starts a name only when a letter follows it.
    KtSTB* symbol = m_symbols.FindNumber(value);
    if (!symbol) {
        symbol = m_symbols.Install("%%n", 258, kDtcNumber, value);
        if (m_trace & kMacroTraceSymbol) {
            char text[64];
            std::snprintf(text, sizeof text, "Installing number= %.17g", value);
            m_host->Output(text);
        }
    }
    m_lexSymbol = symbol;
    return 258;
}

// The symbol's kind decides the token. A keyword carries its token there, so "while" comes out as
// 263; kinds 262, 292 and 282 are split further by the type of the value. An unknown name is
// installed at once as a number of kind 262, so that later uses find the same symbol.
int KtMacro::ReadIdentifier(int c)
{
    std::string name;
    while (IsLetter(c) || IsDigit(c) || c == '_') {
        name += char(c);
        if (CountChars(name) > kMacroNameMax)
            Fail(3, 9023, name.c_str());
        c = GetChar();
    }
    UngetChar(c);
    KtSTB* symbol = FindSymbol(name.c_str());
    if (!symbol)
        symbol = m_symbols.Install(name.c_str(), 262, kDtcNumber);
    m_lexSymbol = symbol;
    const uint32_t kind = symbol->kind;
    const uint32_t value = KtDtcValueKind(symbol->dataClass);
    int token = int(kind);
    if (kind == 262 || kind == 292) {
        if (value == KtValue_Number) {
            token = 292;
        } else if (value == KtValue_Point) {
            // A component must follow the point's name directly: "p.x" gives 288 and "p.Y" 289,
            // while "p" alone gives 291 and the character after it goes back. Blanks are not
            // skipped here, so in "p .x" the name is a plain 291.
            int d = GetChar();
            if (d == '.') {
                d = GetChar();
                if (d == 'x' || d == 'X')
                    token = 288;
                else if (d == 'y' || d == 'Y')
                    token = 289;
                else if (d == 'z' || d == 'Z')
                    token = 290;
                else {
                    // A wrong letter is dropped together with the dot. Anything else goes back,
                    // since it may be a newline that SkipBlanks still has to count.
                    if (!IsLetter(d))
                        UngetChar(d);
                    AskOrAbort(2, 8992, d >= 32 && d < 127 ? d : '?');
                    token = 262;
                }
            } else {
                UngetChar(d);
                token = 291;
            }
        } else {
            token = 292;
        }
    } else if (kind == 282) {
        token = value == KtValue_String ? 301 : value == KtValue_Point ? 284 : 282;
    }
    if (m_trace & kMacroTraceLexeme) {
        char text[96];
        std::snprintf(text, sizeof text, "LEX_STYPE: type = %u, fDTC_DataClass = %ul results in %d", unsigned(kind),
                      unsigned(symbol->dataClass), token);
        m_host->Output(text);
    }
    return token;
}

// Starts after the '%', with the first letter put back by GetLexeme. The time, date and memory
// symbols get a new value on each reading, a constant keeps its own. "%pi" gives 258, "%time" 259
// and "%memory" 292. For an unknown name m_lexSymbol is null, so a 262 from here comes without a
// symbol, unlike the tokens of ReadIdentifier.
int KtMacro::ReadSystemName()
{
    std::string name = "%";
    int c = GetChar();
    while (IsLetter(c) || IsDigit(c) || c == '_') {
        name += char(c);
        if (CountChars(name) > kMacroNameMax)
            Fail(3, 9023, name.c_str());
        c = GetChar();
    }
    UngetChar(c);
    KtSTB* symbol = FindSymbol(name.c_str());
    if (!symbol) {
        AskOrAbort(2, 9059, name.c_str());
        m_lexSymbol = nullptr;
        return 262;
    }
    m_lexSymbol = symbol;
    char text[32] = {};
    // The string of a symbol must be freed and copied by the list that holds the symbol, which is
    // the host's for the installed "%time" and "%date".
    KtSymbolList& owner = (symbol->flags & kSymHost) ? m_host->Symbols() : m_symbols;
    switch (symbol->kind) {
    case kSymKindTime:
    case kSymKindDate:
        CAD_FmtCurrentDateTime(symbol->kind == kSymKindTime ? 2 : 1, 0, text,
                               symbol->kind == kSymKindTime ? 15 : 21);
        if (KtDtcValueKind(symbol->dataClass) == KtValue_String) {
            owner.FreeString(symbol->value.string);
            symbol->value.string = owner.CopyString(text);
        }
        break;
    case kSymKindMemory: {
        // Free pages times page size, in bytes: 500000 pages of 4096 give 2048000000. If either
        // query fails, the value is 0.
        const long pages = ::sysconf(_SC_AVPHYS_PAGES);
        const long size = ::sysconf(_SC_PAGESIZE);
        if (KtDtcValueKind(symbol->dataClass) == KtValue_Number)
            symbol->value.number = pages > 0 && size > 0 ? double(pages) * double(size) : 0.0;
        break;
    }
    case kSymKindConstant:
        return 258;
    default:
        CAD_MsgDispatch(kMsgErrorBox, 8979, unsigned(symbol->kind));
        break;
    }
    return KtDtcValueKind(symbol->dataClass) == KtValue_String ? 259 : 292;
}

// Starts after the opening quote. Bytes of the source are copied as they are, escapes are turned
// into a code first. A string has to close on its own line.
int KtMacro::ReadString()
{
    std::string text;
    for (;;) {
        int c = GetChar();
        if (c < 0 || c == '\n')
            Fail(3, 9022);
        if (c == '"')
            break;
        if (c == '\\') {
            c = GetChar();
            if (c < 0 || c == '\n')
                Fail(3, 9022);
            int code = c;
            switch (c) {
            case 'b': code = '\b'; break;
            case 'f': code = '\f'; break;
            case 'n': code = '\n'; break;
            case 'r': code = '\r'; break;
            case 't': code = '\t'; break;
            case 'x':
            case 'X': {
                // Takes at most two hexadecimal digits: "\x41" is 'A', and in "\x4g" the code is 4
                // and the 'g' goes back into the text.
                code = 0;
                for (int i = 0; i < 2; ++i) {
                    const int d = GetChar();
                    const int v = IsDigit(d) ? d - '0' : (d >= 'a' && d <= 'f') ? d - 'a' + 10 : (d >= 'A' && d <= 'F') ? d - 'A' + 10 : -1;
                    if (v < 0) {
                        UngetChar(d);
                        break;
                    }
                    code = code * 16 + v;
                }
                break;
            }
            default:
                // The digits are decimal, not octal, and at most three: "\065" is 65, an 'A'. Only
                // the low eight bits count, so "\300" becomes 300 - 256 = 44, a comma.
                if (IsDigit(c)) {
                    code = c - '0';
                    for (int i = 0; i < 2; ++i) {
                        const int d = GetChar();
                        if (!IsDigit(d)) {
                            UngetChar(d);
                            break;
                        }
                        code = code * 10 + (d - '0');
                    }
                    code &= 0xFF;
                }
                break;
            }
            // A code is a character of the ANSI code page.
            if (code >= 0x80)
                text += PfTextCodec::Windows1252ToUtf8(std::string(1, char(code)));
            else
                text += char(code);
        } else {
            text += char(c);
        }
        // The limit counts characters, so a string of accented letters may take more bytes than
        // kMacroNameMax.
        if (CountChars(text) > kMacroNameMax)
            Fail(3, 9041, text.c_str());
    }
    // Each string gets a symbol of its own; unlike numbers, equal strings are not looked up first.
    m_lexSymbol = m_symbols.Install("%%s", 293, kDtcString, 0.0, text.c_str());
    return 259;
}

// Holds one token only. The next GetLexeme answers m_lastToken again and leaves m_lexSymbol and
// m_lexNumber as they were, so they still match it. The end, -1, needs no mark, because reading
// again finds the end again.
void KtMacro::UnreadLastToken()
{
    m_unread = m_lastToken > 0;
}

// Chooses a reader by the first character after the blanks and answers its token, with the details
// in m_lexSymbol or m_lexNumber; -1 means the run's text has ended. The readers put back the
// character that stopped them, so the next call starts exactly there.
int KtMacro::GetLexeme()
{
    if (m_unread) {
        m_unread = false;
        return m_lastToken;
    }
    m_lexSymbol = nullptr;
    m_lexNumber = 0;
    int c = 0;
    SkipBlanks(&c);
    int token;
    if (c < 0) {
        token = -1;
    } else if (IsDigit(c) || c == '.') {
        token = ReadNumber(c);
    } else if (m_feet) {
        // After a foot mark a number is due. If none follows, a zero is supplied and the character
        // waits for the next call: 5'+1 comes out as 5, ', 0, +, 1. The test for a number stands
        // before this one, so 5'6 keeps its 6.
        UngetChar(c);
        m_feet = false;
        m_lexSymbol = m_host->ZeroSymbol();
        if (!m_lexSymbol)
            m_lexSymbol = m_symbols.Install("%%n", 258, kDtcNumber, 0.0);
        token = 258;
    } else if (IsLetter(c)) {
        token = ReadIdentifier(c);
    } else if (c == '%') {
        const int d = GetChar();
        if (IsLetter(d)) {
            UngetChar(d);
            token = ReadSystemName();
        } else {
            // "%12" gives token 274 with 12 in m_lexNumber. The cap at INT32_MAX keeps a long row
            // of digits from overflowing. A '%' without digits leaves n at 0 and is refused just
            // like "%0".
            int64_t n = 0;
            int e = d;
            while (IsDigit(e)) {
                n = std::min<int64_t>(n * 10 + (e - '0'), INT32_MAX);
                e = GetChar();
            }
            UngetChar(e);
            if (n == 0)
                Fail(3, 8966);
            m_lexNumber = int32_t(n);
            token = 274;
        }
    } else if (c == '"') {
        token = ReadString();
    } else {
        const int d = GetChar();
        // A character without an entry below is its own token, so '+' is 43 and a single '=' is
        // 61. Pairs are tried first: "<=" gives 338, while in "a<b" the 'b' goes back and '<'
        // gives 337. "!=" and "<>" are the same token, 340.
        token = c;
        bool two = true;
        if (c == '!' && d == '=')
            token = 340;
        else if (c == '&' && d == '&')
            token = 334;
        else if (c == '<' && d == '=')
            token = 338;
        else if (c == '<' && d == '>')
            token = 340;
        else if (c == '=' && d == '=')
            token = 339;
        else if (c == '>' && d == '=')
            token = 336;
        else if (c == '|' && d == '|')
            token = 333;
        else
            two = false;
        if (!two) {
            UngetChar(d);
            switch (c) {
            case '!': token = 343; break;
            case '&': token = 328; break;
            case '<': token = 337; break;
            case '>': token = 335; break;
            case '|': token = 327; break;
            case ';': token = 278; break;
            case '{': token = 275; break;
            case '}': token = 276; break;
            case '\'': m_feet = true; break;
            default: break;
            }
        }
    }
    m_lastToken = token;
    return token;
}
