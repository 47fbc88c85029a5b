/*
 * Keeps a table of named columns in parallel vectors and moves it to and from delimited text. A
 * read goes from ReadDataFile or operator>> into ReadText, where SplitLines checks the whole text
 * before names, sources and columns are filled; a write goes from WriteDataFile or operator<<
 * through WriteText and SampleText to ToCrLf. The read flags pick the numeric or the string column
 * list, so they have to be set before a read. Editing and lookup calls do their work inside
 * Guarded, which turns an exception into m_error and a failure value. A variable's index is its
 * position in m_names, and lookups by name resolve to that index first.
 */
#include "platform/CDelimitedDataFile.h"

#include "platform/PfAtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

// Runs body; a standard exception stores its own text, any other the given
// unknown-error text; either way the failure value is answered.
template <typename Result, typename Body>
Result Guarded(std::string& error, const char* unknownText, Result failure, Body&& body)
{
    // Success does not clear the error text, so a caller judges by the returned value and reads
    // the text only after a failure. Guarded calls may nest: the inner one catches first and the
    // outer one just passes its result on.
    try {
        return body();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = unknownText;
    }
    return failure;
}

// Turns an int index into a vector subscript. A negative value would become a huge unsigned number
// in the cast, so it is refused here; the upper bound is left to at() or to the caller's own
// comparison. It throws, so it belongs inside a Guarded body.
std::size_t Index(int value)
{
    if (value < 0)
        throw std::out_of_range("invalid vector subscript");
    return static_cast<std::size_t>(value);
}

