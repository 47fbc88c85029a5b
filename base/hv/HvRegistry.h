#pragma once
// The abstract source of well-known folders by path kind.
#include <string>

// Path kinds are plain numbers whose meaning belongs to the HvRegistry
// implementation (the drawing core's kind 0 is the catalogue database folder,
// 3 the program folder). The base library names no kind itself. Hv::ePath is
// this type.
namespace HvPathKind {
enum ePath : int {};
}

class HvRegistry {
public:
    HvRegistry() = default;
    HvRegistry(const HvRegistry&) = default;
    // There is nothing to copy: implementations keep their own state.
    HvRegistry& operator=(const HvRegistry&) { return *this; }
    virtual ~HvRegistry() = default;

    // Kept first for implementations that answer it; the base library never
    // calls it (the drawing core's answers 0).
    virtual int Reserved() = 0;

    // The folder of kind, in the stored backslash form and without a trailing
    // backslash (callers add one).
    virtual std::string FolderOf(HvPathKind::ePath kind) = 0;
};
