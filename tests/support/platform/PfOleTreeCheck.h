#pragma once
// Checks a compound file's directory with an independent reader
// (python3-olefile, strict mode, Python's own recursion limit) and the
// format's rule for each storage's children: a red-black tree (black top,
// no red child of a red node, as many black nodes on every path to a
// missing child) whose in-order walk ascends by the format's comparison
// (shorter name first; names of one length by their upper-case letters).
// True when the reader opens the file and every tree keeps the rule; out
// then holds one line per storage, "<path> <children> <height>", else the
// reader's or the check's words.
#include <string>

#include "tests/support/platform/PfTestCommandOutput.h"

inline bool PfOleTreeCheck(const std::string& path, std::string& out)
{
    static const char* const kScript = R"PY(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
entries = ole.direntries
NOSTREAM = 0xFFFFFFFF
def key(e):
    return (len(e.name), e.name.upper())
def walk(sid, depth, found):
    # Iterative, so that a deep tree is measured rather than crashing here.
    stack, order, height, blacks = [(sid, 0, 0, False)], [], 0, set()
    while stack:
        s, d, b, done = stack.pop()
        if s == NOSTREAM:
            blacks.add(b)
            height = max(height, d)
            continue
        e = entries[s]
        if done:
            order.append(e)
            continue
        nb = b + (1 if e.color == 1 else 0)
        for child in (e.sid_left, e.sid_right):
            if child != NOSTREAM and e.color == 0:
                c = entries[child]
                if c.color == 0:
                    sys.exit("red %r has a red child %r" % (e.name, c.name))
        stack.append((e.sid_right, d + 1, nb, False))
        stack.append((s, d, b, True))
        stack.append((e.sid_left, d + 1, nb, False))
    return order, height, blacks
lines = []
for e in list(entries):
    if e is None or e.entry_type not in (olefile.STGTY_STORAGE, olefile.STGTY_ROOT):
        continue
    if e.sid_child == NOSTREAM:
        lines.append("%s 0 0" % e.name)
        continue
    top = entries[e.sid_child]
    if top.color != 1:
        sys.exit("the tree of %r has a red top" % e.name)
    order, height, blacks = walk(e.sid_child, 0, [])
    if len(blacks) != 1:
        sys.exit("the tree of %r has paths of %s black nodes" % (e.name, sorted(blacks)))
    keys = [key(c) for c in order]
    if any(keys[i] >= keys[i + 1] for i in range(len(keys) - 1)):
        sys.exit("the tree of %r is not in the format's order" % e.name)
    if len(order) != len(e.kids):
        sys.exit("the tree of %r holds %d of olefile's %d children" % (e.name, len(order), len(e.kids)))
    lines.append("%s %d %d" % (e.name, len(order), height))
ole.close()
sys.stdout.write("\n".join(lines) + "\n")
)PY";
    std::string quoted;
    for (char c : std::string(kScript))
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // The system's python: the Debian package of olefile is installed there.
    out = PfTestCommandOutput("/usr/bin/python3 -c '" + quoted + "' '" + path + "' 2>&1; echo \"status $?\"");
    const size_t status = out.rfind("status ");
    const bool ok = status != std::string::npos && out.compare(status, 8, "status 0") == 0;
    if (status != std::string::npos)
        out.erase(status);
    return ok;
}