// The leading number of a field as the C library's atof reads it (blanks
// skipped, an optional sign), without the C locale; 0 when there is none.
double LeadingNumber(std::string_view field)
{
    // Text after the number is ignored: " -12.5mm" gives -12.5, while "mm" and an empty field give
    // 0.
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\r' || field[i] == '\n' || field[i] == '\v' || field[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own after the one handled above.
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        return 0.0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(field.data() + i, field.data() + field.size(), value);
    // On a range error from_chars leaves value untouched, so the result has to be chosen here. The
    // sign of the exponent decides: "1e400" becomes HUGE_VAL and "1e-400" becomes 0. The number's
    // own sign is applied at the end, so "-1e400" gives the negative huge value.
    if (ec == std::errc::result_out_of_range) {
        // A number beyond the double range reads as a huge value or zero, as atof does.
        std::string_view digits = field.substr(i);
        const std::size_t e = digits.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    (void)ptr;
    return negative ? -value : value;
}

// Text mode on the system the format comes from: every "\n" is stored as CR LF.
std::string ToCrLf(const std::string& text)
{
    // The extra eighth is only a guess at the number of line ends; the string still grows if there
    // are more.
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        // Each LF gets its CR here, including one that comes from a delimiter or a sample, so the
        // text passed in uses bare LF.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

CDelimitedDataFile::CDelimitedDataFile() = default;

CDelimitedDataFile::CDelimitedDataFile(std::uint32_t readFlags)
    : m_dwReadFlags(readFlags)
{
}

CDelimitedDataFile::CDelimitedDataFile(const std::string& fileName, std::uint32_t readFlags)
    : m_dwReadFlags(readFlags)
{
    // A constructor has no return value, so a failed read shows only in GetLastError and in the
    // missing variables.
    ReadDataFile(fileName, readFlags);
}

CDelimitedDataFile::CDelimitedDataFile(const CDelimitedDataRange& range)
{
    AssignRange(range);
}

CDelimitedDataFile& CDelimitedDataFile::operator=(const CDelimitedDataRange& range)
{
    AssignRange(range);
    return *this;
}

CDelimitedDataFile::~CDelimitedDataFile()
{
    ClearData();
}

// Replaces this table with a rectangle of another one. Flags, names, sources and samples are taken
// over; the delimiter and file name of this object stay. A range without a file leaves the table
// as it was.
void CDelimitedDataFile::AssignRange(const CDelimitedDataRange& range)
{
    if (!range.file)
        return;
    // A copy first: the range may name this very file.
    const CDelimitedDataFile source = *range.file;
    ClearData();
    m_dwReadFlags = source.m_dwReadFlags;
    // Ordering the ends and clamping them lets a caller pass them reversed or too wide. With 10
    // variables, the pair 3 and 1 gives v0 = 1 and v1 = 3, and the pair 8 and 20 gives 8 and 9. If
    // nothing is left, v0 exceeds v1 and the loops do not run.
    const int v0 = std::max(0, std::min(range.firstVariable, range.lastVariable));
    const int v1 = std::min(source.GetNumberOfVariables() - 1, std::max(range.firstVariable, range.lastVariable));
    const int s0 = std::max(0, std::min(range.firstSample, range.lastSample));
    const int s1 = std::max(range.firstSample, range.lastSample);
    const bool numeric = source.IsNumeric();
    // Each variable gets its column slot now, even if no sample follows, so that the indexes of
    // names and columns agree in the result.
    for (int v = v0; v <= v1; ++v) {
        m_names.push_back(source.m_names[static_cast<std::size_t>(v)]);
        m_sources.push_back(source.m_sources[static_cast<std::size_t>(v)]);
        if (numeric)
            m_numericColumns.emplace_back();
        else
            m_stringColumns.emplace_back();
    }
    // Samples the source does not have are skipped; the longest column bounds the loop.
    const int last = std::min(s1, source.GetNumberOfSamples() - 1);
    for (int s = s0; s <= last; ++s) {
        for (int v = v0; v <= v1; ++v) {
            const std::size_t at = static_cast<std::size_t>(v - v0);
            const std::size_t from = static_cast<std::size_t>(v);
            const std::size_t sample = static_cast<std::size_t>(s);
            if (numeric) {
                // The column list can be shorter than the names, and columns can differ in length,
                // so both subscripts are checked before the sample is copied.
                if (from < source.m_numericColumns.size() && sample < source.m_numericColumns[from].size())
                    m_numericColumns[at].push_back(source.m_numericColumns[from][sample]);
            } else if (from < source.m_stringColumns.size() && sample < source.m_stringColumns[from].size()) {
                m_stringColumns[at].push_back(source.m_stringColumns[from][sample]);
            }
        }
    }
}

// Appends the other table's variables to the right of this one. Both column lists are joined
// whatever the flags say, while this object's flags, delimiter and file name stay. Columns need
// not be equally long.
CDelimitedDataFile& CDelimitedDataFile::operator+=(const CDelimitedDataFile& other)
{
    // Inserting a vector's own range into itself is not allowed, which is what adding a table to
    // itself would do without the copy.
    const CDelimitedDataFile copy = other; // other may be *this
    m_names.insert(m_names.end(), copy.m_names.begin(), copy.m_names.end());
    m_sources.insert(m_sources.end(), copy.m_sources.begin(), copy.m_sources.end());
    m_stringColumns.insert(m_stringColumns.end(), copy.m_stringColumns.begin(), copy.m_stringColumns.end());
    m_numericColumns.insert(m_numericColumns.end(), copy.m_numericColumns.begin(), copy.m_numericColumns.end());
    return *this;
}

CDelimitedDataFile operator+(const CDelimitedDataFile& left, const CDelimitedDataFile& right)
{
    CDelimitedDataFile sum = left;
    sum += right;
    return sum;
}

CDelimitedDataRange CDelimitedDataFile::operator()(int firstVariable, int firstSample, int lastVariable, int lastSample) const
{
    // The arguments come as two corners, but the struct stores the variable pair first and the
    // sample pair second, so the middle two change places. The range holds only a pointer to this
    // object.
    return CDelimitedDataRange{firstVariable, lastVariable, firstSample, lastSample, this};
}

CDelimitedDataFile CDelimitedDataFile::FromValues(const std::string& name, const std::vector<double>& values)
{
    CDelimitedDataFile file(RF_READ_AS_DOUBLE);
    std::vector<double> column;
    // Room is made for at least m_reserveSize entries, so a short column can grow by appending
    // without moving its samples each time.
    column.reserve(std::max<std::size_t>(values.size(), static_cast<std::size_t>(file.m_reserveSize)));
    column.insert(column.end(), values.begin(), values.end());
    file.m_names.push_back(name);
    file.m_sources.emplace_back();
    // Moving hands over the buffer with its spare room; a copied vector need not keep that
    // capacity.
    file.m_numericColumns.push_back(std::move(column));
    return file;
}

CDelimitedDataFile CDelimitedDataFile::FromValues(const std::string& name, const std::vector<std::string>& values)
{
    // The flag has to be READ_AS_STRING, because a default object is numeric and would neither
    // count nor write the string column.
    CDelimitedDataFile file(READ_AS_STRING);
    std::vector<std::string> column;
    column.reserve(std::max<std::size_t>(values.size(), static_cast<std::size_t>(file.m_reserveSize)));
    column.insert(column.end(), values.begin(), values.end());
    file.m_names.push_back(name);
    file.m_sources.emplace_back();
    file.m_stringColumns.push_back(std::move(column));
    return file;
}

bool CDelimitedDataFile::ReadDataFile(const std::string& fileName, std::uint32_t readFlags)
{
    // The flags stay in force after the call, so later reads and lookups on this object use them
    // too.
    m_dwReadFlags = readFlags;
    return ReadDataFile(fileName);
}

bool CDelimitedDataFile::ReadDataFile(const std::string& fileName)
{
    // Set before the read because ReadText stores m_fileName as the source of each variable it
    // adds.
    m_fileName = fileName;
    return Guarded(m_error, kError0000, false, [&] {
        // Clearing comes before the file is opened, so a missing file leaves an empty table unless
        // RF_ADD_VARIABLES is set. ClearData also wipes m_error, which is why the error text is
        // set only afterwards.
        if (!(m_dwReadFlags & RF_ADD_VARIABLES))
            ClearData();
        // Binary mode hands over the bytes unchanged; SplitLines deals with CR LF itself.
        std::ifstream in(fileName, std::ios::binary);
        if (!in) {
            m_error = std::string(kError0007) + "\nDetails: " + fileName;
            return false;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            throw std::runtime_error("ERROR 0007: The file could not be read.\nDetails: " + fileName);
        return ReadText(text);
    });
}

bool CDelimitedDataFile::SplitLines(std::string_view text, char delimiter, std::vector<std::string_view>& lines,
    std::size_t& columns, std::string& error)
{
    // Lines end at LF; a CR before it belongs to the line end.
    lines.clear();
    columns = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool ended = end != std::string_view::npos;
        if (!ended)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // The CR is removed before the length is measured, so it does not count towards
        // kMaxLineLength. On a last line without LF a trailing CR stays part of the text.
        if (ended && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kMaxLineLength) {
            // Lines already stored plus one is the number of this line, counted from 1.
            error = "ERROR 0009: Line " + std::to_string(lines.size() + 1) + " is longer than 65536 characters!";
            return false;
        }
        lines.push_back(line);
        start = ended ? end + 1 : text.size();
    }
    // Line 1 and line 3 must have as many fields; line 2 is not looked
    // at. A file without a third line (or whose third line is its last,
    // without a line end) cannot pass that check.
    const bool thirdEnded = lines.size() > 3 || (lines.size() == 3 && !text.empty() && text.back() == '\n');
    // More than three lines prove that the third one ended. With exactly three the last character
    // decides: "a,b\nx\n1,2" is refused, and the same text with a final "\n" passes.
    if (!thirdEnded) {
        error = kError0008;
        return false;
    }
    // Fields are the delimiters plus one, so "a,b" has 2 and an empty line has 1. Quotes have no
    // special meaning.
    const auto countFields = [delimiter](std::string_view line) {
        return 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), delimiter));
    };
    columns = countFields(lines[0]);
    if (countFields(lines[2]) != columns) {
        error = kError0008;
        return false;
    }
    return true;
}

