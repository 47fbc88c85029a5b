#pragma once
// The statement set: a selection set defined by a statement such as
// lay*er = 'Beds' AND NOT col*or = 'Red'. The text is parsed into the
// statement stream (32-bit codes, each followed by its data); the first walk
// compiles the stream into postfix code and a table of test records, and
// every entity of the drawing is then run through the code. The stream
// prints back either in fixed keyword form or with the string library's
// texts.
//
// Entity lists hold the entities' unique ids: a reference to an entity that
// has left the drawing matches nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtSet.h"

class KtDwg;
class KtTbl;
class KtTbl_FIELD;
class KtTbl_PEN;

// What a statement takes from the macro language's stack. The macro layer
// installs these; until then (and with no macro) every pop fails, and so
// does the statement asking for it.
struct KtStatementMacroCalls {
    bool (*popString)(KtMacro* macro, std::string* out) = nullptr;
    bool (*popNumber)(KtMacro* macro, double* out) = nullptr;
};
// Installs the calls and returns the ones installed before.
KtStatementMacroCalls KtStatementSetMacroCalls(KtStatementMacroCalls calls);

class KtStatementSet : public KtSet {
public:
    // Statement-stream item kinds (the code's low byte) and source bits.
    static constexpr std::uint32_t kOpen = 3, kClose = 4, kAnd = 5, kOr = 6, kNot = 7, kBut = 10;
    static constexpr std::uint32_t kAll = 0x10, kEntities = 0x20, kBox = 0x30, kLayer = 0x40, kColor = 0x50,
                                   kType = 0x60, kField = 0x70, kPolygon = 0x80, kStyle = 0xA0, kWidth = 0xB0,
                                   kPattern = 0xC0, kFont = 0xD0;
    static constexpr std::uint32_t kFromPrompt = 0x1000, kFromCurrent = 0x2000, kFromStream = 0x4000;
    // Compile tokens and op-codes.
    static constexpr std::uint32_t kTokTest = 258, kTokAnd = 259, kTokOr = 260, kTokNot = 261, kTokEnd = 262;
    // References an entity list records; the rest are dropped.
    static constexpr int kMaxReferences = 128;
    // Truth values an evaluation may stack, and states of the parser's stack.
    static constexpr int kMaxValues = 127;
    static constexpr int kMaxStates = 200;
    // Status of a compile an error abandoned (its message shown already).
    static constexpr KtStatus kStatusAbandoned = 0x00009860;

    KtStatementSet(KtDwg* drawing, int walker, std::uint32_t status);

    bool ParseExpression(KtGrammar* grammar, KtMacro* macro) override;
    bool TestEntity(KtDbEntity* entity, bool disjunction) override;
    KtStatus Format(char* buffer, unsigned size, bool literal) override;

    // Recording an entity list into the statement stream.
    KtStatus EntityList_Open();
    KtStatus EntityList_Add(KtDbEntity* entity);
    KtStatus EntityList_Delete(KtDbEntity* entity);
    KtStatus EntityList_Close();

    // The statement stream's bytes.
    std::vector<std::uint8_t> Statement() const;
    // What the last compile made (empty before).
    const std::vector<std::uint8_t>& OpCodes() const { return m_opCodes; }
    const std::vector<std::uint8_t>& Tests() const { return m_tests; }
    // The status the last compile answered.
    KtStatus CompileStatus() const { return m_compileStatus; }

protected:
    bool Compile() override;
    bool ParseTest(KtGrammar& grammar, KtMacro* macro);
    bool ParseEntityList(KtGrammar& grammar, KtMacro* macro);
    bool ParseRegion(KtGrammar& grammar, KtMacro* macro, std::uint32_t mode);
    bool ParseTableValue(KtGrammar& grammar, KtMacro* macro, std::uint32_t kind);
    bool ParseField(KtGrammar& grammar, KtMacro* macro);
    // The next compile token (0 at the end), its test record written; -1
    // when the stream cannot be read on (the compile is abandoned).
    int _GetLexeme();
    bool _ReadTable(std::uint32_t code);
    bool YYParse();
    void _AddOpCode(std::uint32_t code);
    void _AddTest(const void* data, unsigned length);
    void _ParseError();
    void _RuleError(std::uint32_t code);
    bool _DoTest(KtDbEntity* entity, std::size_t& at);

private:
    KtTbl* Table(std::uint32_t kind) const;
    bool ReadWord(std::uint32_t& value);

    KtDwg* m_dwg;
    std::vector<std::uint8_t> m_stream; // the statement as compiled
    std::size_t m_lexPosition = 0;
    std::vector<int> m_valueStack;
    KtStatus m_compileStatus = KT_STATUS_OK;
    // What the evaluation asks for every entity, read once by the compile.
    KtTbl_PEN* m_pens = nullptr;
    KtTbl_FIELD* m_fields = nullptr;
    bool m_selectByLayer = false;
    std::int32_t m_maxFields = 0;
};

// Wildcard comparison of the database test: false when either is empty;
// leading blanks of both skipped, both lower-cased; ? matches any one
// character (also the end of the text); * ends the comparison with true; at
// the end of the pattern the text must have ended too.
bool CAD_StrWildMatch(const char* text, const char* pattern);
