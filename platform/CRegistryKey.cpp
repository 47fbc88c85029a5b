/*
 * Packs typed values into byte records and keeps them in the settings store under a root and a
 * selected key path. The wrapper itself holds only that selection and the last error; Open,
 * CreateKey and SetRootKey change the selection, and later calls turn it into a store root and
 * path at the moment of use. Fixed-size writers end in WriteBytes, and their readers reach
 * ReadBytes through ReadExact or ReadUInt. A key must be selected before values are read or
 * written, and changes to the store pass Writable first.
 */
#include "platform/CRegistryKey.h"

#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// A text is read into 255 bytes with its terminator, and written with at
// most 254 characters.
constexpr std::size_t kMaxStringCharacters = 254;
// Size of the face field with its terminator; it starts at byte 28, so the record ends at 28 + 32
// = 60, which is kLogFontBytes.
constexpr std::size_t kFaceNameBytes = 32;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so 254 two-byte letters count
// as 254 although they take 508 bytes.
std::size_t CharacterCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Shifting instead of copying memory makes the stored bytes independent of the host: 0x12345678 is
// stored as 78 56 34 12.
void PutLittle32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLittle32(const std::uint8_t* in)
{
    // Each byte is widened before the shift, so a top byte of 0x80 or more does not land in the
    // sign bit of an int.
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// Restores the sign of a number that was cast to unsigned for writing: F4 FF FF FF gives
// 0xFFFFFFF4, which is -12.
std::int32_t GetLittleInt(const std::uint8_t* in)
{
    return static_cast<std::int32_t>(GetLittle32(in));
}

} // namespace

std::array<std::uint8_t, kLogFontBytes> EncodeLogFont(const LOGFONT& font)
{
    // The zero fill matters: it pads a short face name and supplies its terminator, since only the
    // characters are copied below.
    std::array<std::uint8_t, kLogFontBytes> bytes{};
    const std::int32_t numbers[5] = {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight};
    for (int i = 0; i < 5; ++i)
        PutLittle32(bytes.data() + 4 * i, static_cast<std::uint32_t>(numbers[i]));
    // Bytes 20 to 27, one per flag; DecodeLogFont picks them out by position, so the order here
    // must match it.
    const std::uint8_t flags[8] = {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
        font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily};
    std::memcpy(bytes.data() + 20, flags, sizeof flags);
    // The face keeps its terminating zero inside the 32 bytes.
    const std::string face = PfTextCodec::Utf8ToWindows1252(font.lfFaceName);
    // A face longer than 31 bytes is cut there, which leaves byte 59 as the terminating zero.
    std::memcpy(bytes.data() + 28, face.data(), std::min(face.size(), kFaceNameBytes - 1));
    return bytes;
}

LOGFONT DecodeLogFont(const std::array<std::uint8_t, kLogFontBytes>& bytes)
{
    LOGFONT font;
    font.lfHeight = GetLittleInt(bytes.data());
    font.lfWidth = GetLittleInt(bytes.data() + 4);
    font.lfEscapement = GetLittleInt(bytes.data() + 8);
    font.lfOrientation = GetLittleInt(bytes.data() + 12);
    font.lfWeight = GetLittleInt(bytes.data() + 16);
    font.lfItalic = bytes[20];
    font.lfUnderline = bytes[21];
    font.lfStrikeOut = bytes[22];
    font.lfCharSet = bytes[23];
    font.lfOutPrecision = bytes[24];
    font.lfClipPrecision = bytes[25];
    font.lfQuality = bytes[26];
    font.lfPitchAndFamily = bytes[27];
    const auto* face = reinterpret_cast<const char*>(bytes.data() + 28);
    // The length is bounded by the field, so a record whose 32 face bytes hold no zero is still
    // read without running past its end.
    font.lfFaceName = PfTextCodec::Windows1252ToUtf8(std::string_view(face, strnlen(face, kFaceNameBytes)));
    return font;
}

