#pragma once
// A file name split into its parts, with the file's bytes held in memory
// when asked, and what the programs do with whole files: load, store, copy,
// rename, delete, inspect.
//
// Names may be stored Windows paths ("C:\dir\file.tar.gz": drive "C:",
// folder "\dir\", name "file.tar", extension "gz", split at "\" and "/")
// or Linux paths (split at "/" only, no drive). The file system sees them
// through HvFile::ToSystemPath.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CHvUtilFile {
public:
    // Attribute bits of Attributes and setAttributes; clearing bits are the
    // setting bits shifted left by 8. Only read-only (the write permission),
    // hidden (a leading dot) and folder exist on Linux; the others read 0
    // and are never set.
    enum Attribute : int {
        kReadOnly = 1,
        kArchive = 2,
        kCompressed = 4,
        kHidden = 8,
        kSystem = 16,
        kFolder = 32,
        kClearReadOnly = 256,
        kClearArchive = 512,
        kClearCompressed = 1024,
        kClearHidden = 2048,
        kClearSystem = 4096,
    };

    CHvUtilFile() = default;
    // Sets and splits the name; when load is true, Load.
    CHvUtilFile(const char* fileName, bool load);

    const char* Filename() const { return m_filename.c_str(); }
    const char* Drive() const { return m_drive.c_str(); }
    const char* Path() const { return m_path.c_str(); }            // the folder, with its separator
    const char* Name() const { return m_name.c_str(); }            // without folder and extension
    const char* Extension() const { return m_extension.c_str(); }  // without its point

    // Sets the name and splits it again; held data stays.
    void resetFilename(const char* name);

    // The held bytes (null when none) and, when size is given, their number.
    const uint8_t* FileData(size_t* size) const;
    // Copies the first length bytes held into buffer; false when nothing is
    // held, length is 0 or more than is held.
    bool FileData(void* buffer, size_t length) const;
    // Holds a copy of bytes when length is above 0; 0 changes nothing.
    void setFileData(const void* bytes, size_t length);

    // Whether something on disk matches the name (a folder too; "*" and "?"
    // in its last part match any name there); when not and report is set,
    // message 3201.
    bool isFile(bool report) const;
    bool isExecutable() const;

    // Reads a regular file whole (the name of a folder, FIFO or device is
    // refused without opening it for reading, so it never blocks). A missing
    // file gives false silently; an empty, unreadable or too large one
    // message 3205.
    bool Load();
    // Writes the held bytes to name (the object's own file when null)
    // through the atomic save: a failure (message 3206) leaves the old file.
    bool Store(const char* name = nullptr);
    // Copies the file to target through the atomic save (an empty file gives
    // an empty target).
    bool Copy(const char* target, bool report);
    bool Rename(const char* newName, bool report);
    // Deletes the file; the name and its parts become empty.
    bool Delete(bool report);

    bool Attributes(int* out) const;
    int Attributes() const;
    bool setAttributes(int bits) const;
    // The length on disk (low 32 bits); 0 when missing.
    uint32_t Size() const;
    // The last-write time in local time; "" for an empty name or a missing
    // file. Each lies in one text per function shared by all objects.
    const char* Date(bool longForm, bool usOrder) const;
    const char* Time(bool hours24) const;

    // With a plain name (no separator, not "." or ".."): that name in the
    // temporary folder; a name that would leave it gives "". Without: a new
    // empty file of a unique name made there. One text shared by all callers.
    static const char* TempFilename(const char* name);

    // Reads a regular file whole into bytes; false otherwise, with *missing
    // (when given) telling whether nothing was there at all. Never blocks.
    static bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes, bool* missing);

private:
    void Split();
    // The first name on disk that the name matches, "" when none.
    std::string Match() const;

    std::string m_filename, m_drive, m_path, m_name, m_extension;
    std::vector<uint8_t> m_data; // the bytes and one 0 after them
    bool m_held = false;
};

// A string array with a lookup.
class CHvUtilStringArray : public std::vector<std::string> {
public:
    virtual ~CHvUtilStringArray() = default;
    // The index of the first non-empty entry equal to text, -1 when none.
    int findString(const char* text) const;
};

// The files or folders below a folder whose names match a pattern.
class CHvUtilDirectory {
public:
    enum fFlags : unsigned {
        kFiles = 1,
        kFolders = 2,  // and a trailing separator on every entry
        kFullPath = 4, // otherwise the name after the last separator
        kUpper = 8,
        kLower = 16,   // kUpper wins when both are set
    };
    // Lists at once. The pattern is a shell glob matched without regard to
    // case; it chooses the folders entered too. Linked folders are listed
    // but not entered.
    CHvUtilDirectory(const char* folder, unsigned flags, const char* pattern);

    size_t GetSize() const { return m_entries.size(); }
    // Throw std::invalid_argument outside the list.
    const char* GetAt(size_t index) const;
    uint32_t Level(size_t index) const;

private:
    void Search(const std::string& folder);
    void Add(const std::string& path);

    CHvUtilStringArray m_entries;
    std::vector<uint32_t> m_levels;
    std::string m_pattern;
    unsigned m_flags = 0;
    int32_t m_depth = 0;
};

// The non-empty lines of a text file, split at CR, LF or CR LF.
class CHvUtilTextFile {
public:
    explicit CHvUtilTextFile(const char* path);
    // The lines of bytes as the constructor reads them: a file that begins
    // with a line break has none; blank lines in between vanish. Lines are
    // kept whole.
    static CHvUtilStringArray SplitLines(const uint8_t* bytes, size_t size);

    size_t GetSize() const { return m_lines.size(); }
    // Throws std::invalid_argument outside the list.
    const char* GetAt(size_t index) const;

private:
    CHvUtilFile m_file;
    CHvUtilStringArray m_lines;
};

enum class kParseType : int {
    Text = 0,
    Integer = 1,
    Integer2 = 2,
    Real = 3,   // commas read as points
    Hex = 4,
    Rect = 5,   // four integers from parts 0 to 3
    Point = 6,  // two integers from parts 0 and 1
    Size = 7,
    Length = 8, // inches, from a number and a unit name
};

// One record of text split at a separator or into fixed-width fields, the
// fields converted to numbers, rectangles, points or lengths.
class CHvUtilParse {
public:
    static constexpr uint32_t kMaxRecord = 2047; // characters of a fixed-width record

    // Delimited: n separators give n + 1 parts, empty ones too; "" gives 0.
    size_t parse(const char* text, kParseType type, char separator);
    // Fixed-width text fields; widths summing past kMaxRecord (or
    // overflowing) give 0 fields.
    size_t parse(const char* text, const std::vector<uint32_t>* widths);

    size_t GetSize() const { return m_parts.size(); }
    uint32_t RecordLength() const { return m_recordLength; }
    // The field converted by the parse type: const char*, int, double,
    // int[4] or int[2] (Length: double inches); null for a type outside the
    // table. The value lies in storage of its type shared by all parsers,
    // valid until the next GetAt of that type. Throws std::invalid_argument
    // for an index outside the parts, or too few parts for a rectangle,
    // point or size.
    const void* GetAt(size_t index) const;
    int findExact(const char* text) const;
    // The title and every part, converted, on standard error.
    void dump(const char* title) const;

    // The factor of a unit name to inches, 0 when it names none.
    static double UnitFactor(const std::string& lowerName);

private:
    CHvUtilStringArray m_parts;
    std::vector<uint32_t> m_starts, m_ends;
    std::string m_record;
    kParseType m_type = kParseType::Text;
    bool m_fixed = false;
    uint32_t m_recordLength = 0;
};
