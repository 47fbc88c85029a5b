// Reads ASCII and binary DXF into a database. The file is taken in pieces
// from its source and cut into records (the groups from one 0 group to the
// next); each record is handled when it is complete, by a loop over
// sections and records without recursion. Nothing is allocated by a count
// the file states, and a record or line has an upper size.
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/DxfText.h"
#include "core/dxf/DxfValues.h"
#include "core/dxf/DxfWriter.h"

#include "platform/PfTextCodec.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

constexpr std::size_t kMaxLine = 4u << 20;            // one text value
constexpr std::size_t kMaxRecordBytes = 64u << 20;    // all values of one record
constexpr std::size_t kMaxXDataPairs = 1u << 16;
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a NUL: 22 bytes

// Buffered bytes of a source.
class ByteReader {
public:
    explicit ByteReader(DxfByteSource& src) : m_src(src) {}
    // Next byte or -1 at the end (-2 after a read error).
    int get()
    {
        if (m_pos == m_len && !fill())
            return m_failed ? -2 : -1;
        ++m_offset;
        return static_cast<unsigned char>(m_buf[m_pos++]);
    }
    int peek()
    {
        if (m_pos == m_len && !fill())
            return m_failed ? -2 : -1;
        return static_cast<unsigned char>(m_buf[m_pos]);
    }
    // Appends bytes up to and without '\n' (a '\r' before it dropped) to
    // out; false at the end of input before any byte or a newline, or when
    // the line is longer than max (too long set).
    bool line(std::string& out, bool& tooLong)
    {
        out.clear();
        tooLong = false;
        bool any = false;
        for (;;) {
            if (m_pos == m_len && !fill())
                return any && !m_failed ? finishLine(out) : false;
            any = true;
            const char* start = m_buf + m_pos;
            const void* nl = std::memchr(start, '\n', m_len - m_pos);
            std::size_t n = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : m_len - m_pos;
            if (out.size() + n > kMaxLine) {
                tooLong = true;
                return false;
            }
            out.append(start, n);
            m_pos += n;
            m_offset += n;
            if (nl) {
                ++m_pos;
                ++m_offset;
                return finishLine(out);
            }
        }
    }
    // Appends n bytes; false when the input ends first.
    bool bytes(char* out, std::size_t n)
    {
        while (n > 0) {
            if (m_pos == m_len && !fill())
                return false;
            std::size_t k = std::min(n, m_len - m_pos);
            std::memcpy(out, m_buf + m_pos, k);
            m_pos += k;
            m_offset += k;
            out += k;
            n -= k;
        }
        return true;
    }
    std::uint64_t offset() const { return m_offset; }
    bool failed() const { return m_failed; }
    // The next n bytes (fewer at the end of input) without taking them.
    std::string_view look(std::size_t n)
    {
        while (m_len - m_pos < n && !m_failed) {
            std::memmove(m_buf, m_buf + m_pos, m_len - m_pos);
            m_len -= m_pos;
            m_pos = 0;
            long k = m_src.read(m_buf + m_len, sizeof m_buf - m_len);
            if (k < 0)
                m_failed = true;
            if (k <= 0)
                break;
            m_len += static_cast<std::size_t>(k);
        }
        return std::string_view(m_buf + m_pos, std::min(n, m_len - m_pos));
    }
    void skip(std::size_t n)
    {
        n = std::min(n, m_len - m_pos);
        m_pos += n;
        m_offset += n;
    }

private:
    static bool finishLine(std::string& out)
    {
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        return true;
    }
    bool fill()
    {
        if (m_failed)
            return false;
        long n = m_src.read(m_buf, sizeof m_buf);
        if (n < 0)
            m_failed = true;
        if (n <= 0)
            return false;
        m_pos = 0;
        m_len = static_cast<std::size_t>(n);
        return true;
    }
    DxfByteSource& m_src;
    char m_buf[1 << 16];
    std::size_t m_pos = 0, m_len = 0;
    std::uint64_t m_offset = 0;
    bool m_failed = false;
};

// Groups of the file, ASCII or binary.
class PairReader {
public:
    PairReader(DxfByteSource& src, DxfLog& log) : m_in(src), m_log(log) {}

    // Reads the binary sentinel when there is one.
    void start()
    {
        std::string_view head = m_in.look(24);
        if (head.size() >= 22 && std::memcmp(head.data(), kBinarySentinel, 21) == 0 && head[21] == '\0') {
            m_binary = true;
            // The first group is 0 SECTION: one byte 00 then "S" in an R12
            // file, two bytes 00 00 from R13 on.
            m_oneByteCodes = head.size() >= 24 && head[22] == '\0' && head[23] != '\0';
            m_in.skip(22);
        }
    }
    bool isBinary() const { return m_binary; }
    std::uint64_t where() const { return m_binary ? m_in.offset() : m_line; }
    void setCodePage(int page) { m_codePage = page; }

    enum class Result { Ok, End, Error };
    Result next(DxfPair& p)
    {
        return m_binary ? nextBinary(p) : nextAscii(p);
    }

private:
    bool readLine(std::string& out, bool& tooLong)
    {
        ++m_line;
        return m_in.line(out, tooLong);
    }

