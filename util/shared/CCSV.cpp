/*
 * Turns the bytes of a comma-separated file into records and back. Reading goes through one
 * scanner, Scan, which hands its fields to a sink, so open can fill the object's own records while
 * Parse returns plain vectors. Writing goes through AppendRecord, shared by save and Write. The
 * apostrophe put before formula-like fields and its removal in Scan rest on the same test,
 * FormulaAfterApostrophes, and must change together or texts stop coming back unchanged.
 */
#include "util/shared/CCSV.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PfAtomicFile.h"
#include "platform/PfTextCodec.h"

namespace {

// The characters a spreadsheet takes as the start of a formula.
bool StartsFormula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Where the field's text begins after its leading apostrophes, when that is
// a formula's first character; npos otherwise.
size_t FormulaAfterApostrophes(std::string_view field)
{
    // "''=1" gives 2, "=1" gives 0, while "'abc" and a field of apostrophes alone give npos.
    // Callers need only know whether it is npos.
    size_t k = 0;
    while (k < field.size() && field[k] == '\'')
        ++k;
    return k < field.size() && StartsFormula(field[k]) ? k : std::string_view::npos;
}

const char* SkipLineEnd(const char* p, const char* end)
{
    // Reads *p unchecked, so p must be before end. CR-LF is taken as one line end; otherwise it
    // would leave an extra empty record behind each line.
    if (*p == '\r') {
        ++p;
        if (p < end && *p == '\n')
            ++p;
    } else if (*p == '\n') {
        ++p;
    }
    return p;
}

// Walks the records of text, handing each field and each record's end to sink.
template <typename Sink>
void Scan(std::string_view text, Sink& sink)
{
    // Expects text already decoded, without a byte order mark. The outer loop makes one record per
    // pass and moves p forward each time; an empty text gives no records.
    const char* p = text.data();
    const char* const end = p + text.size();
    std::string field;
    while (p < end) {
        sink.Begin();
        if (*p == '\r' || *p == '\n') {
            p = SkipLineEnd(p, end);
            sink.End();
            continue;
        }
        for (;;) {
            field.clear();
            if (p < end && *p == '"') {
                ++p;
                for (;;) {
                    // Commas and line breaks inside the quotes are passed over here, as only a
                    // quote stops the search.
                    const char* q = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                    if (!q) { // no closing quote: the field runs to the end of the file
                        field.append(p, end);
                        p = end;
                        break;
                    }
                    field.append(p, q);
                    p = q + 1;
                    // A quote followed by another is one literal quote and the field goes on; a
                    // single one closes it. So "a""b" in quotes reads as a"b, gathered in two
                    // rounds.
                    if (p < end && *p == '"') {
                        field += '"';
                        ++p;
                        continue;
                    }
                    break;
                }
            }
            // An unquoted field, or what follows a closing quote up to the comma.
            const char* q = p;
            // After a closing quote the rest is joined on: "ab"c, gives the field abc. For a
            // properly closed field this loop adds nothing.
            while (q < end && *q != ',' && *q != '\r' && *q != '\n')
                ++q;
            field.append(p, q);
            p = q;
            // Undoes exactly one apostrophe: '=1 becomes =1 and ''=1 becomes '=1, but 'abc keeps
            // its own because no formula character follows.
            if (!field.empty() && field[0] == '\'' && FormulaAfterApostrophes(field) != std::string::npos)
                field.erase(0, 1);
            sink.Field(field);
            if (p < end && *p == ',') {
                ++p;
                // A comma that ends the line or the text closes the record without another field:
                // a, gives one field, and a,, gives two, the second empty.
                if (p >= end)
                    break;
                if (*p == '\r' || *p == '\n') {
                    p = SkipLineEnd(p, end);
                    break;
                }
                continue;
            }
            if (p < end)
                p = SkipLineEnd(p, end);
            break;
        }
        sink.End();
    }
}

// Begin must come before Field, since back() needs a record to exist. Field copies the text
// because Scan clears and reuses the same string for the next field.
struct VectorSink {
    std::vector<CStringArray>& out;
    void Begin() { out.emplace_back(); }
    void Field(std::string& field) { out.back().push_back(field); }
    void End() {}
};

struct RecordSink {
    CCSV::Records& out;
    void Begin() { out.push_back(std::make_unique<CStringArray>()); }
    void Field(std::string& field) { out.back()->push_back(field); }
    void End() {}
};

// The text of a file's bytes: UTF-8 without its byte order mark, or the
// bytes read as Windows-1252 when they are not UTF-8.
std::string_view Decoded(std::string_view bytes, std::string& converted)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (PfTextCodec::IsValidUtf8(bytes))
        return bytes;
    // The answer is a view, either of bytes or of converted, so the caller must keep both alive
    // and unchanged until scanning is done.
    converted = PfTextCodec::Windows1252ToUtf8(bytes);
    return converted;
}

std::string SystemWords(int error)
{
    return std::strerror(error);
}

