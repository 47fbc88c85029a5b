#pragma once
// A table of named variables (columns) with samples (rows), read and written
// as delimited text: one header line of names, then one line per sample
// index. The image editor writes its 3D scene text through it (every scene
// line a variable without samples, the delimiter a line break) and the 3D
// editor reads that text back through CParseFile.
//
// - A file is numeric (double samples) or textual (string samples) as its read
//   flags say; RF_READ_AS_DOUBLE is tested before READ_AS_STRING everywhere.
// - Names and sources always have one entry per variable. Only the column list
//   of the file's kind is written and counted, so string columns of a numeric
//   file give a header without sample rows (what the 3D export relies on).
// - Lines are written with CR LF whatever the platform; CR LF and LF both end
//   a line when reading. Numbers go through to_chars/from_chars, never the C
//   locale, in printf's "%g" form.
// - Nothing throws: a failure stores its text (GetLastError) and returns the
//   failure value of the call (false, -1 or kErrorValue).
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::uint32_t RF_READ_AS_DOUBLE = 1;
inline constexpr std::uint32_t READ_AS_STRING = 2;
inline constexpr std::uint32_t RF_ADD_VARIABLES = 4;

class CDelimitedDataFile;

// A rectangle of another data file; each pair may be given in either order,
// both ends included. The file must outlive the range.
struct CDelimitedDataRange {
    int firstVariable = 0;
    int lastVariable = 0;
    int firstSample = 0;
    int lastSample = 0;
    const CDelimitedDataFile* file = nullptr;
};

class CDelimitedDataFile {
public:
    // What the single-sample GetData answers on failure.
    static constexpr double kErrorValue = 1.2345678909876544e18;
    // Room reserved in a column made by a one-variable builder.
    static constexpr std::int32_t kDefaultReserve = 65535;
    // Longest line a read accepts: long matrix lines are read whole up to
    // here, a longer one refuses the file.
    static constexpr std::size_t kMaxLineLength = 65536;

    CDelimitedDataFile();
    explicit CDelimitedDataFile(std::uint32_t readFlags);
    CDelimitedDataFile(const std::string& fileName, std::uint32_t readFlags);
    explicit CDelimitedDataFile(const CDelimitedDataRange& range);
    CDelimitedDataFile(const CDelimitedDataFile&) = default;
    CDelimitedDataFile& operator=(const CDelimitedDataFile&) = default;
    CDelimitedDataFile& operator=(const CDelimitedDataRange& range);
    virtual ~CDelimitedDataFile();

    CDelimitedDataFile& operator+=(const CDelimitedDataFile& other);
    friend CDelimitedDataFile operator+(const CDelimitedDataFile& left, const CDelimitedDataFile& right);

    // The rectangle (first variable, first sample) to (last variable, last sample).
    CDelimitedDataRange operator()(int firstVariable, int firstSample, int lastVariable, int lastSample) const;

    static CDelimitedDataFile FromValues(const std::string& name, const std::vector<double>& values);
    static CDelimitedDataFile FromValues(const std::string& name, const std::vector<std::string>& values);

    bool ReadDataFile(const std::string& fileName, std::uint32_t readFlags);
    bool ReadDataFile(const std::string& fileName);
    // Makes delimiter the file's delimiter and saves through the atomic file:
    // on failure the old file stays as it was.
    bool WriteDataFile(const std::string& fileName, const std::string& delimiter);

    // Reads the table from delimited text (the rule of ReadDataFile).
    bool ReadText(std::string_view text);
    // The lines of a delimited text as ReadText takes them, views into text
    // (LF ends a line, a CR before it belongs to the end; no empty line after
    // the last line end), and how many fields the first line has. False with
    // ReadText's error text for a line longer than kMaxLineLength, a text
    // without an ended third line, or a third line whose fields are not as
    // many as the first's.
    static bool SplitLines(std::string_view text, char delimiter, std::vector<std::string_view>& lines,
        std::size_t& columns, std::string& error);
    // The delimited text of the whole table or of a range of it, CR LF line ends.
    std::string WriteText() const;
    static std::string WriteText(const CDelimitedDataRange& range);

    void ClearData();