// Parses into local views first and changes the table only after SplitLines has accepted the text,
// so a refused text leaves the names and samples in place. The views point into text, which has to
// stay alive until the samples are copied out.
bool CDelimitedDataFile::ReadText(std::string_view text)
{
    return Guarded(m_error, kError0000, false, [&] {
        std::vector<std::string_view> lines;
        std::size_t columns = 0;
        // Only the first character of the delimiter separates fields when reading, with a comma if
        // the delimiter is empty; WriteText puts the whole string between fields.
        const char delimiter = m_delimiter.empty() ? ',' : m_delimiter[0];
        if (!SplitLines(text, delimiter, lines, columns, m_error))
            return false;
        if (!(m_dwReadFlags & RF_ADD_VARIABLES))
            ClearData();
        // The index of the first new variable. It is 0 after clearing; with RF_ADD_VARIABLES and 3
        // variables present, a text of 2 columns fills indexes 3 and 4.
        const std::size_t first = m_names.size();
        const bool numeric = IsNumeric();
        const bool textual = IsTextual();
        // Splits a line into at most `columns` fields; the last field runs to
        // the line end, delimiters included.
        const auto split = [&](std::string_view line, std::vector<std::string_view>& fields) {
            fields.clear();
            std::size_t at = 0;
            for (std::size_t c = 0; c < columns; ++c) {
                // With 2 columns, "1,2,3" splits into "1" and "2,3". A numeric column then stores
                // 2, since LeadingNumber stops at the comma.
                if (c + 1 == columns) {
                    fields.push_back(line.substr(std::min(at, line.size())));
                    break;
                }
                const std::size_t next = line.find(delimiter, at);
                // A line with too few delimiters ends the split early and yields fewer fields than
                // columns.
                if (next == std::string_view::npos) {
                    fields.push_back(line.substr(std::min(at, line.size())));
                    break;
                }
                fields.push_back(line.substr(at, next - at));
                at = next + 1;
            }
        };
        std::vector<std::string_view> fields;
        split(lines[0], fields);
        for (std::size_t c = 0; c < columns; ++c) {
            m_names.emplace_back(c < fields.size() ? fields[c] : std::string_view());
            m_sources.push_back(m_fileName);
            // Resizing to the variable's own index, instead of adding one slot, also fills gaps
            // left by earlier variables that have no column of this kind.
            if (numeric)
                m_numericColumns.resize(first + c + 1);
            else if (textual)
                m_stringColumns.resize(first + c + 1);
        }
        // Columns grow as they are read: a header of many fields asks for no
        // room in advance.
        for (std::size_t l = 1; l < lines.size(); ++l) {
            split(lines[l], fields);
            // Only the fields found are stored, so a short line adds nothing to the remaining
            // columns and the columns can end up with different lengths. The line after the header
            // is already sample 0. With neither kind flag set, names are kept and samples dropped.
            for (std::size_t c = 0; c < fields.size(); ++c) {
                if (numeric)
                    m_numericColumns[first + c].push_back(LeadingNumber(fields[c]));
                else if (textual)
                    m_stringColumns[first + c].emplace_back(fields[c]);
            }
        }
        return true;
    });
}