    Result nextAscii(DxfPair& p)
    {
        bool tooLong = false;
        if (!readLine(m_codeLine, tooLong)) {
            if (tooLong)
                m_log.error(m_line, "a line longer than 4 MB");
            return tooLong || m_in.failed() ? Result::Error : Result::End;
        }
        long long code = 0;
        if (!DxfValues::ParseInt(m_codeLine, code, 0, 1071) || DxfValues::KindOf(int(code)) == DxfValues::Kind::Invalid) {
            m_log.error(m_line, "not a group code: \"" + PfTextCodec::MakeValidUtf8(PfTextCodec::CutToBytes(m_codeLine, 40)) + "\"");
            return Result::Error;
        }
        if (!readLine(p.value, tooLong)) {
            m_log.error(m_line, tooLong ? "a line longer than 4 MB" : "the file ends inside a group");
            return Result::Error;
        }
        p.code = static_cast<int>(code);
        decodeText(p);
        return Result::Ok;
    }

    Result nextBinary(DxfPair& p)
    {
        int code = 0;
        int lo = m_in.get();
        if (lo == -1)
            return Result::End;
        if (lo < 0)
            return truncated();
        if (m_oneByteCodes) {
            code = lo;
            if (lo == 255) {
                int a = m_in.get(), b = m_in.get();
                if (a < 0 || b < 0)
                    return truncated();
                code = a | (b << 8);
            }
        } else {
            int hi = m_in.get();
            if (hi < 0)
                return truncated();
            code = lo | (hi << 8);
        }
        if (code > 1071 || DxfValues::KindOf(code) == DxfValues::Kind::Invalid) {
            m_log.error(m_in.offset(), "not a group code: " + std::to_string(code));
            return Result::Error;
        }
        p.code = code;
        using DxfValues::Kind;
        switch (DxfValues::KindOf(code)) {
        case Kind::Text:
        case Kind::Handle: {
            p.value.clear();
            for (;;) {
                int c = m_in.get();
                if (c < 0)
                    return truncated();
                if (c == 0)
                    break;
                if (p.value.size() >= kMaxLine) {
                    m_log.error(m_in.offset(), "a text longer than 4 MB");
                    return Result::Error;
                }
                p.value += static_cast<char>(c);
            }
            decodeText(p);
            break;
        }
        case Kind::Real: {
            char b[8];
            if (!m_in.bytes(b, 8))
                return truncated();
            double d;
            std::memcpy(&d, b, 8);
            if (std::isfinite(d)) {
                char buf[64];
                auto r = std::to_chars(buf, buf + sizeof buf, d);
                p.value.assign(buf, r.ptr);
            } else {
                p.value = "nan";
            }
            break;
        }
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Bool: {
            Kind k = DxfValues::KindOf(code);
            std::size_t n = k == Kind::Int16 ? 2 : k == Kind::Int32 ? 4 : k == Kind::Int64 ? 8 : 1;
            // R12 binary files write 290 ... as 2-byte integers like
            // other small numbers; a bool is one byte from R2000 on.
            if (k == Kind::Bool && m_oneByteCodes)
                n = 2;
            unsigned char b[8] = {};
            if (!m_in.bytes(reinterpret_cast<char*>(b), n))
                return truncated();
            std::uint64_t u = 0;
            for (std::size_t i = 0; i < n; ++i)
                u |= std::uint64_t(b[i]) << (8 * i);
            long long v;
            if (n == 1)
                v = static_cast<signed char>(u);
            else if (n == 2)
                v = static_cast<std::int16_t>(u);
            else if (n == 4)
                v = static_cast<std::int32_t>(u);
            else
                v = static_cast<std::int64_t>(u);
            p.value = std::to_string(v);
            break;
        }
        case Kind::Binary: {
            int len = m_in.get();
            if (len < 0)
                return truncated();
            char b[256];
            if (!m_in.bytes(b, static_cast<std::size_t>(len)))
                return truncated();
            static const char* hex = "0123456789ABCDEF";
            p.value.clear();
            for (int i = 0; i < len; ++i) {
                p.value += hex[(static_cast<unsigned char>(b[i]) >> 4) & 15];
                p.value += hex[static_cast<unsigned char>(b[i]) & 15];
            }
            break;
        }
        case Kind::Invalid:
            return Result::Error;
        }
        return Result::Ok;
    }

    Result truncated()
    {
        m_log.error(m_in.offset(), "the binary file ends inside a group");
        return Result::Error;
    }

    void decodeText(DxfPair& p)
    {
        using DxfValues::Kind;
        Kind k = DxfValues::KindOf(p.code);
        if (k != Kind::Text)
            return;
        // Most values are plain ASCII: nothing to decode. Control
        // characters are dropped, as a written value never holds them: a
        // name that differs from another by them only is that name.
        bool plain = true, controls = false;
        for (char c : p.value) {
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
                plain = false;
            else if (static_cast<unsigned char>(c) < 32)
                controls = true;
        }
        if (!plain)
            p.value = DxfText::Decode(p.value, m_codePage);
        if (controls || !plain)
            std::erase_if(p.value, [](char c) { return static_cast<unsigned char>(c) < 32; });
    }

    ByteReader m_in;
    DxfLog& m_log;
    bool m_binary = false, m_oneByteCodes = false;
    std::string m_codeLine;
    std::uint64_t m_line = 0;
    int m_codePage = 1252;
};

std::string Short(std::string_view s) { return PfTextCodec::MakeValidUtf8(PfTextCodec::CutToBytes(s, 60)); }

} // namespace

