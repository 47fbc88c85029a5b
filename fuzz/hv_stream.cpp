// The stream's base reader under any bytes: each typed read either gives a
// value or throws the end-of-file error, strings always come back as valid
// UTF-8 that writes and reads back the same, and the position never passes
// the end.
#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfFile.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// A writer for strings alone. The geometry overrides abort because CheckString calls nothing but
// WriteString, so landing in one of them means a string write went astray.
class FuzzSave : public HvSave {
public:
    using HvSave::HvSave;
    void WritePoint2d(const AcGePoint2d&) override { std::abort(); }
    void WritePoint3d(const AcGePoint3d&) override { std::abort(); }
    void WriteVector2d(const AcGeVector2d&) override { std::abort(); }
    void WriteVector3d(const AcGeVector3d&) override { std::abort(); }
    void WriteScale2d(const AcGeScale2d&) override { std::abort(); }
    void WriteScale3d(const AcGeScale3d&) override { std::abort(); }
    void WriteSize2d(const KtGeSize2d&) override { std::abort(); }
    void WriteBox2d(const KtGeBox2d&) override { std::abort(); }
    void WriteBox3d(const KtGeBox3d&) override { std::abort(); }
    void WriteMatrix2d(const AcGeMatrix2d&) override { std::abort(); }
    void WriteMatrix3d(const AcGeMatrix3d&) override { std::abort(); }
    void WriteExtent(const KtGeExtent&) override { std::abort(); }
    void WriteAngle(const KtGeAngle&) override { std::abort(); }
    void WriteInstance(const KtGeInstance&) override { std::abort(); }
    void WriteVertex(const KtGeVertex&) override { std::abort(); }
};

// The reading counterpart of FuzzSave, with geometry reads that abort since no step of the fuzz
// loop asks for them. Naming ReadString under public lets the free functions here call its
// overloads whatever access the base class gives them.
class FuzzLoad : public HvLoad {
public:
    using HvLoad::HvLoad;
    using HvLoad::ReadString;
    void ReadPoint2d(AcGePoint2d&) override { std::abort(); }
    void ReadPoint3d(AcGePoint3d&) override { std::abort(); }
    void ReadVector2d(AcGeVector2d&) override { std::abort(); }
    void ReadVector3d(AcGeVector3d&) override { std::abort(); }
    void ReadScale2d(AcGeScale2d&) override { std::abort(); }
    void ReadScale3d(AcGeScale3d&) override { std::abort(); }
    void ReadSize2d(KtGeSize2d&) override { std::abort(); }
    void ReadBox2d(KtGeBox2d&) override { std::abort(); }
    void ReadBox3d(KtGeBox3d&) override { std::abort(); }
    void ReadMatrix2d(AcGeMatrix2d&) override { std::abort(); }
    void ReadMatrix3d(AcGeMatrix3d&) override { std::abort(); }
    void ReadExtent(KtGeExtent&) override { std::abort(); }
    void ReadAngle(KtGeAngle&) override { std::abort(); }
    void ReadInstance(KtGeInstance&) override { std::abort(); }
    void ReadVertex(KtGeVertex&) override { std::abort(); }
};

// Takes a string the reader has just produced and sends it through a fresh in-memory file. The
// input's own bytes need not match what is written here, as the same text can arrive in several
// encodings; only the text has to survive.
void CheckString(const std::string& text)
{
    if (!PfTextCodec::IsValidUtf8(text))
        std::abort();
    PfMemFile file;
    {
        // The inner scope ends the writer before the file is rewound and read.
        FuzzSave save(&file);
        save.WriteString(text);
    }
    // Writing leaves the position behind the last byte, so without the rewind the reader would
    // start at the end and find nothing.
    file.SeekToBegin();
    FuzzLoad load(&file);
    // Leftover bytes count as failure too: they would mean the reader and the writer disagree on
    // how long the string's record is, even with equal text.
    if (load.ReadString() != text || load.BytesLeft() != 0)
        std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The first byte picks the first read, the rest is the stream. Lengths are given explicitly so
    // that embedded zero bytes stay in, and literals are split before letters such as "abc"
    // because a hex escape would otherwise swallow them as further digits.
    return {
        std::string("\x01\x03" "abc", 5),                                  // a string
        std::string("\x01\xff\xfe\xff\x02" "a\0\x34\x6c", 9),              // the UTF-16 form
        std::string("\x01\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12), // a 64-bit length prefix
        std::string("\x02\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10),       // integers and a double
        std::string("\x03\x05" "abcdefgh", 10),                            // a buffer-form string
        std::string("\x01\xff\xfe\xff\x03" "a\0b", 8),                     // odd-length UTF-16
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no byte to choose the read, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    const std::uint8_t op = data[0];
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    FuzzLoad load(&file);
    const std::uint64_t length = size - 1;
    try {
        // At most 64 reads per input, which also ends the loop should a read consume nothing.
        for (int step = 0; step < 64 && load.BytesLeft() > 0; ++step) {
            // The kind of read moves on by one each step. With a first byte of 1 the order is
            // string, integer and double, buffer string, rectangle, then string again.
            switch ((op + step) % 4) {
            case 1: {
                std::string text = load.ReadString();
                CheckString(text);
                break;
            }
            case 2: {
                std::int32_t i = 0;
                double d = 0;
                // The values are not checked, as any bit pattern may come out; what counts is that
                // the reads stay inside the file or throw.
                load.ReadInt(i);
                load.ReadDouble(d);
                break;
            }
            case 3: {
                char buffer[4];
                // The buffer is kept tiny to force cutting: a five-character string leaves at most
                // three bytes and the terminating NUL.
                load.ReadString(buffer, sizeof buffer);
                // Cut at a character boundary: what is left is whole UTF-8.
                if (std::strlen(buffer) >= sizeof buffer || !PfTextCodec::IsValidUtf8(buffer))
                    std::abort();
                break;
            }
            default: {
                tagRECT r;
                load.ReadRect(r);
                break;
            }
            }
            if (load.GetPosition() > length)
                std::abort();
        }
    } catch (const PfArchiveError& e) {
        // Running out of bytes is the one accepted failure. Another cause aborts, and an exception
        // of an unrelated type is not caught here and ends the run as a crash.
        if (e.GetCause() != PfArchiveCause::EndOfFile)
            std::abort();
    }
    // Checked again because a read that throws skips the check inside the loop.
    if (load.GetPosition() > length)
        std::abort();
    return 0;
}
