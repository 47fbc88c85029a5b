#pragma once
// A comma-separated text file held as records of field texts: the customer
// lists the proposal program exports and imports.
//
// Reading: a record ends at CR-LF, LF or CR outside quotes; a field in double
// quotes may hold commas, line breaks (kept as they are) and doubled quotes
// (one quote each); a missing closing quote ends the field at the end of the
// file; the last line is a record with or without its line end. A comma at
// the end of a line adds no empty field; an empty line is a record without
// fields. A UTF-8 byte order mark is skipped; a file that is not UTF-8 is
// read as Windows-1252. One apostrophe before a field's leading "=", "+",
// "-", "@", tab or CR (after any further apostrophes) is taken away again.
//
// Writing: UTF-8, every field in double quotes with its quotes doubled,
// fields separated by commas, each record ended by CR-LF. A field beginning
// (after any apostrophes) with one of the characters above is written with
// one more apostrophe in front, so that a spreadsheet shows it as text and
// never runs it as a formula; reading takes it away, so every text comes back.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using CStringArray = std::vector<std::string>;

class CCSV {
public:
    using Records = std::vector<std::unique_ptr<CStringArray>>;
    // Files above this are refused by open.
    static constexpr long long kMaximumSize = 100LL * 1024 * 1024;
    enum OpenMode : int { modeRead = 0 };

    CCSV() = default;
    ~CCSV() = default;
    CCSV(const CCSV&) = delete;
    CCSV& operator=(const CCSV&) = delete;

    // Reads the whole file at path into the records (those held before go);
    // false with ErrorText() when it cannot be read or is above 100 MB, the
    // records then as they were. Only reading is known as mode.
    bool open(const std::string& path, int mode = modeRead);
    // Forgets the file's path; the records stay.
    void close();
    const std::string& GetFilePath() const { return m_path; }

    Records& GetRecords() { return m_records; }
    const Records& GetRecords() const { return m_records; }
    // Appends record and takes it over; null adds nothing.
    void AddRecord(CStringArray* record);

    // Writes every record to path, or to the file opened last when path is
    // null, replacing it only once all is on disk: false with ErrorText()
    // and the old file as it was when that fails.
    bool save(const char* path = nullptr);
    const std::string& ErrorText() const { return m_error; }

    // 0 when the file's first 4,096 bytes hold "<?xml", 1 when they hold a
    // comma and a CR-LF with the first comma before the first CR-LF, 2
    // otherwise (a file that cannot be read too).
    static int TestFileContent(const std::string& path);

    // The records of a file's bytes, and a file's bytes of records.
    static std::vector<CStringArray> Parse(std::string_view bytes);
    static std::string Write(const std::vector<CStringArray>& records);
    static void AppendRecord(std::string& out, const CStringArray& record);
    // True when writing puts an apostrophe before field (see above).
    static bool NeedsApostrophe(std::string_view field);

private:
    Records m_records;
    std::string m_path;
    std::string m_error;
};
