#pragma once
// A list of numbered subkeys below one key of the program key (current
// user): custom scales, templates and reports. Each entry is a subkey named
// by its number in decimal ("0", "1", ...) holding at least the text value
// "Name".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The list or combo box FillList fills; the window layer implements it.
class KtRegListSink {
public:
    virtual ~KtRegListSink() = default;
    virtual void ResetContent() = 0;
    virtual void SetRedraw(bool on) = 0;
    virtual void AddString(const std::string& text, intptr_t data) = 0;
};

class KtRegKeyArray {
public:
    // The number given for "none" (no number free, not found, not a number).
    static constexpr int32_t kNone = INT32_MIN;
    // FillList flags: combo-box messages instead of list-box ones (the sink
    // knows its control), and keep what the control holds.
    static constexpr unsigned kFillCombo = 0x10;
    static constexpr unsigned kFillKeep = 0x80;

    // subkeyPath below the program key; numbers run from 0 to capacity - 1.
    KtRegKeyArray(std::string subkeyPath, int capacity);
    ~KtRegKeyArray();
    KtRegKeyArray(const KtRegKeyArray&) = default;
    KtRegKeyArray& operator=(const KtRegKeyArray&) = default;

    // The lowest free number, its subkey created with "Name" = name; kNone
    // when none is free or the key cannot be created.
    int32_t Add(const char* name);
    // Deletes the entry whose name equals name exactly, with its subkeys.
    bool Delete(const char* name);
    // The number of the first entry (in enumeration order) whose "Name"
    // matches under the CAD_StrCompare flags; kNone when none does.
    int32_t Find(const char* name, unsigned flags) const;
    // Its enumeration position; -1 when none matches.
    int FindIndex(const char* name, unsigned flags) const;
    // The "Name" of the entry at an enumeration position.
    bool GetIndexName(int position, char* buffer, size_t size) const;
    int GetCount() const { return m_count; }
    bool IsOpen() const { return m_open; }
    // Adds each entry's name with the data base + position; answers the
    // number added (0 when the key does not exist).
    int FillList(KtRegListSink& list, unsigned flags, intptr_t base) const;

private:
    std::string keyPath() const;
    std::vector<std::string> subkeys() const;
    // The "Name" of an entry, or the subkey name when it has none.
    std::string nameOf(const std::string& subkey) const;
    void scan();

    std::string m_path;
    bool m_open = false;
    int m_capacity = 0;
    int m_count = 0;
    std::vector<bool> m_used;
};