// ---- the reader ------------------------------------------------------------------

class DxfReader {
public:
    DxfReader(AcDbDatabase& db, DxfByteSource& src, DxfLog& log) : m_db(db), m_pairs(src, log), m_log(log) {}
    Acad::ErrorStatus run();

private:
    enum class Section { None, Header, Classes, Tables, Blocks, Entities, Objects, Other };
    bool readRecord();        // m_type and m_record from the next 0 group on
    void handleRecord();
    void header();
    void classRecord();
    void tableRecord();
    void blockRecord();
    void entityRecord(AcDbBlockTableRecord* into);
    void objectRecord();
    void closeSequence();
    void resolve();
    bool common(const DxfPair& p, AcDbHandle& handle, bool& bad, std::size_t& i);
    void splitXData(std::vector<DxfPair>& xdata);
    AcDbHandle recordHandle(bool& bad);
    void warn(const std::string& text) { m_log.warning(m_recordWhere, text); }

    AcDbDatabase& m_db;
    PairReader m_pairs;
    DxfLog& m_log;
    Section m_section = Section::None;
    std::string m_type;                 // the record's 0 value
    std::vector<DxfPair> m_record;      // its groups after the 0 group
    std::size_t m_xdataStart = 0;       // first 1001 group, or size
    std::uint64_t m_recordWhere = 0;
    DxfPair m_pending;
    bool m_havePending = false;
    bool m_eof = false, m_failed = false, m_utf8 = false;
    bool m_inBlock = false;
    AcDbSymbolTable* m_table = nullptr;  // the table of the TABLES record being read
    AcDbBlockTableRecord* m_block = nullptr;
    AcDbPolylineEntity* m_openPolyline = nullptr;
    AcDbBlockReference* m_openInsert = nullptr;
    bool m_skipSequence = false;         // the vertices of an entity that was skipped
    bool m_firstDictionary = true;
    std::unordered_map<std::uint64_t, AcDbObjectId> m_byFileHandle;
    struct PendingDict { AcDbObjectId dict; std::vector<std::pair<std::string, AcDbHandle>> entries; };
    std::vector<PendingDict> m_dicts;
    struct PendingRef { AcDbObjectId from; AcDbHandle to; };
    std::vector<PendingRef> m_layoutBlocks, m_blockLayouts;
    std::vector<std::pair<AcDbObjectId, std::vector<AcDbHandle>>> m_groupMembers;
    std::size_t m_recordBytes = 0;
};

bool DxfReader::readRecord()
{
    // m_pending holds the 0 group that opened this record.
    m_record.clear();
    m_recordBytes = 0;
    if (!m_havePending) {
        // Comments (group 999) may stand before a record as well as in it;
        // writers put one at the head of the file.
        DxfPair p;
        auto r = m_pairs.next(p);
        while (r == PairReader::Result::Ok && p.code == 999)
            r = m_pairs.next(p);
        if (r == PairReader::Result::End) {
            m_eof = true;
            return false;
        }
        if (r == PairReader::Result::Error) {
            m_failed = true;
            return false;
        }
        if (p.code != 0) {
            m_log.error(m_pairs.where(), "a record must begin with group 0, not " + std::to_string(p.code));
            m_failed = true;
            return false;
        }
        m_pending = std::move(p);
    }
    m_havePending = false;
    m_type = m_pending.value;
    m_recordWhere = m_pairs.where();
    if (m_type == "EOF")
        return true;
    for (;;) {
        DxfPair p;
        auto r = m_pairs.next(p);
        if (r == PairReader::Result::End && m_type == "ENDSEC") {
            // A last section without EOF after it: run() says so.
            m_havePending = false;
            break;
        }
        if (r == PairReader::Result::End) {
            m_log.error(m_pairs.where(), "the file ends inside the record " + Short(m_type));
            m_failed = true;
            return false;
        }
        if (r == PairReader::Result::Error) {
            m_failed = true;
            return false;
        }
        if (p.code == 0) {
            m_pending = std::move(p);
            m_havePending = true;
            break;
        }
        if (p.code == 999)
            continue;
        m_recordBytes += p.value.size() + 8;
        if (m_recordBytes > kMaxRecordBytes) {
            m_log.error(m_pairs.where(), "a record larger than 64 MB");
            m_failed = true;
            return false;
        }
        // The header's variables change how later texts decode.
        if (m_section == Section::None && !m_record.empty() && m_record.back().code == 9) {
            if (p.code == 3 && m_record.back().value == "$DWGCODEPAGE" && !m_utf8)
                m_pairs.setCodePage(DxfText::CodePageOfName(p.value));
            if (p.code == 1 && m_record.back().value == "$ACADVER" && p.value >= "AC1021") {
                m_utf8 = true;
                m_pairs.setCodePage(65001);
            }
        }
        m_record.push_back(std::move(p));
    }
    m_xdataStart = m_record.size();
    for (std::size_t i = 0; i < m_record.size(); ++i) {
        if (m_record[i].code == 1001) {
            m_xdataStart = i;
            break;
        }
    }
    return true;
}

