// The older symbol library layouts under any bytes: the first byte chooses
// the form, the rest is its content. 0: a flat library of the first format
// (the tagged records); 1 and 2: the "Directory" stream of a version-512 or
// 513 library in a compound file made here. Whatever the bytes, the
// directory read has one whole, terminated entry per old entry (or per
// symbol found), the flags masked, and the upgrade either completes or
// leaves the file byte for byte as it was.
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbVer1.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

void Child(GsfOutfile* parent, const char* name, const std::string& data)
{
    GsfOutput* out = gsf_outfile_new_child(parent, name, FALSE);
    if (!data.empty())
        gsf_output_write(out, data.size(), reinterpret_cast<const guint8*>(data.data()));
    gsf_output_close(out);
    g_object_unref(out);
}

// A compound file of the old layout: its version, the directory given and
// one storage "Oak" with its previews.
std::string OldLibrary(uint16_t version, const std::string& directory)
{
    gsf_init();
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    std::string record(62, '\0');
    record[0] = static_cast<char>(version & 0xFF);
    record[1] = static_cast<char>(version >> 8);
    Child(root, "Version", record);
    Child(root, "Directory", directory);
    GsfOutfile* oak = GSF_OUTFILE(gsf_outfile_new_child(root, "Oak", TRUE));
    GsfOutfile* bitmaps = GSF_OUTFILE(gsf_outfile_new_child(oak, "Bitmaps", TRUE));
    Child(bitmaps, "Small", "small");
    Child(bitmaps, "Medium", "medium");
    gsf_output_close(GSF_OUTPUT(bitmaps));
    g_object_unref(bitmaps);
    gsf_output_close(GSF_OUTPUT(oak));
    g_object_unref(oak);
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    const auto* memory = GSF_OUTPUT_MEMORY(sink);
    std::string bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(const_cast<GsfOutputMemory*>(memory))),
                      static_cast<size_t>(gsf_output_size(sink)));
    g_object_unref(sink);
    return bytes;
}

std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k)
        s[k] = static_cast<char>(v >> (8 * k));
    return s;
}

std::string Record(char tag, const std::string& body) { return std::string(1, tag) + Le32(uint32_t(body.size() + 5)) + body; }
std::string Counted(const std::string& t) { return std::string(1, static_cast<char>(t.size())) + t; }

std::string Old513(const std::string& name, const std::string& storage, uint32_t flags)
{
    std::string e(152, '\0');
    std::memcpy(&e[0], name.data(), std::min<size_t>(name.size(), 32));
    std::memcpy(&e[112], storage.data(), std::min<size_t>(storage.size(), 32));
    std::memcpy(&e[144], Le32(flags).data(), 4);
    return e;
}

std::string Old512(const std::string& name, uint32_t flags)
{
    std::string e(120, '\0');
    std::memcpy(&e[0], name.data(), std::min<size_t>(name.size(), 32));
    std::memcpy(&e[112], Le32(flags).data(), 4);
    return e;
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entry's texts end inside their fields; its flags are masked.
void CheckEntries(const KtSlbRO& library)
{
    for (int i = 0; i < library.GetCount(); ++i) {
        if (library.Name(i).size() > 4 * 63 || library.Storage(i).size() > 4 * 31 ||
            (library.Flags(i) & ~HvSlb::fValidFlags) != 0)
            std::abort();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string header = Record('\x0A', "abc");
    const std::string pine = Record('R', Counted("Pine") + Counted("A pine") + Counted("Tree") + "x");
    return {
        std::string(1, '\0') + header + pine + Record('R', Counted("Needle")) + header +
            Record('R', Counted(std::string(80, 'z')) + Counted("") + Counted("")),
        std::string(1, '\0') + header + std::string(1, 'R') + Le32(3) + "loop",
        std::string(1, '\0') + header + std::string(1, 'R') + Le32(0xFFFFFFFF),
        std::string(1, '\0') + std::string("\x0A", 1),
        std::string(1, '\1') + Old512("Oak", 0xFFFFFFFF) + Old512("Fir", 5),
        std::string(1, '\2') + Old513("Oak", "Oak", 0xFFFFFFFF) + Old513("Gone", "Gone", 1),
        std::string(1, '\2') + Old513("Oak", "Oak", 3) + std::string(40, 'x'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    if (size == 0)
        return 0;
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path path = FuzzFolder() / "layouts.slb";
    std::error_code ec;
    fs::remove(FuzzFolder() / "layouts.SL1", ec);
    fs::remove(FuzzFolder() / "layouts.SLx", ec);
    switch (data[0] % 3) {
    case 0: {
        Write(path, content);
        std::vector<uint8_t> entries;
        int count = -1;
        if (KtSlbVer1::Scan(path.string(), entries, count) == KtSlbVer1::eOk &&
            (count < 0 || count > KtSlbVer1::kMaxSymbols || entries.size() != size_t(count) * HvSlb::kEntrySize))
            std::abort();
        KtSlbRO::IsValid(path.string());
        KtSlbRO library(path.string());
        CheckEntries(library);
        library.Close();
        // The writer refuses to convert what it cannot read, and keeps the file.
        KtSlb writer;
        writer.Open(HvFile(path.string()), false);
        writer.Close();
        if (Bytes(path) != content || fs::exists(FuzzFolder() / "layouts.SLx"))
            std::abort();
        break;
    }
    default: {
        const uint16_t version = data[0] % 3 == 1 ? 512 : 513;
        const size_t entrySize = version == 512 ? 120 : 152;
        const std::string file = OldLibrary(version, content);
        Write(path, file);
        {
            KtSlbRO library(path.string());
            if (!library.IsOpen() || library.GetCount() != int(content.size() / entrySize))
                std::abort();
            CheckEntries(library);
        }
        KtSlb writer;
        const bool upgraded = writer.Open(HvFile(path.string()), false);
        if (upgraded) {
            if (writer.Version() != 514 || writer.GetCount() != int(content.size() / entrySize))
                std::abort();
            CheckEntries(writer);
        } else if (Bytes(path) != file) {
            std::abort(); // a failed upgrade changes nothing
        }
        writer.Close();
        break;
    }
    }
    return 0;
}