CRegistryKey::CRegistryKey()
    : m_store(PfSettings::Instance())
{
}

// The store is held by reference and not owned, so it must outlive the wrapper.
CRegistryKey::CRegistryKey(PfSettings& store)
    : m_store(store)
{
}

CRegistryKey::~CRegistryKey()
{
    // Affects only the selection in this object; nothing in the store is closed or changed.
    Reset();
}

bool CRegistryKey::Reset()
{
    // Path and flag are cleared together, because m_selected is true only while m_key holds a
    // non-empty path. The last error is left as it was.
    m_key.clear();
    m_selected = false;
    m_root = HKEY_CURRENT_USER;
    m_lazyWrite = true;
    return true;
}

// The selected path is kept, so a change of root aims it elsewhere: with "View" selected,
// switching to HKEY_USERS makes later calls use "HKEY_USERS\View".
bool CRegistryKey::SetRootKey(HKEY root)
{
    if (root != HKEY_CLASSES_ROOT && root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE && root != HKEY_USERS)
        return false;
    m_root = root;
    return true;
}

std::string CRegistryKey::StoreKey(const std::string& key) const
{
    // Only two roots get a prefix. The current user and the machine both give the bare path and
    // are told apart by StoreRoot, so a read needs both results. An empty key stays empty, so a
    // prefix never stands alone as a path.
    switch (m_root) {
    case HKEY_CLASSES_ROOT: return key.empty() ? key : "HKEY_CLASSES_ROOT\\" + key;
    case HKEY_USERS: return key.empty() ? key : "HKEY_USERS\\" + key;
    default: return key;
    }
}

namespace {

// Three roots share the user's half of the store; the prefix from StoreKey keeps them from mixing.
PfSettingsRoot StoreRoot(HKEY root)
{
    return root == HKEY_LOCAL_MACHINE ? PfSettingsRoot::LocalMachine : PfSettingsRoot::CurrentUser;
}

} // namespace

// The store's create, set and delete calls take no root, only a path. Without this check a change
// meant for the machine root would go out under the same path as one for the current user.
bool CRegistryKey::Writable()
{
    if (m_root == HKEY_LOCAL_MACHINE) {
        m_lastError = kRegErrorAccessDenied;
        return false;
    }
    return true;
}

bool CRegistryKey::Open(const std::string& path, bool create)
{
    // Deselecting succeeds under any root and leaves the last error alone.
    if (path.empty()) {
        m_key.clear();
        m_selected = false;
        return true;
    }
    // The path names a sub-key of the root, whatever key was selected before.
    const std::string& key = path;
    // Without create the store is not asked at all, so success here does not mean that the key
    // exists.
    if (create) {
        if (!Writable())
            return false;
        // CurrentUser can be fixed here because Writable has already refused the one root that
        // maps to the machine's half. An existing key is not created again.
        if (!m_store.KeyExists(PfSettingsRoot::CurrentUser, StoreKey(key)) && !m_store.CreateKey(StoreKey(key))) {
            m_lastError = kRegErrorAccessDenied;
            return false;
        }
    }
    m_lastError = kRegErrorSuccess;
    // The selection changes only after the steps that can fail, which is what keeps the former key
    // on failure.
    m_key = key;
    m_selected = true;
    return true;
}

bool CRegistryKey::CreateKey(const std::string& path)
{
    // An empty path is a failure here, whereas Open takes it as a request to deselect.
    if (path.empty() || !Writable())
        return false;
    if (!m_store.KeyExists(PfSettingsRoot::CurrentUser, StoreKey(path)) && !m_store.CreateKey(StoreKey(path)))
        return false;
    m_key = path;
    m_selected = true;
    return true;
}

bool CRegistryKey::KeyExists(const std::string& path, HKEY root)
{
    // StoreRoot and StoreKey work from m_root, so the asked root is put there for the lookup and
    // then put back. The selected key and the last error do not change.
    const HKEY saved = m_root;
    // The early return needs no restoring, since SetRootKey leaves m_root alone when it refuses a
    // value.
    if (root != 0 && !SetRootKey(root))
        return false;
    const bool exists = !path.empty() && m_store.KeyExists(StoreRoot(m_root), StoreKey(path));
    m_root = saved;
    return exists;
}

