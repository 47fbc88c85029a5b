#pragma once
// The native drawing file's outer layout: what the drawing's writer and
// reader (KtDwg::Save_CAD3D, KtDwg::Load_CAD3D) and the file choosers share.
//
// The file: 0x0A, a reserved i32, 0x0B, the version text ("%u"), from 402 on
// the product version, build and build date texts; header items (u32 kind,
// u32 length, the bytes; kind 0 ends them); then one record per non-empty
// table (u32 body length, the table's class text, the body), ended by a
// zero length.
#include <cstdint>
#include <string>

class PfFile;

inline constexpr uint8_t kDwgFileFirstMagic = 0x0A;
inline constexpr uint8_t kDwgFileSecondMagic = 0x0B;
inline constexpr uint32_t kDwgItemEnd = 0;
inline constexpr uint32_t kDwgItemExtent = 1;
inline constexpr uint32_t kDwgItemPreview = 2;
inline constexpr uint32_t kDwgExtentBytes = 56;
inline constexpr int kDwgPreviewWidth = 256;
inline constexpr int kDwgPreviewHeight = 188;

// The recognition answers of a file filter.
inline constexpr uint32_t kDwgRecognised = 0x10000;
inline constexpr uint32_t kDwgNotRecognised = 0x20000;

// What the header of a stream says.
enum class KtDwgHeaderState {
    Readable,   // a version this reader reads
    Older,      // not this format (the older-format reader's)
    Newer,      // 416 and above: refused with a message
    BadVersion, // the two magic bytes, but a version text that does not parse
    NotNative,  // no magic bytes, or the header breaks off
};

// The first byte and the sixth of file, read directly: kDwgRecognised
// when they are the two magic bytes, else kDwgNotRecognised. The file's
// position is restored.
uint32_t KtDwgRecogniseFile(PfFile& file);

// A version text as the header holds it: unsigned decimal digits that fit
// in 31 bits; false for anything else ("-415", "41a", "4150000000000").
bool KtDwgParseVersion(const std::string& text, uint32_t& version);

// Where a version stands.
KtDwgHeaderState KtDwgVersionState(uint32_t version);