Acad::ErrorStatus DxfReader::run()
{
    m_pairs.start();
    m_db.m_binary = m_pairs.isBinary();
    bool sawEof = false;
    while (!m_failed) {
        if (!readRecord())
            break;
        if (m_type == "EOF") {
            if (m_section != Section::None) {
                m_log.error(m_recordWhere, "EOF inside a section");
                m_failed = true;
            } else
                sawEof = true;
            break;
        }
        if (m_section == Section::None) {
            if (m_type != "SECTION") {
                m_log.error(m_recordWhere, "a record outside any section: " + Short(m_type));
                m_failed = true;
                break;
            }
            std::string name;
            for (const auto& p : m_record) {
                if (p.code == 2) {
                    name = p.value;
                    break;
                }
            }
            m_section = name == "HEADER"     ? Section::Header
                        : name == "CLASSES"  ? Section::Classes
                        : name == "TABLES"   ? Section::Tables
                        : name == "BLOCKS"   ? Section::Blocks
                        : name == "ENTITIES" ? Section::Entities
                        : name == "OBJECTS"  ? Section::Objects
                                             : Section::Other;
            if (m_section == Section::Header)
                header();
            continue;
        }
        if (m_type == "ENDSEC") {
            closeSequence();
            if (m_inBlock) {
                warn("a block without ENDBLK");
                m_inBlock = false;
                m_block = nullptr;
            }
            m_section = Section::None;
            m_table = nullptr;
            continue;
        }
        if (m_type == "SECTION") {
            m_log.error(m_recordWhere, "a section inside a section");
            m_failed = true;
            break;
        }
        handleRecord();
    }
    if (!m_failed && !sawEof) {
        if (m_section != Section::None)
            m_log.error(m_pairs.where(), "the file ends inside a section");
        else
            m_log.error(m_pairs.where(), "the file has no EOF");
        m_failed = true;
    }
    if (m_failed)
        return Acad::eBadDxfSequence;
    resolve();
    m_db.buildDefaults();
    return Acad::eOk;
}

void DxfReader::header()
{
    // The header is one record: 9 names each followed by their groups. An
    // empty header record is read by readRecord of the SECTION already
    // (groups after 2 HEADER up to the next 0).
    std::string name;
    std::vector<DxfPair> values;
    auto flush = [&] {
        if (!name.empty())
            m_db.setHeader(name, std::move(values));
        values.clear();
    };
    bool first = true;
    for (auto& p : m_record) {
        if (first && p.code == 2) {
            first = false;
            continue;
        }
        first = false;
        if (p.code == 9) {
            flush();
            name = p.value;
            continue;
        }
        if (!name.empty() && values.size() < 64)
            values.push_back(p);
    }
    flush();
    std::string ver = m_db.headerString("$ACADVER");
    m_db.m_fileVersionName = ver;
    m_db.m_fileVersion = ver <= "AC1009" ? AcDb::kDHL_AC1009
                         : ver < "AC1018" ? AcDb::kDHL_AC1015
                         : ver < "AC1024" ? AcDb::kDHL_AC1018
                                          : AcDb::kDHL_AC1024;
}

void DxfReader::handleRecord()
{
    switch (m_section) {
    case Section::Classes:
        if (m_type == "CLASS")
            classRecord();
        break;
    case Section::Tables:
        tableRecord();
        break;
    case Section::Blocks:
        blockRecord();
        break;
    case Section::Entities:
        entityRecord(nullptr);
        break;
    case Section::Objects:
        objectRecord();
        break;
    default:
        break;
    }
}

void DxfReader::classRecord()
{
    if (m_db.m_classes.size() >= 10000)
        return;
    AcDbDxfClass c;
    for (const auto& p : m_record) {
        switch (p.code) {
        case 1: c.dxfName = p.value; break;
        case 2: c.cppName = p.value; break;
        case 3: c.appName = p.value; break;
        case 90: DxfValues::ParseInt32(p.value, c.proxyFlags); break;
        case 91: DxfValues::ParseInt32(p.value, c.instanceCount); break;
        case 280: c.wasProxy = p.value != "0"; break;
        case 281: c.isEntity = p.value != "0"; break;
        default: break;
        }
    }
    m_db.m_classes.push_back(std::move(c));
}

AcDbHandle DxfReader::recordHandle(bool& bad)
{
    bad = false;
    for (std::size_t i = 0; i < m_xdataStart; ++i) {
        const auto& p = m_record[i];
        if (p.code == 5 || p.code == 105) {
            AcDbHandle h;
            if (!AcDbHandle::parse(p.value, h)) {
                warn("a bad handle \"" + Short(p.value) + "\" in " + Short(m_type));
                bad = true;
            }
            return h;
        }
    }
    return AcDbHandle();
}

void DxfReader::splitXData(std::vector<DxfPair>& xdata)
{
    xdata.clear();
    if (m_xdataStart >= m_record.size())
        return;
    long depth = 0;
    bool balanced = true;
    for (std::size_t i = m_xdataStart; i < m_record.size(); ++i) {
        const auto& p = m_record[i];
        if (p.code < 1000) {
            // Groups after extended data that are not extended data:
            // left out.
            continue;
        }
        if (p.code == 1002) {
            if (p.value == "{")
                ++depth;
            else if (p.value == "}" && --depth < 0)
                balanced = false;
        }
        if (xdata.size() < kMaxXDataPairs)
            xdata.push_back(p);
    }
    if (depth != 0 || !balanced || xdata.size() >= kMaxXDataPairs) {
        warn("extended data of " + Short(m_type) + " left out (unbalanced braces or too large)");
        xdata.clear();
    }
}

