// A file loaded into an edit window under any bytes: the window always gets
// valid UTF-8; a UTF-8 file comes whole, less one final end-of-file mark;
// the load never writes to the file.
#include "fuzz/support/FuzzSeeds.h"
#include "core/settings/CAD_File.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Both ways a load can hand over its text end in the same field, so the checks need not know which
// one was used. A second call replaces the first text.
class EditUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest&) override { return PfMessageAnswer::Ok; }
    void SetWindowText(PfWindow*, const std::string& t) override { text = t; }
    void ReplaceSelection(PfWindow*, const std::string& t) override { text = t; }
    std::string text;
};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "MACRO\r\nEND\r\n\x1a",
        "",
        "\x1a",
        "caf\xe9 \x80\x9f",
        "caf\xc3\xa9 \xf0\x9f\x8c\xb3\n",
        std::string("a\0b\x1a\x1a", 5),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // mkstemp writes the real name over the six X's, so this must be a writable array.
    char path[] = "/tmp/edit-load-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    if (written) {
        EditUi ui;
        PfUi* previous = PfSetUi(&ui);
        if (CAD_FileLoadIntoEdit(nullptr, kFileKindMacro, path, false) != KT_STATUS_OK)
            std::abort();
        PfSetUi(previous);
        if (!PfTextCodec::IsValidUtf8(ui.text))
            std::abort();
        std::string expect = bytes;
        // One mark comes off and no more: a seed that ends in two marks is expected with one left.
        if (!expect.empty() && expect.back() == '\x1a')
            expect.pop_back();
        // Bytes that are not valid UTF-8 have to be converted, so for them the check above is the
        // only one on the text.
        if (PfTextCodec::IsValidUtf8(expect) && ui.text != expect)
            std::abort();
        FILE* f = std::fopen(path, "rb");
        std::string after;
        char piece[4096];
        size_t n;
        // A file that no longer opens leaves this text empty, which fails for a non-empty input.
        while (f && (n = std::fread(piece, 1, sizeof piece, f)) > 0)
            after.append(piece, n);
        if (f)
            std::fclose(f);
        if (after != bytes)
            std::abort();
    }
    ::unlink(path);
    return 0;
}
