#pragma once
// While a PfNoHardLinks lives, the test program's file calls act as on a file
// system without hard links and without the rename that refuses an existing
// name (FAT, many network shares): link() fails with EPERM and renameat2()
// with flags fails with EINVAL. Every other call, and every call while none
// lives, goes to the kernel unchanged. The program's own definitions of the
// two calls take the place of the C library's for every library it loads.
class PfNoHardLinks {
public:
    PfNoHardLinks();
    ~PfNoHardLinks();
    PfNoHardLinks(const PfNoHardLinks&) = delete;
    PfNoHardLinks& operator=(const PfNoHardLinks&) = delete;

    // The calls refused since this object was made.
    int Refused() const;
};