// Opens path for reading without waiting on a pipe; -1 with the reason.
int OpenRegular(const std::string& path, struct stat& st, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "The file \"" + path + "\" cannot be opened: " + SystemWords(errno) + ".";
        return -1;
    }
    // Asking the open descriptor rather than the path makes sure that the file checked is the one
    // read afterwards. Directories, pipes and devices are turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "\"" + path + "\" is not a file that can be read.";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to limit bytes (one more tells the file grew past it).
bool ReadUpTo(int fd, size_t limit, std::string& bytes)
{
    bytes.clear();
    size_t have = 0;
    bytes.resize(limit < 65536 ? limit : 65536);
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() >= limit)
                return true;
            // The buffer starts at 64 KB at most and doubles, cut to limit, so a small file never
            // costs the full limit in memory.
            bytes.resize(bytes.size() * 2 < limit ? bytes.size() * 2 : limit);
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            // A read interrupted by a signal is tried again; other failures return false with
            // errno still set for the caller's message.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    // Cuts off the unused tail, which would otherwise be scanned as zero bytes.
    bytes.resize(have);
    return true;
}

} // namespace

bool CCSV::open(const std::string& path, int mode)
{
    m_error.clear();
    if (mode != modeRead) {
        m_error = "The file \"" + path + "\" can only be opened for reading.";
        return false;
    }
    struct stat st {};
    const int fd = OpenRegular(path, st, m_error);
    if (fd < 0)
        return false;
    const std::string tooLarge = "The file \"" + path + "\" is larger than 100 MB and is not read.";
    // Refuses early by the reported size, before anything is read. The check after reading covers
    // a file that grew in between.
    if (st.st_size > kMaximumSize) {
        ::close(fd);
        m_error = tooLarge;
        return false;
    }
    std::string bytes;
    const bool read = ReadUpTo(fd, static_cast<size_t>(kMaximumSize) + 1, bytes);
    // Saved before close, which may change errno.
    const int readError = errno;
    ::close(fd);
    if (!read) {
        m_error = "The file \"" + path + "\" cannot be read: " + SystemWords(readError) + ".";
        return false;
    }
    if (bytes.size() > static_cast<size_t>(kMaximumSize)) {
        m_error = tooLarge;
        return false;
    }
    std::string converted;
    // Scanned into a local list and moved in last, so each earlier failure leaves the held records
    // and path untouched.
    Records records;
    RecordSink sink{records};
    Scan(Decoded(bytes, converted), sink);
    m_records = std::move(records);
    m_path = path;
    return true;
}

void CCSV::close()
{
    m_path.clear();
}

void CCSV::AddRecord(CStringArray* record)
{
    if (record)
        m_records.emplace_back(record);
}

bool CCSV::save(const char* path)
{
    m_error.clear();
    const std::string target = path ? std::string(path) : m_path;
    if (target.empty()) {
        m_error = "There is no file to save the records to.";
        return false;
    }
    std::string bytes;
    // GetRecords hands out the list for changing, so a null entry is possible; it is written as an
    // empty line and reads back as a record without fields.
    for (const auto& record : m_records)
        if (record)
            AppendRecord(bytes, *record);
        else
            bytes += "\r\n";
    PfAtomicFile file(target);
    if (!file.Write(bytes) || !file.Commit()) {
        m_error = file.ErrorText();
        return false;
    }
    // Set only after a successful commit; later calls of save without a path then go to this file.
    m_path = target;
    return true;
}

int CCSV::TestFileContent(const std::string& path)
{
    struct stat st {};
    std::string error;
    const int fd = OpenRegular(path, st, error);
    if (fd < 0)
        return 2;
    std::string head;
    const bool read = ReadUpTo(fd, 4096, head);
    ::close(fd);
    if (!read)
        return 2;
    if (head.find("<?xml") != std::string::npos)
        return 0;
    const size_t comma = head.find(',');
    const size_t lineEnd = head.find("\r\n");
    // Both npos checks are needed: npos is the largest size_t, so a missing line end would
    // otherwise count as lying after the comma.
    return comma != std::string::npos && lineEnd != std::string::npos && comma < lineEnd ? 1 : 2;
}

bool CCSV::NeedsApostrophe(std::string_view field)
{
    return !field.empty() && FormulaAfterApostrophes(field) != std::string_view::npos;
}

std::vector<CStringArray> CCSV::Parse(std::string_view bytes)
{
    std::string converted;
    std::vector<CStringArray> records;
    VectorSink sink{records};
    Scan(Decoded(bytes, converted), sink);
    return records;
}

void CCSV::AppendRecord(std::string& out, const CStringArray& record)
{
    bool first = true;
    for (const std::string& field : record) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        if (NeedsApostrophe(field))
            out += '\'';
        size_t from = 0;
        for (size_t quote = field.find('"'); quote != std::string::npos; quote = field.find('"', from)) {
            // Copies up to and including the quote, then adds its twin: a"b is written as a""b
            // between the outer quotes.
            out.append(field, from, quote + 1 - from);
            out += '"';
            from = quote + 1;
        }
        out.append(field, from, std::string::npos);
        out += '"';
    }
    out += "\r\n";
}

std::string CCSV::Write(const std::vector<CStringArray>& records)
{
    std::string out;
    for (const CStringArray& record : records)
        AppendRecord(out, record);
    return out;
}