namespace {
// The groups every record has and the readers of kinds need not see:
// handles, owners, subclass markers and the 102 groups.
bool IsFrame(int code) { return code == 5 || code == 105 || code == 330 || code == 360 || code == 100 || code == 102; }
} // namespace

void DxfReader::tableRecord()
{
    if (m_type == "TABLE") {
        m_table = nullptr;
        std::string name;
        for (const auto& p : m_record) {
            if (p.code == 2) {
                name = p.value;
                break;
            }
        }
        for (AcDbSymbolTable* t : {m_db.m_layers, m_db.m_linetypes, m_db.m_styles, m_db.m_blocks, m_db.m_vports,
                                   m_db.m_views, m_db.m_ucs, m_db.m_appids, m_db.m_dimstyles}) {
            if (name == t->tableName())
                m_table = t;
        }
        return;
    }
    if (m_type == "ENDTAB") {
        m_table = nullptr;
        return;
    }
    if (!m_table || m_type != m_table->tableName())
        return;
    std::unique_ptr<AcDbSymbolTableRecord> r;
    const AcRxClass* c = m_table->recordClass();
    if (c == &AcDbLayerTableRecord::kClass)
        r = std::make_unique<AcDbLayerTableRecord>();
    else if (c == &AcDbLinetypeTableRecord::kClass)
        r = std::make_unique<AcDbLinetypeTableRecord>();
    else if (c == &AcDbTextStyleTableRecord::kClass)
        r = std::make_unique<AcDbTextStyleTableRecord>();
    else if (c == &AcDbBlockTableRecord::kClass)
        r = std::make_unique<AcDbBlockTableRecord>();
    else if (c == &AcDbViewportTableRecord::kClass)
        r = std::make_unique<AcDbViewportTableRecord>();
    else if (c == &AcDbViewTableRecord::kClass)
        r = std::make_unique<AcDbViewTableRecord>();
    else if (c == &AcDbUCSTableRecord::kClass)
        r = std::make_unique<AcDbUCSTableRecord>();
    else if (c == &AcDbRegAppTableRecord::kClass)
        r = std::make_unique<AcDbRegAppTableRecord>();
    else
        r = std::make_unique<AcDbDimStyleTableRecord>();
    bool bad = false;
    AcDbHandle h = recordHandle(bad);
    if (bad)
        return;
    AcDbHandle layoutHandle;
    for (std::size_t i = 0; i < m_xdataStart && !bad; ++i) {
        const auto& p = m_record[i];
        if (p.code == 102 && p.value.size() > 1 && p.value[0] == '{') {
            while (i + 1 < m_xdataStart && !(m_record[i + 1].code == 102))
                ++i;
            ++i;
            continue;
        }
        if (IsFrame(p.code))
            continue;
        if (p.code == 2) {
            r->m_name = p.value;
        } else if (p.code == 70) {
            int f = 0;
            if (!DxfValues::ParseInt16(p.value, f))
                bad = true;
            r->m_flags = f;
        } else if (p.code == 340 && c == &AcDbBlockTableRecord::kClass) {
            AcDbHandle::parse(p.value, layoutHandle);
        } else if (!r->readPair(p)) {
            bad = true;
        }
    }
    if (bad) {
        warn("a bad value in the " + std::string(m_table->tableName()) + " record \"" + Short(r->m_name) + "\" (left out)");
        return;
    }
    if (r->m_name.empty()) {
        warn("a " + std::string(m_table->tableName()) + " record without a name (left out)");
        return;
    }
    std::vector<DxfPair> xdata;
    splitXData(xdata);
    r->setXData(std::move(xdata));
    std::string name = r->m_name;
    AcDbObjectId id;
    if (m_table->has(name)) {
        warn("a second " + std::string(m_table->tableName()) + " record \"" + Short(name) + "\" (left out)");
        return;
    }
    // Taken in with the file's handle when it is free.
    std::string key = PfTextCodec::MakeUpper(name);
    id = m_db.addObject(std::move(r), m_table->objectId(), h);
    m_table->m_records.push_back(id);
    m_table->m_byName.emplace(key, id);
    if (!h.isNull() && !m_byFileHandle.emplace(h.value(), id).second)
        warn("a second object with the handle " + h.text());
    if (!layoutHandle.isNull())
        m_blockLayouts.push_back({id, layoutHandle});
}