// Six significant digits are kept, so a written number can differ from the stored one: 1234567
// becomes "1.23457e+06", while 0.5 stays "0.5".
std::string CDelimitedDataFile::FormatNumber(double value)
{
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, ptr);
}

// Reports a missing sample by returning false, without touching out or the error text. WriteText
// relies on this to leave the field empty where a column is shorter than the others.
bool CDelimitedDataFile::SampleText(int variable, int sample, std::string& out) const
{
    if (variable < 0 || sample < 0)
        return false;
    const auto v = static_cast<std::size_t>(variable);
    const auto s = static_cast<std::size_t>(sample);
    if (IsNumeric()) {
        if (v >= m_numericColumns.size() || s >= m_numericColumns[v].size())
            return false;
        out = FormatNumber(m_numericColumns[v][s]);
        return true;
    }
    if (IsTextual()) {
        if (v >= m_stringColumns.size() || s >= m_stringColumns[v].size())
            return false;
        out = m_stringColumns[v][s];
        return true;
    }
    return false;
}

std::size_t CDelimitedDataFile::ColumnLength(std::size_t variable) const
{
    if (IsNumeric())
        return variable < m_numericColumns.size() ? m_numericColumns[variable].size() : 0;
    if (IsTextual())
        return variable < m_stringColumns.size() ? m_stringColumns[variable].size() : 0;
    return 0;
}

// The longest column counts, so columns of 3 and 5 samples give 5. Only indexes that have a name
// are looked at.
int CDelimitedDataFile::GetNumberOfSamples() const
{
    std::size_t longest = 0;
    for (std::size_t v = 0; v < m_names.size(); ++v)
        longest = std::max(longest, ColumnLength(v));
    return static_cast<int>(longest);
}

