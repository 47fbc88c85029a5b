#pragma once
// The directory of a compound file that has just been written: each
// storage's children form a red-black tree ordered as the format compares
// names (the shorter name first; names of one length by their upper-case
// UTF-16 units). libgsf links them as one chain of right siblings, which is
// as deep as the storage has children: readers that walk the tree by
// recursion (olefile, at about a thousand) fail on it.
//
//     if (!PfBalanceCompoundDirectory(fd))
//         fail();              // not a compound file this can read
//
// The tree is rebuilt balanced from the children in order: the middle child
// at the top, each half below it the same way. Its nodes are black, but for
// the deepest row of a tree that is not complete, which is red: every path
// from the top to a missing child then passes the same number of black
// nodes, and no red node has a red child.
//
// Only the directory's sibling, child and colour fields change. False, with
// the file possibly half changed, when the file's header, allocation table
// or directory does not hold together.

// Rebuilds the trees of the compound file open for reading and writing at fd.
bool PfBalanceCompoundDirectory(int fd);