void DxfReader::blockRecord()
{
    if (m_type == "BLOCK") {
        closeSequence();
        std::string name;
        int flags = 0;
        for (std::size_t i = 0; i < m_xdataStart; ++i) {
            if (m_record[i].code == 2 && name.empty())
                name = m_record[i].value;
            else if (m_record[i].code == 70)
                DxfValues::ParseInt16(m_record[i].value, flags);
        }
        m_inBlock = true;
        m_block = nullptr;
        if (name.empty()) {
            warn("a block without a name: its entities are left out");
            return;
        }
        // R12 names the layouts "$MODEL_SPACE" and "$PAPER_SPACE"; in later
        // releases these are names like any other.
        const bool r12 = m_db.m_fileVersionName.empty() || m_db.m_fileVersion == AcDb::kDHL_AC1009;
        if (r12 && PfTextCodec::CompareNoCase(name, "$MODEL_SPACE") == 0)
            name = ACDB_MODEL_SPACE;
        else if (r12 && PfTextCodec::CompareNoCase(name, "$PAPER_SPACE") == 0)
            name = ACDB_PAPER_SPACE;
        auto* block = m_db.m_blocks->getAt<AcDbBlockTableRecord>(name);
        if (!block) {
            auto r = std::make_unique<AcDbBlockTableRecord>();
            r->m_name = name;
            AcDbObjectId id;
            m_db.m_blocks->add(std::move(r), &id);
            block = m_db.getObject<AcDbBlockTableRecord>(id);
        } else if (!block->m_entities.empty() && !block->isLayout()) {
            warn("a second block \"" + Short(name) + "\": its entities are left out");
            return;
        }
        block->m_flags = flags;
        for (std::size_t i = 0; i < m_xdataStart; ++i) {
            if (!IsFrame(m_record[i].code) && !block->readPair(m_record[i])) {
                warn("a bad value in the block \"" + Short(name) + "\"");
                break;
            }
        }
        m_block = block;
        return;
    }
    if (m_type == "ENDBLK") {
        closeSequence();
        m_inBlock = false;
        m_block = nullptr;
        return;
    }
    if (!m_inBlock) {
        warn("an entity outside a block: " + Short(m_type));
        return;
    }
    if (m_block)
        entityRecord(m_block);
}

void DxfReader::closeSequence()
{
    m_openPolyline = nullptr;
    m_openInsert = nullptr;
    m_skipSequence = false;
}

void DxfReader::entityRecord(AcDbBlockTableRecord* into)
{
    // The parts of a POLYLINE or an INSERT with attributes.
    if (m_type == "VERTEX" || m_type == "ATTRIB" || m_type == "SEQEND") {
        if (m_type == "SEQEND") {
            closeSequence();
            return;
        }
        if (m_skipSequence)
            return;
        if (m_type == "VERTEX" && m_openPolyline) {
            AcDbPolylineVertex v;
            for (std::size_t i = 0; i < m_xdataStart; ++i) {
                if (IsFrame(m_record[i].code))
                    continue;
                if (!m_openPolyline->readVertexPair(v, m_record[i])) {
                    warn("a bad value in a VERTEX (left out)");
                    return;
                }
            }
            if (m_openPolyline->vertices().size() < (1u << 24))
                m_openPolyline->vertices().push_back(v);
            return;
        }
        if (m_type == "ATTRIB" && m_openInsert) {
            auto a = std::make_unique<AcDbAttribute>();
            for (std::size_t i = 0; i < m_xdataStart; ++i) {
                if (IsFrame(m_record[i].code))
                    continue;
                if (!a->readPair(m_record[i])) {
                    warn("a bad value in an ATTRIB (left out)");
                    return;
                }
            }
            if (m_openInsert->attributes().size() < (1u << 16))
                m_openInsert->appendAttribute(std::move(a));
            return;
        }
        warn("a " + m_type + " outside a polyline or insert");
        return;
    }
    closeSequence();

    std::unique_ptr<AcDbEntity> e;
    const std::string& t = m_type;
    int polylineFlags = 0;
    int columns = 1, rows = 1;
    if (t == "POLYLINE" || t == "INSERT" || t == "DIMENSION") {
        // The last group of a code counts, as in the readers of the kinds.
        for (std::size_t i = 0; i < m_xdataStart; ++i) {
            if (m_record[i].code == 70)
                DxfValues::ParseInt16(m_record[i].value, t == "INSERT" ? columns : polylineFlags);
            if (m_record[i].code == 71 && t == "INSERT")
                DxfValues::ParseInt16(m_record[i].value, rows);
        }
    }
    int insertCounts = std::max(columns, rows);
    if (t == "LINE" || t == "3DLINE")
        e = std::make_unique<AcDbLine>();
    else if (t == "RAY")
        e = std::make_unique<AcDbRay>();
    else if (t == "XLINE")
        e = std::make_unique<AcDbXline>();
    else if (t == "CIRCLE")
        e = std::make_unique<AcDbCircle>();
    else if (t == "ARC")
        e = std::make_unique<AcDbArc>();
    else if (t == "ELLIPSE")
        e = std::make_unique<AcDbEllipse>();
    else if (t == "POINT")
        e = std::make_unique<AcDbPoint>();
    else if (t == "SOLID")
        e = std::make_unique<AcDbSolid>();
    else if (t == "TRACE")
        e = std::make_unique<AcDbTrace>();
    else if (t == "3DFACE")
        e = std::make_unique<AcDbFace>();
    else if (t == "TEXT")
        e = std::make_unique<AcDbText>();
    else if (t == "ATTDEF")
        e = std::make_unique<AcDbAttributeDefinition>();
    else if (t == "MTEXT")
        e = std::make_unique<AcDbMText>();
    else if (t == "LWPOLYLINE")
        e = std::make_unique<AcDbPolyline>();
    else if (t == "POLYLINE") {
        if (polylineFlags & 64)
            e = std::make_unique<AcDbPolyFaceMesh>();
        else if (polylineFlags & 16)
            e = std::make_unique<AcDbPolygonMesh>();
        else if (polylineFlags & 8)
            e = std::make_unique<AcDb3dPolyline>();
        else
            e = std::make_unique<AcDb2dPolyline>();
    } else if (t == "INSERT") {
        if (insertCounts > 1)
            e = std::make_unique<AcDbMInsertBlock>();
        else
            e = std::make_unique<AcDbBlockReference>();
    } else if (t == "LEADER")
        e = std::make_unique<AcDbLeader>();
    else
        e = std::make_unique<AcDbUnknownEntity>(AcDbUnknownEntity::classOf(t, polylineFlags));

    bool opensSequence = t == "POLYLINE" || t == "INSERT";
    bool bad = false;
    AcDbHandle h = recordHandle(bad);
    if (bad) {
        m_skipSequence = opensSequence;
        return;
    }
    std::size_t badCode = 0;
    for (std::size_t i = 0; i < m_xdataStart && !bad; ++i) {
        const auto& p = m_record[i];
        if (p.code == 102 && !p.value.empty() && p.value[0] == '{') {
            while (i + 1 < m_xdataStart && m_record[i + 1].code != 102)
                ++i;
            ++i;
            continue;
        }
        if (IsFrame(p.code))
            continue;
        if (!e->readPair(p)) {
            bad = true;
            badCode = i;
        }
    }
    if (!bad && !e->isValidAfterRead()) {
        warn("an invalid " + Short(t) + " (left out)");
        m_skipSequence = opensSequence;
        return;
    }
    if (bad) {
        if (badCode < m_record.size())
            warn("a bad value \"" + Short(m_record[badCode].value) + "\" for group " +
                 std::to_string(m_record[badCode].code) + " of " + Short(t) + " (left out)");
        m_skipSequence = opensSequence;
        return;
    }
    std::vector<DxfPair> xdata;
    splitXData(xdata);
    e->setXData(std::move(xdata));
    AcDbBlockTableRecord* block = into;
    if (!block)
        block = e->isInPaperSpace() ? m_db.paperSpace() : m_db.modelSpace();
    if (!block) {
        // A file without a BLOCK_RECORD table (R12): the layouts are made
        // when their first entity comes.
        const char* name = e->isInPaperSpace() ? ACDB_PAPER_SPACE : ACDB_MODEL_SPACE;
        auto r = std::make_unique<AcDbBlockTableRecord>();
        r->m_name = name;
        m_db.m_blocks->add(std::move(r));
        block = m_db.m_blocks->getAt<AcDbBlockTableRecord>(name);
    }
    AcDbEntity* raw = e.get();
    AcDbObjectId id = m_db.addObject(std::move(e), block->objectId(), h);
    block->m_entities.push_back(id);
    if (!h.isNull() && !m_byFileHandle.emplace(h.value(), id).second)
        warn("a second object with the handle " + h.text());
    if (t == "POLYLINE")
        m_openPolyline = static_cast<AcDbPolylineEntity*>(raw);
    else if (t == "INSERT")
        m_openInsert = static_cast<AcDbBlockReference*>(raw);
}