std::string CDelimitedDataFile::WriteText() const
{
    // A table without samples asks for sample 0, and the range version then clamps the last sample
    // to -1, so only the header line is written.
    return WriteText((*this)(0, 0, GetNumberOfVariables() - 1, std::max(0, GetNumberOfSamples() - 1)));
}

std::string CDelimitedDataFile::WriteText(const CDelimitedDataRange& range)
{
    // A table without names gives an empty text, not even a line end.
    if (!range.file || range.file->m_names.empty())
        return {};
    const CDelimitedDataFile& file = *range.file;
    const int v0 = std::max(0, std::min(range.firstVariable, range.lastVariable));
    const int v1 = std::min(file.GetNumberOfVariables() - 1, std::max(range.firstVariable, range.lastVariable));
    const int s0 = std::max(0, std::min(range.firstSample, range.lastSample));
    const int s1 = std::min(file.GetNumberOfSamples() - 1, std::max(range.firstSample, range.lastSample));
    std::string text;
    for (int v = v0; v <= v1; ++v) {
        text += file.m_names[static_cast<std::size_t>(v)];
        // The last field of a line is followed by a line end instead of the delimiter. Bare LF is
        // used while building, because ToCrLf adds the CR at the end.
        text += v == v1 ? std::string("\n") : file.m_delimiter;
    }
    std::string sample;
    for (int s = s0; s <= s1; ++s) {
        for (int v = v0; v <= v1; ++v) {
            // The test also guards against stale text: sample still holds the previous value when
            // SampleText returns false.
            if (file.SampleText(v, s, sample))
                text += sample;
            text += v == v1 ? std::string("\n") : file.m_delimiter;
        }
    }
    return ToCrLf(text);
}

bool CDelimitedDataFile::WriteDataFile(const std::string& fileName, const std::string& delimiter)
{
    // Set before WriteText runs, since that takes the delimiter from the member. It stays changed
    // even if the save fails.
    m_delimiter = delimiter;
    return Guarded(m_error, kError0000, false, [&] {
        PfAtomicFile file(fileName);
        // The whole text is built before Write gets it, and Commit is tried only after Write has
        // succeeded.
        if (!file.Write(WriteText()) || !file.Commit()) {
            m_error = file.ErrorText();
            return false;
        }
        return true;
    });
}

// Empties the table and the error text but keeps flags, delimiter and file name, so the object can
// be read into again with the same settings. ReadText depends on the flags surviving this call.
void CDelimitedDataFile::ClearData()
{
    m_error.clear();
    m_names.clear();
    m_sources.clear();
    m_stringColumns.clear();
    m_numericColumns.clear();
}

bool CDelimitedDataFile::CreateVariable(const std::string& name, double initial, int count)
{
    return Guarded(m_error, kError0000, false, [&] {
        // A negative count is raised to 0 and creates a variable without samples. The round
        // brackets matter: they mean count copies of initial, where braces would list two
        // elements.
        return CreateVariable(name, std::vector<double>(Index(std::max(count, 0)), initial));
    });
}

bool CDelimitedDataFile::CreateVariable(const std::string& name, const std::string& initial, int count)
{
    return Guarded(m_error, kError0000, false, [&] {
        return CreateVariable(name, std::vector<std::string>(Index(std::max(count, 0)), initial));
    });
}

// Adds a numeric column whatever the read flags say; in a file that is not numeric it is neither
// counted nor written. Name and column each go to the end of their list, which gives them the same
// index as long as the variables are of one kind.
bool CDelimitedDataFile::CreateVariable(const std::string& name, const std::vector<double>& values)
{
    return Guarded(m_error, kError0000, false, [&] {
        m_numericColumns.push_back(values);
        m_names.push_back(name);
        m_sources.emplace_back();
        return true;
    });
}

// The string counterpart. In a numeric file the name reaches the header while the strings stay out
// of the sample rows.
bool CDelimitedDataFile::CreateVariable(const std::string& name, const std::vector<std::string>& values)
{
    return Guarded(m_error, kError0000, false, [&] {
        m_stringColumns.push_back(values);
        m_names.push_back(name);
        m_sources.emplace_back();
        return true;
    });
}

bool CDelimitedDataFile::AppendData(int variable, double value)
{
    return AppendData(variable, std::vector<double>{value});
}

