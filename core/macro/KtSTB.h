#pragma once
// A symbol of the macro language and the lists that hold them: the host's
// list (keywords, %-constants, math functions, registered procedures) and the
// list of each run (names, literals and constants the lexer makes).
//
// Every value is held at its own width: a number as a double, a string, a
// point's storage or a function's code as a pointer, a registered
// procedure's entry as a function pointer with its library index.
#include <cstdint>

#include "core/util/CAD_Mem.h"
#include "core/util/KtStatus.h"

class KtMacro;
struct KtInst;
struct KtSTB;

// A registered procedure: the running macro and its argument count.
using KtMacroProc = KtStatus (*)(KtMacro* macro, int nargs);
// A math function of the language: one number in, one number out.
using KtMacroMathFunc = KtStatus (*)(double x, double* out);

// Flags of a symbol.
inline constexpr uint32_t kSymHost = 0x1;     // lives in the host's pool and list
inline constexpr uint32_t kSymRun = 0x2;      // made by a run's lexer
inline constexpr uint32_t kSymSaved = 0x4;    // a variable saved into the host list

// Kinds that are no token.
inline constexpr uint32_t kSymKindConstant = 1;
inline constexpr uint32_t kSymKindTime = 5;
inline constexpr uint32_t kSymKindDate = 6;
inline constexpr uint32_t kSymKindMemory = 7;

inline constexpr uint32_t kSymNoHelp = 0x80000000u;
inline constexpr unsigned kSymNameMax = 31;

// Data classes the machine makes and reads (bits 8-15 the value kind, bits
// 16-23 the unit kind, bit 31 a variable reference).
inline constexpr uint32_t kDtcNumber = 0x10103;
inline constexpr uint32_t kDtcString = 0x204;
inline constexpr uint32_t kDtcX = 0x20103;
inline constexpr uint32_t kDtcY = 0x1020103;
inline constexpr uint32_t kDtcZ = 0x2020103;
inline constexpr uint32_t kDtcLength = 0x4020103;
inline constexpr uint32_t kDtcArea = 0x40103;
inline constexpr uint32_t kDtcAngle = 0x30103;
inline constexpr uint32_t kDtcAny = 0xFF00;
inline constexpr uint32_t kDtcReference = 0x80000000u;

enum KtValueKind : uint32_t {
    KtValue_Number = 1,
    KtValue_String = 2,
    KtValue_Point = 5,
    KtValue_List = 6,
};
constexpr uint32_t KtDtcValueKind(uint32_t dtc) { return (dtc >> 8) & 0xFF; }
constexpr uint32_t KtDtcUnitKind(uint32_t dtc) { return (dtc >> 16) & 0xFF; }

struct KtSTB {
    union Value {
        double number;
        char* string;       // string symbols; null: no string
        double* point;      // point variables: x, y, z
        KtInst* code;       // functions and procedures of the macro
    } value{};
    KtMacroProc proc = nullptr;       // registered procedures
    int32_t library = 0;              // their library's index
    KtMacroMathFunc math = nullptr;   // math functions
    uint32_t flags = 0;
    uint32_t dataClass = 0;
    uint32_t kind = 0;
    uint32_t helpId = kSymNoHelp;
    KtSTB* next = nullptr;
    char name[kSymNameMax + 1] = {};
};

// One list of symbols with the pool its entries and strings live in. New
// entries go at the head; the list frees everything when it goes.
class KtSymbolList {
public:
    explicit KtSymbolList(uint32_t listFlags) : m_flags(listFlags) {}
    ~KtSymbolList();
    KtSymbolList(const KtSymbolList&) = delete;
    KtSymbolList& operator=(const KtSymbolList&) = delete;

    // A new entry at the head: the name cut to 31 characters (message 9007
    // on the status line when cut), a string value copied into the pool, a
    // point value given 24 zeroed bytes; procedure kinds get no storage.
    KtSTB* Install(const char* name, uint32_t kind, uint32_t dataClass, double number = 0.0,
                   const char* string = nullptr, uint32_t helpId = kSymNoHelp);
    // The first entry of that name, cut to 31 characters as Install cuts it;
    // caseSensitive as "MacroCaseSensitive".
    KtSTB* Find(const char* name, bool caseSensitive) const;
    // A number constant of the run with that value ("%%n").
    KtSTB* FindNumber(double value) const;

    // Strings of this list's owner.
    char* CopyString(const char* text);
    void FreeString(char* text);
    double* NewPoint();
    KtMemHeap* Pool() { return &m_pool; }

    KtSTB* Head() const { return m_head; }
    // Unlinks an entry without freeing it (it stays valid until the list goes).
    void Unlink(KtSTB* symbol);
    // Links an entry made elsewhere at the head.
    void Link(KtSTB* symbol);

private:
    uint32_t m_flags;
    KtSTB* m_head = nullptr;
    KtMemHeap m_pool = nullptr;
};
