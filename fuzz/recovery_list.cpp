// The list of recovery copies read from any bytes: the reader never fails,
// lists only entries with a file and a number in range, in number order and
// each once, keeps Count in range, and what it reads writes out as a text
// that reads back to the same list (so a damaged list settles at the first
// write instead of changing at every start).
#include "fuzz/support/FuzzSeeds.h"
#include "core/settings/KtRecoveryList.h"

#include <cstdlib>

namespace {

void Check(const KtRecoveryList& list)
{
    if (list.count < 0 || list.count > kRecoveryMaxEntries)
        std::abort();
    int last = 0;
    for (const KtRecoveryEntry& entry : list.entries) {
        if (entry.file.empty() || entry.number <= last || entry.number > kRecoveryMaxEntries)
            std::abort();
        last = entry.number;
    }
    if (list.NextNumber() <= last)
        std::abort();
}

bool Same(const KtRecoveryList& a, const KtRecoveryList& b)
{
    if (a.count != b.count || a.recovering != b.recovering || a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const KtRecoveryEntry& x = a.entries[i];
        const KtRecoveryEntry& y = b.entries[i];
        if (x.number != y.number || x.file != y.file || x.filter != y.filter || x.document != y.document
            || x.session != y.session)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "[Recovery]\r\nCount=2\r\nRecovering=0\r\nFILENAME1=/s/garden.1-ab.1.RCV\r\nFLT1=0\r\n"
        "DOCUMENT1=/home/u/garden.vdn\r\nSESSION1=1-ab\r\nFILENAME2=/s/Untitled1.1-ab.2.RCV\r\n",
        "[Recovery]\nCount=abc\nFILENAME1=/s/a\n",
        "[Recovery]\nCount=-1\nRecovering=1\nFILENAME3=../../etc/passwd\nFLT3=9999\n",
        "[Recovery]\nCount=2147483647\nFILENAME100000=/s/last\nFILENAME100001=/s/over\n",
        "[recovery]\nFILENAME01=/s/a\nFILENAME1 = x \n[Other]\nFILENAME2=/s/b\n[\nFILENAME4=/s/c\n",
        "FILENAME1=/outside\n[Recovery]\n=\nkey\nFLT1=-7\nSESSION1=../x\n",
        std::string("[Recovery]\nFILENAME1=/s/\0a\nFILENAME2=\xff\xfe\n", 36),
        "",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KtRecoveryList list = KtRecoveryParse(text);
    Check(list);
    const KtRecoveryList again = KtRecoveryParse(KtRecoveryFormat(list));
    Check(again);
    // Entries whose texts hold a line break are not written; the rest read
    // back as they were.
    const KtRecoveryList settled = KtRecoveryParse(KtRecoveryFormat(again));
    if (!Same(again, settled))
        std::abort();
    return 0;
}