// Gate for the value readers and the counters. It can write to the store, so a plain read of a
// missing key under a user root may leave a new key behind.
bool CRegistryKey::OpenForReading()
{
    if (!m_selected) {
        m_lastError = kRegErrorFileNotFound;
        return false;
    }
    const std::string key = StoreKey(m_key);
    if (m_store.KeyExists(StoreRoot(m_root), key)) {
        m_lastError = kRegErrorSuccess;
        return true;
    }
    // A key of the user's that is read is made at once, as an open with full
    // access makes it; the machine's is never made.
    if (m_root != HKEY_LOCAL_MACHINE && m_store.CreateKey(key)) {
        m_lastError = kRegErrorSuccess;
        return true;
    }
    // For the machine the key is simply absent; for the other roots this point is reached only
    // when the store refused to make it.
    m_lastError = m_root == HKEY_LOCAL_MACHINE ? kRegErrorFileNotFound : kRegErrorAccessDenied;
    return false;
}

bool CRegistryKey::ValueExists(const std::string& name)
{
    // The key is opened first, so this question can make a missing key, which GetValueType does
    // not do.
    return OpenForReading() && m_store.GetType(StoreRoot(m_root), StoreKey(m_key), name) != PfSettingType::None;
}

int CRegistryKey::GetValueType(const std::string& name)
{
    // A query only: the key is not made.
    if (!m_selected) {
        m_lastError = kRegErrorFileNotFound;
        return REG_NONE;
    }
    // Values written by WriteInt, WriteBool and the like are stored as binary and so report
    // REG_BINARY; REG_DWORD appears only for values the store holds as numbers.
    switch (m_store.GetType(StoreRoot(m_root), StoreKey(m_key), name)) {
    case PfSettingType::String: m_lastError = kRegErrorSuccess; return REG_SZ;
    case PfSettingType::Number: m_lastError = kRegErrorSuccess; return REG_DWORD;
    case PfSettingType::Binary: m_lastError = kRegErrorSuccess; return REG_BINARY;
    case PfSettingType::None: break;
    }
    m_lastError = kRegErrorFileNotFound;
    return REG_NONE;
}

int CRegistryKey::GetValueSize(const std::string& name)
{
    if (!m_selected)
        return -1;
    const PfSettingsRoot root = StoreRoot(m_root);
    const std::string key = StoreKey(m_key);
    switch (m_store.GetType(root, key, name)) {
    // Counts bytes, not characters, plus one for the terminator: "abc" gives 4 and an empty text
    // gives 1.
    case PfSettingType::String: return static_cast<int>(m_store.GetString(root, key, name).value_or("").size() + 1);
    case PfSettingType::Number: return 4;
    case PfSettingType::Binary: return static_cast<int>(m_store.GetBinary(root, key, name).value_or(std::vector<std::uint8_t>()).size());
    case PfSettingType::None: break;
    }
    return -1;
}

// -1 means that no key could be opened, while 0 is a real count of an existing key without
// sub-keys.
int CRegistryKey::GetSubKeyCount()
{
    if (!OpenForReading())
        return -1;
    return static_cast<int>(m_store.GetSubkeys(StoreRoot(m_root), StoreKey(m_key)).size());
}

int CRegistryKey::GetValueCount()
{
    if (!OpenForReading())
        return -1;
    return static_cast<int>(m_store.GetValueNames(StoreRoot(m_root), StoreKey(m_key)).size());
}