bool CDelimitedDataFile::AppendData(int variable, const std::vector<double>& values)
{
    return Guarded(m_error, kError0000, false, [&] {
        // The variable has to exist already: at() refuses an index past the last column, and
        // nothing is created on the way. The new samples lengthen this column only.
        auto& column = m_numericColumns.at(Index(variable));
        column.insert(column.end(), values.begin(), values.end());
        return true;
    });
}

bool CDelimitedDataFile::AppendString(int variable, const std::string& value)
{
    return AppendString(variable, std::vector<std::string>{value});
}

bool CDelimitedDataFile::AppendString(int variable, const std::vector<std::string>& values)
{
    return Guarded(m_error, kError0000, false, [&] {
        auto& column = m_stringColumns.at(Index(variable));
        column.insert(column.end(), values.begin(), values.end());
        return true;
    });
}

bool CDelimitedDataFile::SetData(int variable, int sample, double value)
{
    return Guarded(m_error, kError0000, false, [&] {
        // Replaces an existing sample and never lengthens the column. With 3 samples, index 2 is
        // the last one accepted; 3 ends as a failure.
        m_numericColumns.at(Index(variable)).at(Index(sample)) = value;
        return true;
    });
}

bool CDelimitedDataFile::SetString(int variable, int sample, const std::string& value)
{
    return Guarded(m_error, kError0000, false, [&] {
        m_stringColumns.at(Index(variable)).at(Index(sample)) = value;
        return true;
    });
}

// Removes the name, the source and the column of the file's kind. Variables behind it move down by
// one, so indexes a caller has kept from before are no longer right for them.
bool CDelimitedDataFile::DeleteVariable(int variable)
{
    return Guarded(m_error, kError0000, false, [&] {
        const std::size_t v = Index(variable);
        if (v >= m_names.size())
            throw std::out_of_range("invalid vector subscript");
        // The column list of the file's kind follows the names; check it
        // before anything is removed so a failure changes nothing.
        if (IsNumeric())
            m_numericColumns.at(v);
        else
            m_stringColumns.at(v);
        m_sources.erase(m_sources.begin() + static_cast<std::ptrdiff_t>(v));
        m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(v));
        if (IsNumeric())
            m_numericColumns.erase(m_numericColumns.begin() + static_cast<std::ptrdiff_t>(v));
        else
            m_stringColumns.erase(m_stringColumns.begin() + static_cast<std::ptrdiff_t>(v));
        return true;
    });
}

double CDelimitedDataFile::GetData(int variable, int sample)
{
    return Guarded(m_error, kError0002, kErrorValue, [&] {
        // Tested first so that a wrong read mode gets its own error text instead of a subscript
        // error. The versions that copy a whole column do not look at the flags.
        if (!(m_dwReadFlags & RF_READ_AS_DOUBLE)) {
            m_error = kError0004;
            return kErrorValue;
        }
        return m_numericColumns.at(Index(variable)).at(Index(sample));
    });
}

double CDelimitedDataFile::GetData(const std::string& name, int sample)
{
    // With duplicate names the first variable is taken; the later ones can be reached only by
    // index.
    const int variable = GetVariableIndex(name, 0);
    if (variable < 0) {
        m_error = kError0005;
        return kErrorValue;
    }
    return GetData(variable, sample);
}

int CDelimitedDataFile::GetData(int variable, std::vector<double>& out)
{
    return Guarded(m_error, kError0002, -1, [&] {
        const auto& column = m_numericColumns.at(Index(variable));
        // Copied only after the lookup has succeeded, so out keeps its content when the variable
        // does not exist. An empty column returns 0, which a caller can tell from the failure
        // value -1.
        out = column;
        return static_cast<int>(column.size());
    });
}

int CDelimitedDataFile::GetData(const std::string& name, std::vector<double>& out)
{
    const int variable = GetVariableIndex(name, 0);
    if (variable < 0) {
        m_error = kError0005;
        return -1;
    }
    return GetData(variable, out);
}

int CDelimitedDataFile::GetData(int variable, std::vector<std::string>& out)
{
    return Guarded(m_error, kError0002, -1, [&] {
        const auto& column = m_stringColumns.at(Index(variable));
        out = column;
        return static_cast<int>(column.size());
    });
}

