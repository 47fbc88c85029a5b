#pragma once
// The sorted table: rows kept in name order with stable handles that survive
// insertions and deletions and are never reused. Entities store handles,
// never positions. Base of the layer and field tables.
//
// New rows are put in their places when the order is next needed: a run of
// additions (a drawing loading its layers) costs one sort and one merge,
// not a move of every row after each. A handle's data is found at once,
// placed or not.
#include <cstdint>
#include <string>
#include <vector>

#include "core/tables/KtTbl.h"

class KtTblSort : public KtTbl {
public:
    KtTblSort();
    ~KtTblSort() override;

    void DeleteRow(int position) override;
    unsigned GetRowData(int position, void* buf, unsigned size) override;
    int SetRowData(int position, const void* data, unsigned size) override;
    using KtTbl::GetRowName;
    int GetRowName(int position, char* buf, unsigned size) override;
    int GetRowKey(int position, char* buf, unsigned size) override;
    KtStatus SetRowName(int position, const char* name) override;
    KtStatus SetRowParse(int position, const char* keyword) override;
    int ParseRow(unsigned flags, KtGrammar* grammar, const char* text, int* row) override;

    using KtTbl::AddRow;
    // The new row's handle, or Hv::kidNotInTable when memory runs out.
    virtual int AddRow(const char* name, const void* data, unsigned size);
    virtual int GetHandle(int position);
    virtual unsigned GetHandleData(int handle, void* buf, unsigned size);
    virtual int SetHandleData(int handle, const void* data, unsigned size);
    virtual void* GetHandleDataPtr(int handle);
    virtual int FindHandle(int handle);
    virtual int GetHandleName(int handle, char* buf, unsigned size);
    // The stored name of a handle's row, or null (nothing reported) when
    // the handle has none.
    const std::string* HandleName(int handle) const;
    virtual int Search(unsigned flags, const char* name, int* handle);
    virtual void ResetContents();
    virtual void ZeroContents();

    int GetCount() override { return m_count; }
    int HandlesIssued() const { return m_issued; }

protected:
    // The field table's built-in fields; other tables find nothing.
    virtual int SearchBuiltIn(unsigned /*flags*/, const char* /*name*/, int* /*handle*/) { return 0; }
    // What deleting a row does to the drawing's entities (layers, fields).
    virtual void OnDeleteRow(int /*position*/) {}
    // Empties the table and copies other's entries, handles and counters,
    // each data block copied into this table's pool; false when memory runs
    // out (the table is then empty).
    bool CopyContents(KtTblSort& other);

private:
    struct Entry {
        std::string name; // at most 31 characters
        uint32_t size = 0;
        int32_t handle = Hv::kidNotInTable;
        void* data = nullptr;
    };
    size_t UpperBound(const std::string& name) const;
    void* AllocData(unsigned size);
    void FreeData(void* block);
    const Entry* EntryOf(int handle) const;
    // Puts the rows added since the last call in their places.
    void Settle();

    // Rows [0, m_settled) in name order, then the rows added since, in the
    // order they came.
    std::vector<Entry> m_entries;
    size_t m_settled = 0;
    // Each handle's index in m_entries, Hv::kidNotInTable once deleted.
    std::vector<int32_t> m_handleMap;
    int32_t m_issued = 0;
};