bool CRegistryKey::DeleteSubKey(const std::string& name)
{
    if (name.empty() || !Writable())
        return false;
    const std::string parent = StoreKey(m_key);
    // The parent already carries the root's prefix, so it is added only when no key is selected.
    // Under HKEY_USERS, deleting "B" addresses "HKEY_USERS\A\B" with "A" selected and
    // "HKEY_USERS\B" with none.
    const std::string key = parent.empty() ? StoreKey(name) : parent + "\\" + name;
    if (!m_store.KeyExists(PfSettingsRoot::CurrentUser, key))
        return false;
    return m_store.DeleteKey(key);
}

bool CRegistryKey::DeleteValue(const std::string& name)
{
    if (!m_selected || !Writable())
        return false;
    const std::string key = StoreKey(m_key);
    // A missing value is reported as false before the store is asked to delete it.
    if (m_store.GetType(PfSettingsRoot::CurrentUser, key, name) == PfSettingType::None)
        return false;
    return m_store.DeleteValue(key, name);
}

// Brings a value of any stored type to raw bytes. It is all or nothing: out and read are written
// only on success, so callers can keep their defaults.
bool CRegistryKey::ReadBytes(const std::string& name, std::uint8_t* out, std::size_t capacity, std::size_t* read)
{
    if (!OpenForReading())
        return false;
    const PfSettingsRoot root = StoreRoot(m_root);
    const std::string key = StoreKey(m_key);
    std::vector<std::uint8_t> bytes;
    switch (m_store.GetType(root, key, name)) {
    case PfSettingType::Number: {
        bytes.resize(4);
        PutLittle32(bytes.data(), m_store.GetNumber(root, key, name).value_or(0));
        break;
    }
    case PfSettingType::Binary:
        bytes = m_store.GetBinary(root, key, name).value_or(std::vector<std::uint8_t>());
        break;
    case PfSettingType::String: {
        const std::string text = m_store.GetString(root, key, name).value_or(std::string());
        bytes.assign(text.begin(), text.end());
        // The terminator counts as data, so the text "7" comes out as the two bytes 37 00, and
        // ReadUInt makes 55 of it.
        bytes.push_back(0);
        break;
    }
    case PfSettingType::None:
        m_lastError = kRegErrorFileNotFound;
        return false;
    }
    // A value that is too long is refused rather than cut, because its first bytes alone would
    // pass for a valid shorter record.
    if (bytes.size() > capacity) {
        m_lastError = kRegErrorMoreData;
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), out);
    *read = bytes.size();
    return true;
}

// N is taken from the caller's array, so the buffer's size is also the size demanded. ReadBytes
// refuses longer values and the comparison refuses shorter ones. Kinds of equal size are not told
// apart: an 8-byte point also reads as a size or a double.
template <std::size_t N> bool CRegistryKey::ReadExact(const std::string& name, std::uint8_t (&out)[N])
{
    // A value of another size is no record of this kind.
    std::size_t read = 0;
    return ReadBytes(name, out, N, &read) && read == N;
}

// Common end of the fixed-size writers. The store gets plain binary without a note of its kind, so
// the reader has to ask for the kind that was written.
bool CRegistryKey::WriteBytes(const std::string& name, const void* data, std::size_t size)
{
    if (!m_selected || !Writable())
        return false;
    return m_store.SetBinary(StoreKey(m_key), name, data, size);
}

std::string CRegistryKey::ReadString(const std::string& name, const std::string& defaultValue)
{
    const int type = GetValueType(name);
    // The type is checked first, so a missing text returns the default before OpenForReading could
    // make the key.
    if (type != REG_SZ || !OpenForReading())
        return defaultValue;
    const std::optional<std::string> text = m_store.GetString(StoreRoot(m_root), StoreKey(m_key), name);
    // The 255-byte buffer of one text: a longer one, or an empty one, gives the default.
    if (!text || CharacterCount(*text) > kMaxStringCharacters) {
        m_lastError = kRegErrorMoreData;
        return defaultValue;
    }
    return *text;
}

int CRegistryKey::ReadInt(const std::string& name, int defaultValue)
{
    // The default passes through unsigned and back unchanged: -5 becomes 0xFFFFFFFB and returns as
    // -5.
    return static_cast<int>(ReadUInt(name, static_cast<std::uint32_t>(defaultValue)));
}