int CDelimitedDataFile::GetData(const std::string& name, std::vector<std::string>& out)
{
    const int variable = GetVariableIndex(name, 0);
    if (variable < 0) {
        m_error = kError0005;
        return -1;
    }
    return GetData(variable, out);
}

int CDelimitedDataFile::GetString(int variable, int sample, std::string& out)
{
    // Returns the length of the text, so an empty sample gives 0 and only a negative value means
    // failure.
    return Guarded(m_error, kError0001, -1, [&] {
        if (!(m_dwReadFlags & READ_AS_STRING)) {
            m_error = kError0003;
            return -1;
        }
        const std::string& text = m_stringColumns.at(Index(variable)).at(Index(sample));
        out = text;
        return static_cast<int>(text.size());
    });
}

int CDelimitedDataFile::GetString(const std::string& name, int sample, std::string& out)
{
    const int variable = GetVariableIndex(name, 0);
    if (variable < 0) {
        m_error = kError0005;
        return -1;
    }
    return GetString(variable, sample, out);
}

namespace {

// The size has to cover the terminator: "abc" needs 4 bytes and returns 3. A text that does not
// fit is refused whole, with nothing written to the buffer. It throws, so callers run it inside
// Guarded.
int CopyToBuffer(const std::string& text, char* buffer, std::size_t size)
{
    if (!buffer || text.size() + 1 > size)
        throw std::length_error("The text does not fit into the buffer.");
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = '\0';
    return static_cast<int>(text.size());
}

} // namespace

int CDelimitedDataFile::GetString(int variable, int sample, char* buffer, std::size_t size)
{
    std::string text;
    // The inner call has already stored its error text, so this one only passes the failure on.
    if (GetString(variable, sample, text) < 0)
        return -1;
    return Guarded(m_error, kError0001, -1, [&] { return CopyToBuffer(text, buffer, size); });
}

int CDelimitedDataFile::GetString(const std::string& name, int sample, char* buffer, std::size_t size)
{
    const int variable = GetVariableIndex(name, 0);
    if (variable < 0) {
        m_error = kError0005;
        return -1;
    }
    return GetString(variable, sample, buffer, size);
}

int CDelimitedDataFile::GetVariableName(int variable, std::string& out)
{
    return Guarded(m_error, kError0001, -1, [&] {
        const std::string& name = m_names.at(Index(variable));
        out = name;
        return static_cast<int>(name.size());
    });
}

int CDelimitedDataFile::GetVariableName(int variable, char* buffer, std::size_t size)
{
    std::string name;
    if (GetVariableName(variable, name) < 0)
        return -1;
    return Guarded(m_error, kError0001, -1, [&] { return CopyToBuffer(name, buffer, size); });
}

// Compares names exactly, including case. A negative start counts as 0 and one past the end finds
// nothing. Calling again with the last result plus one finds the next variable of the same name.
// Being const it sets no error text, so the lookups by name set it themselves.
int CDelimitedDataFile::GetVariableIndex(const std::string& name, int start) const
{
    for (std::size_t v = static_cast<std::size_t>(std::max(start, 0)); v < m_names.size(); ++v) {
        if (m_names[v] == name)
            return static_cast<int>(v);
    }
    return -1;
}

int CDelimitedDataFile::GetVariableIndex(const std::string& name, const std::string& sourceFile, int start)
{
    const auto found = std::find(m_sources.begin(), m_sources.end(), sourceFile);
    if (found == m_sources.end()) {
        m_error = kError0006;
        return -1;
    }
    // The start counts from the first variable of that source: with sources a, a, b, b, source b
    // and start 1, the search begins at index 3. It runs to the end of the table, not just to the
    // last variable of that source.
    return GetVariableIndex(name, static_cast<int>(found - m_sources.begin()) + start);
}

std::ostream& operator<<(std::ostream& out, const CDelimitedDataFile& file)
{
    return out << file.WriteText();
}

std::ostream& operator<<(std::ostream& out, const CDelimitedDataRange& range)
{
    return out << CDelimitedDataFile::WriteText(range);
}

std::istream& operator>>(std::istream& in, CDelimitedDataFile& file)
{
    // Takes everything up to the end of the stream, so nothing that follows the table in the same
    // stream is left for a later read.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!file.ReadText(text))
        in.setstate(std::ios::failbit);
    return in;
}