void DxfReader::objectRecord()
{
    bool bad = false;
    AcDbHandle h = recordHandle(bad);
    if (bad)
        return;
    if (m_type == "DICTIONARY") {
        AcDbObjectId id;
        if (m_firstDictionary) {
            id = m_db.m_rootDict->objectId();
            m_firstDictionary = false;
        } else {
            id = m_db.addObject(std::make_unique<AcDbDictionary>(), AcDbObjectId(), h);
        }
        PendingDict d{id, {}};
        std::string name;
        for (std::size_t i = 0; i < m_xdataStart; ++i) {
            const auto& p = m_record[i];
            if (p.code == 3) {
                name = p.value;
            } else if ((p.code == 350 || p.code == 360) && !name.empty()) {
                AcDbHandle to;
                if (AcDbHandle::parse(p.value, to) && d.entries.size() < (1u << 20))
                    d.entries.emplace_back(name, to);
                name.clear();
            }
        }
        m_dicts.push_back(std::move(d));
        if (!h.isNull() && !m_byFileHandle.emplace(h.value(), id).second)
            warn("a second object with the handle " + h.text());
        return;
    }
    if (m_type == "GROUP") {
        auto g = std::make_unique<AcDbGroup>();
        std::vector<AcDbHandle> members;
        for (std::size_t i = 0; i < m_xdataStart; ++i) {
            const auto& p = m_record[i];
            int v = 0;
            if (p.code == 300)
                g->setDescription(p.value);
            else if (p.code == 70 && DxfValues::ParseInt16(p.value, v))
                g->setAnonymous(v != 0);
            else if (p.code == 71 && DxfValues::ParseInt16(p.value, v))
                g->setSelectable(v != 0);
            else if (p.code == 340) {
                AcDbHandle m;
                if (AcDbHandle::parse(p.value, m) && members.size() < (1u << 22))
                    members.push_back(m);
            }
        }
        AcDbObjectId id = m_db.addObject(std::move(g), AcDbObjectId(), h);
        m_groupMembers.emplace_back(id, std::move(members));
        if (!h.isNull() && !m_byFileHandle.emplace(h.value(), id).second)
            warn("a second object with the handle " + h.text());
        return;
    }
    if (m_type == "LAYOUT") {
        auto l = std::make_unique<AcDbLayout>();
        bool inLayout = false;
        AcDbHandle block;
        for (std::size_t i = 0; i < m_xdataStart; ++i) {
            const auto& p = m_record[i];
            if (p.code == 100) {
                inLayout = p.value == "AcDbLayout";
                continue;
            }
            if (!inLayout)
                continue;
            int v = 0;
            if (p.code == 1)
                l->setLayoutName(p.value);
            else if (p.code == 71 && DxfValues::ParseInt16(p.value, v))
                l->setTabOrder(v);
            else if (p.code == 330)
                AcDbHandle::parse(p.value, block);
        }
        AcDbObjectId id = m_db.addObject(std::move(l), AcDbObjectId(), h);
        m_layoutBlocks.push_back({id, block});
        if (!h.isNull() && !m_byFileHandle.emplace(h.value(), id).second)
            warn("a second object with the handle " + h.text());
        return;
    }
    // Other objects are not kept.
}