int CRegistryKey::ReadDword(const std::string& name, int defaultValue)
{
    return ReadInt(name, defaultValue);
}

std::uint32_t CRegistryKey::ReadUInt(const std::string& name, std::uint32_t defaultValue)
{
    // Up to 4 bytes of a value of any type; the rest of the number stays zero.
    std::uint8_t bytes[4] = {};
    std::size_t read = 0;
    if (!ReadBytes(name, bytes, sizeof bytes, &read))
        return defaultValue;
    return GetLittle32(bytes);
}

PfColorRef CRegistryKey::ReadColor(const std::string& name, PfColorRef defaultValue)
{
    return ReadUInt(name, defaultValue);
}

double CRegistryKey::ReadDouble(const std::string& name, double defaultValue)
{
    std::uint8_t bytes[8];
    if (!ReadExact(name, bytes))
        return defaultValue;
    // The low half comes first, as WriteDouble stores it: 1.0 is 0x3FF0000000000000, so its last
    // two bytes are F0 3F.
    const std::uint64_t bits = static_cast<std::uint64_t>(GetLittle32(bytes)) | static_cast<std::uint64_t>(GetLittle32(bytes + 4)) << 32;
    return std::bit_cast<double>(bits);
}

RegTriple CRegistryKey::ReadTriple(const std::string& name, const RegTriple& defaultValue)
{
    std::uint8_t bytes[12];
    if (!ReadExact(name, bytes))
        return defaultValue;
    // Fields lie at offsets 0, 4 and 8, in the order WriteTriple puts them.
    return RegTriple{GetLittleInt(bytes), GetLittleInt(bytes + 4), GetLittleInt(bytes + 8)};
}

bool CRegistryKey::ReadPoint(const std::string& name, tagPOINT* point)
{
    std::uint8_t bytes[8];
    // The pointer is tested before the read, so a null one neither touches the store nor makes a
    // key.
    if (!point || !ReadExact(name, bytes))
        return false;
    point->x = GetLittleInt(bytes);
    point->y = GetLittleInt(bytes + 4);
    return true;
}

bool CRegistryKey::ReadSize(const std::string& name, tagSIZE* size)
{
    std::uint8_t bytes[8];
    if (!size || !ReadExact(name, bytes))
        return false;
    size->cx = GetLittleInt(bytes);
    size->cy = GetLittleInt(bytes + 4);
    return true;
}

bool CRegistryKey::ReadRect(const std::string& name, tagRECT* rect)
{
    std::uint8_t bytes[16];
    if (!rect || !ReadExact(name, bytes))
        return false;
    // The order left, top, right, bottom is part of the stored format and must stay the same as in
    // WriteRect.
    rect->left = GetLittleInt(bytes);
    rect->top = GetLittleInt(bytes + 4);
    rect->right = GetLittleInt(bytes + 8);
    rect->bottom = GetLittleInt(bytes + 12);
    return true;
}

bool CRegistryKey::ReadFont(const std::string& name, LOGFONT* font)
{
    std::uint8_t bytes[kLogFontBytes];
    if (!font || !ReadExact(name, bytes))
        return false;
    // ReadExact needs a plain array to take the size from and DecodeLogFont needs a std::array,
    // hence the copy.
    std::array<std::uint8_t, kLogFontBytes> record;
    std::copy(std::begin(bytes), std::end(bytes), record.begin());
    *font = DecodeLogFont(record);
    return true;
}

bool CRegistryKey::WriteString(const std::string& name, const std::string& value)
{
    // The same limit as in ReadString, so a text accepted here is not later refused for its
    // length. The last error is not set for a text that is too long.
    if (CharacterCount(value) > kMaxStringCharacters)
        return false;
    if (!m_selected || !Writable())
        return false;
    return m_store.SetString(StoreKey(m_key), name, value);
}

