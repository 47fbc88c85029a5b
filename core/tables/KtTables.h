#pragma once
// The application-wide registry of table ids: describes every table kind by
// its id, creates the application-wide tables at their registration and
// binds every drawing's per-drawing tables to their slots.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/hv/Hv.h"
#include "core/util/CAD_Mem.h"

class KtTbl;
class KtTblDrawing;
class KtTblSort;

// Registry flags.
inline constexpr uint32_t kTblAppWide = 0x1;
inline constexpr uint32_t kTblPerDrawing = 0x2;
inline constexpr uint32_t kTblSortClass = 0x4;

inline constexpr int kTablesFirstAlloc = 131;

struct KtTableMeta {
    uint32_t flags = 0;
    int32_t slot = Hv::kidNotInTable;
    int32_t base = 0;
    int32_t defaultRow = 0;
    int32_t variable = 0;
    std::string name;
    std::string classText;
    std::string parse;
    KtTbl* table = nullptr; // application-wide tables only
};

class KtTables {
public:
    // Makes the table object of an id (the application's table factory);
    // none when it cannot.
    using Factory = std::function<KtTbl*(int id)>;

    // The new registry becomes the active one; factory null makes plain tables.
    explicit KtTables(Factory factory = nullptr);
    virtual ~KtTables();
    KtTables(const KtTables&) = delete;
    KtTables& operator=(const KtTables&) = delete;

    // The registry of the running application, or none.
    static KtTables* Active();

    virtual KtTbl* GetTablePtr(int id, KtTblDrawing* dwg);
    virtual KtTblSort* GetSortPtr(int id, KtTblDrawing* dwg);
    // 1 with the text copied (cut to size), 0 when it is empty.
    virtual int GetTableName(int id, char* buf, unsigned size);
    virtual int GetTableClass(int id, char* buf, unsigned size);
    virtual int GetTableParse(int id, char* buf, unsigned size);
    virtual int GetTableBase(int id);
    virtual uint32_t GetTableFlags(int id);
    virtual int GetAlloc();
    virtual int GetCount();
    virtual KtTableMeta* GetMetaPtr(int id);
    // The new id, or Hv::kidNotInTable when memory runs out or a per-drawing
    // table would need a slot beyond the drawing's table array.
    virtual int Register(const char* name, const char* classText, const char* parse, uint32_t flags,
        int base, int defaultRow, int variable);
    virtual int Create(int id, KtTbl* table, KtTblDrawing* dwg);
    virtual void* AllocateData(unsigned size);
    virtual void FreeData(void* block);

    // The number of per-drawing tables registered.
    int PerDrawingCount() const { return m_perDrawing; }
    // The user's custom drawing scales, counted at start-up.
    int CustomScales() const { return m_customScales; }
    void SetCustomScales(int count) { m_customScales = count; }
    // Creates and binds every per-drawing table of dwg through the factory;
    // the number created.
    int CreateDrawingTables(KtTblDrawing& dwg);

private:
    KtTbl* MakeTable(int id);

    std::vector<KtTableMeta> m_meta; // size is the capacity
    int m_count = 0;
    int m_perDrawing = 0;
    int m_customScales = 0;
    KtMemHeap m_pool = nullptr;
    Factory m_factory;
    KtTables* m_previous = nullptr;
};