    bool CreateVariable(const std::string& name, double initial, int count);
    bool CreateVariable(const std::string& name, const std::string& initial, int count);
    bool CreateVariable(const std::string& name, const char* initial, int count)
    {
        return CreateVariable(name, std::string(initial ? initial : ""), count);
    }
    bool CreateVariable(const std::string& name, const std::vector<double>& values);
    bool CreateVariable(const std::string& name, const std::vector<std::string>& values);
    bool AppendData(int variable, double value);
    bool AppendData(int variable, const std::vector<double>& values);
    bool AppendString(int variable, const std::string& value);
    bool AppendString(int variable, const std::vector<std::string>& values);
    bool SetData(int variable, int sample, double value);
    bool SetString(int variable, int sample, const std::string& value);
    bool DeleteVariable(int variable);

    double GetData(int variable, int sample);
    double GetData(const std::string& name, int sample);
    int GetData(int variable, std::vector<double>& out);
    int GetData(const std::string& name, std::vector<double>& out);
    int GetData(int variable, std::vector<std::string>& out);
    int GetData(const std::string& name, std::vector<std::string>& out);
    int GetString(int variable, int sample, std::string& out);
    int GetString(const std::string& name, int sample, std::string& out);
    // Copies the text and its terminator into buffer, which holds size bytes;
    // fails when they do not fit.
    int GetString(int variable, int sample, char* buffer, std::size_t size);
    int GetString(const std::string& name, int sample, char* buffer, std::size_t size);
    int GetVariableName(int variable, std::string& out);
    int GetVariableName(int variable, char* buffer, std::size_t size);
    int GetVariableIndex(const std::string& name, int start = 0) const;
    int GetVariableIndex(const std::string& name, const std::string& sourceFile, int start);
    int GetNumberOfVariables() const { return static_cast<int>(m_names.size()); }
    int GetNumberOfSamples() const;

    const std::string& GetLastError() const { return m_error; }
    std::uint32_t GetReadFlags() const { return m_dwReadFlags; }
    void SetReadFlags(std::uint32_t flags) { m_dwReadFlags = flags; }
    const std::string& GetDelimiter() const { return m_delimiter; }
    void SetDelimiter(const std::string& delimiter) { m_delimiter = delimiter; }
    const std::string& GetFileName() const { return m_fileName; }

    // The sample of a variable of this file's kind as written ("%g" for
    // numbers); false when the column has no sample there.
    bool SampleText(int variable, int sample, std::string& out) const;

    // Errors are exact texts that callers show.
    static constexpr const char* kError0000 = "ERROR 0000: UNKNOWN ERROR";
    static constexpr const char* kError0001 = "ERROR 0001: An unknown error occurred in GetString()!";
    static constexpr const char* kError0002 = "ERROR 0002: An unknown error occurred in GetData()!";
    static constexpr const char* kError0003 = "ERROR 0003: GetString() was called while the dwReadFlags was not READ_AS_STRING.";
    static constexpr const char* kError0004 = "ERROR 0004: GetData() was called while the dwReadFlags was not RF_READ_AS_DOUBLE.";
    static constexpr const char* kError0005 = "ERROR 0005: Variable name not found!";
    static constexpr const char* kError0006 = "ERROR 0006: Filename name not found!";
    static constexpr const char* kError0007 = "ERROR 0007: File not found!";
    static constexpr const char* kError0008 = "ERROR 0008: The Number of Headers is different than the Number of Data Columns!";

protected:
    void SetErrorText(std::string text) { m_error = std::move(text); }
    bool IsNumeric() const { return (m_dwReadFlags & RF_READ_AS_DOUBLE) != 0; }
    bool IsTextual() const { return !IsNumeric() && (m_dwReadFlags & READ_AS_STRING) != 0; }
    // Samples of one column of the file's kind; 0 for a file of neither kind.
    std::size_t ColumnLength(std::size_t variable) const;

private:
    void AssignRange(const CDelimitedDataRange& range);
    static std::string FormatNumber(double value);

    std::string m_delimiter = ",";
    std::uint32_t m_dwReadFlags = RF_READ_AS_DOUBLE;
    std::int32_t m_reserveSize = kDefaultReserve;
    std::string m_fileName;
    std::string m_error;
    std::vector<std::string> m_names;
    std::vector<std::string> m_sources;
    std::vector<std::vector<std::string>> m_stringColumns;
    std::vector<std::vector<double>> m_numericColumns;
};

// Stream forms: output writes the delimited text; input reads the rest of the
// stream as delimited text, setting failbit when the read fails.
std::ostream& operator<<(std::ostream& out, const CDelimitedDataFile& file);
std::ostream& operator<<(std::ostream& out, const CDelimitedDataRange& range);
std::istream& operator>>(std::istream& in, CDelimitedDataFile& file);