void DxfReader::resolve()
{
    auto find = [&](AcDbHandle h) -> AcDbObject* {
        auto it = m_byFileHandle.find(h.value());
        return it == m_byFileHandle.end() ? nullptr : m_db.getObject(it->second);
    };
    // Dictionaries: an entry naming a dictionary, group or layout; each
    // object is owned by the first dictionary that names it, and the root
    // is owned by none (so that a cycle of owners cannot form).
    for (auto& d : m_dicts) {
        auto* dict = m_db.getObject<AcDbDictionary>(d.dict);
        for (auto& [name, to] : d.entries) {
            AcDbObject* o = find(to);
            if (!o) {
                m_log.warning(0, "the dictionary entry \"" + Short(name) + "\" names no object");
                continue;
            }
            if (!(dynamic_cast<AcDbDictionary*>(o) || dynamic_cast<AcDbGroup*>(o) || dynamic_cast<AcDbLayout*>(o)))
                continue;
            if (o == m_db.m_rootDict || !o->ownerId().isNull() || o == dict) {
                m_log.warning(0, "the dictionary entry \"" + Short(name) + "\" names an object owned elsewhere");
                continue;
            }
            if (dict->setAt(name, o->objectId()) == Acad::eOk)
                o->m_owner = dict->objectId();
        }
    }
    for (auto& [gid, members] : m_groupMembers) {
        auto* g = m_db.getObject<AcDbGroup>(gid);
        for (AcDbHandle m : members) {
            auto* e = dynamic_cast<AcDbEntity*>(find(m));
            if (e)
                g->append(e->objectId());
            else
                m_log.warning(0, "a group member names no entity: " + m.text());
        }
    }
    for (auto& ref : m_layoutBlocks) {
        auto* l = m_db.getObject<AcDbLayout>(ref.from);
        auto* b = dynamic_cast<AcDbBlockTableRecord*>(find(ref.to));
        if (b && b->getLayoutId().isNull()) {
            l->setBlockTableRecordId(b->objectId());
            b->setLayoutId(l->objectId());
        }
    }
    for (auto& ref : m_blockLayouts) {
        auto* b = m_db.getObject<AcDbBlockTableRecord>(ref.from);
        auto* l = dynamic_cast<AcDbLayout*>(find(ref.to));
        if (b && l && b->getLayoutId().isNull() && l->getBlockTableRecordId().isNull()) {
            l->setBlockTableRecordId(b->objectId());
            b->setLayoutId(l->objectId());
        }
    }
    // Layouts that draw no block are dropped from their dictionary.
    if (AcDbDictionary* layouts = m_db.getLayoutDictionary()) {
        std::vector<std::string> drop;
        for (const auto& [name, id] : layouts->entries()) {
            auto* l = m_db.getObject<AcDbLayout>(id);
            if (!l || l->getBlockTableRecordId().isNull())
                drop.push_back(name);
        }
        for (const auto& name : drop) {
            AcDbObjectId id;
            if (layouts->getAt(name, id) == Acad::eOk) {
                if (AcDbObject* o = m_db.getObject(id))
                    o->erase();
            }
            layouts->remove(name);
        }
    }
}

// ---- entry points -------------------------------------------------------------------

namespace {
class FileSource : public DxfByteSource {
public:
    explicit FileSource(std::FILE* f) : m_file(f) {}
    long read(char* buffer, std::size_t size) override
    {
        std::size_t n = std::fread(buffer, 1, size, m_file);
        if (n == 0 && std::ferror(m_file))
            return -1;
        return static_cast<long>(n);
    }

private:
    std::FILE* m_file;
};

class MemorySource : public DxfByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    long read(char* buffer, std::size_t size) override
    {
        std::size_t n = std::min(size, m_bytes.size() - m_pos);
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<long>(n);
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};
} // namespace

Acad::ErrorStatus AcDbDatabase::dxfIn(const std::string& path, const std::string& logPath)
{
    DxfLog log(logPath);
    return dxfIn(path, log);
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const std::string& path, DxfLog& log)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        int err = errno;
        log.error(0, "cannot open " + path + ": " + std::strerror(err));
        return err == ENOENT ? Acad::eFileNotFound : Acad::eFileAccessErr;
    }
    FileSource src(f);
    Acad::ErrorStatus es = dxfIn(src, log);
    std::fclose(f);
    return es;
}

Acad::ErrorStatus AcDbDatabase::dxfIn(DxfByteSource& source, DxfLog& log)
{
    DxfReader reader(*this, source, log);
    return reader.run();
}

Acad::ErrorStatus AcDbDatabase::dxfInFromBytes(std::string_view bytes, DxfLog& log)
{
    MemorySource src(bytes);
    return dxfIn(src, log);
}