bool CRegistryKey::WriteBool(const std::string& name, bool value)
{
    // There is no flag reader; the flag is stored as the 4-byte number 1 or 0, which ReadInt and
    // ReadUInt give back.
    return WriteDword(name, static_cast<std::uint32_t>(value ? 1 : 0));
}

bool CRegistryKey::WriteInt(const std::string& name, int value)
{
    return WriteDword(name, static_cast<std::uint32_t>(value));
}

bool CRegistryKey::WriteDword(const std::string& name, int value)
{
    // The cast selects the unsigned overload; without it this method would call itself without
    // end.
    return WriteDword(name, static_cast<std::uint32_t>(value));
}

bool CRegistryKey::WriteDword(const std::string& name, std::uint32_t value)
{
    std::uint8_t bytes[4];
    PutLittle32(bytes, value);
    return WriteBytes(name, bytes, sizeof bytes);
}

bool CRegistryKey::WriteColor(const std::string& name, PfColorRef value)
{
    return WriteDword(name, static_cast<std::uint32_t>(value));
}

bool CRegistryKey::WriteDouble(const std::string& name, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::uint8_t bytes[8];
    // The narrowing cast keeps the low 32 bits, and the shift below brings down the high ones.
    PutLittle32(bytes, static_cast<std::uint32_t>(bits));
    PutLittle32(bytes + 4, static_cast<std::uint32_t>(bits >> 32));
    return WriteBytes(name, bytes, sizeof bytes);
}

bool CRegistryKey::WritePoint(const std::string& name, const tagPOINT* point)
{
    // A null record fails before anything is stored, so an earlier value under the name stays.
    if (!point)
        return false;
    std::uint8_t bytes[8];
    PutLittle32(bytes, static_cast<std::uint32_t>(point->x));
    PutLittle32(bytes + 4, static_cast<std::uint32_t>(point->y));
    return WriteBytes(name, bytes, sizeof bytes);
}

bool CRegistryKey::WriteSize(const std::string& name, const tagSIZE* size)
{
    if (!size)
        return false;
    std::uint8_t bytes[8];
    // Same 8-byte layout as a point, with cx in place of x and cy in place of y.
    PutLittle32(bytes, static_cast<std::uint32_t>(size->cx));
    PutLittle32(bytes + 4, static_cast<std::uint32_t>(size->cy));
    return WriteBytes(name, bytes, sizeof bytes);
}

bool CRegistryKey::WriteTriple(const std::string& name, const RegTriple& value)
{
    std::uint8_t bytes[12];
    // Negative fields keep their bits through the cast, and GetLittleInt restores the sign on
    // reading.
    PutLittle32(bytes, static_cast<std::uint32_t>(value.first));
    PutLittle32(bytes + 4, static_cast<std::uint32_t>(value.second));
    PutLittle32(bytes + 8, static_cast<std::uint32_t>(value.third));
    return WriteBytes(name, bytes, sizeof bytes);
}

bool CRegistryKey::WriteRect(const std::string& name, const tagRECT* rect)
{
    if (!rect)
        return false;
    std::uint8_t bytes[16];
    // Stores the four edges as they are; their order is not checked, so a rectangle with right
    // less than left is kept that way.
    PutLittle32(bytes, static_cast<std::uint32_t>(rect->left));
    PutLittle32(bytes + 4, static_cast<std::uint32_t>(rect->top));
    PutLittle32(bytes + 8, static_cast<std::uint32_t>(rect->right));
    PutLittle32(bytes + 12, static_cast<std::uint32_t>(rect->bottom));
    return WriteBytes(name, bytes, sizeof bytes);
}

bool CRegistryKey::WriteFont(const std::string& name, const LOGFONT& font)
{
    // The record is 60 bytes whatever the length of the face name, which is the size ReadFont
    // insists on.
    const auto bytes = EncodeLogFont(font);
    return WriteBytes(name, bytes.data(), bytes.size());
}
