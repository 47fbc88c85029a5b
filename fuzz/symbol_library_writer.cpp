// The symbol library writer on a library another program wrote: the input
// is the library's directory (raw 200-byte entries, their storage names as
// they come), and the file holds one storage of that name per entry. The
// first byte chooses what the writer does: replace, delete or add a symbol.
// Whatever the entries, every storage but the one of the entry changed
// reads back byte for byte as it was (by libgsf, not by our reader), the
// library opens again, and a change that fails leaves the directory as it
// was.
#include "base/hv/HvSlb.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kEntry = HvSlb::kEntrySize;
constexpr size_t kMaxEntries = 12;

// An entry's storage field as a name (the system code page, up to its zero).
std::string StorageOf(const std::string& entry)
{
    const char* field = entry.data() + HvSlb::kStorageOffset;
    return PfTextCodec::Windows1252ToUtf8(std::string_view(field, strnlen(field, HvSlb::kStorageSize)));
}

void Child(GsfOutfile* parent, const char* name, const std::string& data)
{
    GsfOutput* out = gsf_outfile_new_child(parent, name, FALSE);
    if (!out)
        return;
    if (!data.empty())
        gsf_output_write(out, data.size(), reinterpret_cast<const guint8*>(data.data()));
    gsf_output_close(out);
    g_object_unref(out);
}

// The library as another program would write it; the storages made, by
// name, with what their "Halvern2D" holds.
bool WriteLibrary(const fs::path& path, const std::string& directory, std::map<std::string, std::string>& storages)
{
    gsf_init();
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
    if (!sink)
        return false;
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    std::string version(62, '\0');
    version[0] = 0x02;
    version[1] = 0x02;
    Child(root, "Version", version);
    Child(root, "Directory", directory);
    std::vector<std::string> made{"Version", "Directory"};
    for (size_t at = 0; at + kEntry <= directory.size(); at += kEntry) {
        const std::string name = StorageOf(directory.substr(at, kEntry));
        // Names a compound file cannot hold twice, or at all, are left out.
        bool taken = false;
        for (const std::string& m : made)
            taken = taken || PfTextCodec::CompareNoCase(m, name) == 0;
        if (taken || name.empty() || name.find('/') != std::string::npos ||
            PfTextCodec::Utf8ToUtf16(name).size() > 31)
            continue;
        made.push_back(name);
        GsfOutfile* storage = GSF_OUTFILE(gsf_outfile_new_child(root, name.c_str(), TRUE));
        if (!storage)
            continue;
        const std::string definition = "definition of " + name;
        Child(storage, "Halvern2D", definition);
        GsfOutfile* bitmaps = GSF_OUTFILE(gsf_outfile_new_child(storage, "Bitmaps", TRUE));
        gsf_output_close(GSF_OUTPUT(bitmaps));
        g_object_unref(bitmaps);
        gsf_output_close(GSF_OUTPUT(storage));
        g_object_unref(storage);
        storages[name] = definition;
    }
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    g_object_unref(sink);
    return true;
}

// What libgsf reads of the file: each root storage's "Halvern2D", and the
// "Directory" stream.
bool ReadBack(const fs::path& path, std::map<std::string, std::string>& definitions, std::string& directory)
{
    GsfInput* input = gsf_input_stdio_new(path.c_str(), nullptr);
    GsfInfile* root = input ? gsf_infile_msole_new(input, nullptr) : nullptr;
    if (input)
        g_object_unref(input);
    if (!root)
        return false;
    for (int i = 0; i < gsf_infile_num_children(root); ++i) {
        GsfInput* child = gsf_infile_child_by_index(root, i);
        const char* name = gsf_infile_name_by_index(root, i);
        if (!child || !name) {
            if (child)
                g_object_unref(child);
            continue;
        }
        // Streams are infiles too, without children.
        const bool isStorage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        std::string bytes;
        GsfInput* stream = isStorage ? gsf_infile_child_by_name(GSF_INFILE(child), "Halvern2D") : child;
        if (stream) {
            bytes.resize(static_cast<size_t>(gsf_input_size(stream)));
            if (!bytes.empty() && !gsf_input_read(stream, bytes.size(), reinterpret_cast<guint8*>(bytes.data())))
                bytes = "(unreadable)";
            if (stream != child)
                g_object_unref(stream);
        }
        if (std::strcmp(name, "Directory") == 0)
            directory = bytes;
        else if (isStorage)
            definitions[name] = bytes;
        g_object_unref(child);
    }
    g_object_unref(root);
    return true;
}

std::string Entry(const std::string& name, const std::string& storage, uint32_t flags)
{
    std::string e(kEntry, '\0');
    std::memcpy(&e[HvSlb::kNameOffset], name.data(), std::min<size_t>(name.size(), 63));
    std::memcpy(&e[HvSlb::kStorageOffset], storage.data(), std::min<size_t>(storage.size(), 31));
    for (int k = 0; k < 4; ++k)
        e[HvSlb::kFlagsOffset + k] = static_cast<char>(flags >> (8 * k));
    return e;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string(1, '\0') + Entry("Oak", "Oak", 1) + Entry("Fir", "Fir", 2),
        std::string(1, '\1') + Entry("Oak", "Oak", 1) + Entry("Fir", "Oak", 2),
        std::string(1, '\2') + Entry("New", "New", 1) + Entry("Elm", "NEW", 2),
        std::string(1, '\0') + Entry("A:B", "A:B", 3) + Entry("C!D", "C!D", 4),
        std::string(1, '\3') + Entry("", "", 0xFFFFFFFF) + Entry("Pine", "Version", 0) + std::string(50, 'x'),
        std::string(1, '\4') + Entry("Caf\xE9", "Caf\xE9", 0) + Entry("Oak", std::string(31, 'o'), 0),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    // The drawings' tables, as a program makes them at start-up.
    static const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    if (size == 0)
        return 0;
    std::string directory(reinterpret_cast<const char*>(data + 1), size - 1);
    if (directory.size() > kMaxEntries * kEntry)
        directory.resize(kMaxEntries * kEntry);
    const int count = static_cast<int>(directory.size() / kEntry);
    const fs::path path = FuzzFolder() / "writer.slb";
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(FuzzFolder() / "writer.BAK", ec);
    std::map<std::string, std::string> before;
    if (!WriteLibrary(path, directory, before))
        return 0;

    KtDwg drawing;
    if (!drawing.Create())
        std::abort();
    auto* symbol = new KtDbSymbol;
    symbol->SetName("New");
    if (symbol->AddToDwg(drawing.EntityHost(), nullptr, 0) < 0)
        std::abort();
    symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)), true);

    const int op = data[0] % 3;
    const int index = count > 0 ? (data[0] / 3) % count : 0;
    // The storage of the entry the change is about, by name; an added
    // symbol named like an entry replaces that entry.
    std::string target;
    bool done = false;
    {
        KtSlb writer;
        if (!writer.Open(HvFile(path.string()), false))
            return 0;
        const int at = op == 2 ? writer.FindSymbol("New") : index;
        target = writer.IsIndexValid(at) ? writer.Storage(at) : std::string();
        switch (op) {
        case 0: done = count > 0 && writer.ReplaceSymbol(&drawing, index, symbol); break;
        case 1: done = count > 0 && writer.DeleteSymbol(index, false) == KT_STATUS_OK; break;
        default: done = writer.AddSymbol(&drawing, symbol, false) == KT_STATUS_OK; break;
        }
        if (!writer.Close())
            std::abort();
    }

    std::map<std::string, std::string> after;
    std::string stored;
    if (!ReadBack(path, after, stored))
        std::abort(); // the library no longer opens
    for (const auto& [name, definition] : before) {
        if (PfTextCodec::CompareNoCase(name, target) == 0)
            continue;
        const auto found = after.find(name);
        if (found == after.end() || found->second != definition)
            std::abort(); // a storage the change was not about was lost or changed
    }
    // Flags are compared as every reader sees them: masked.
    const auto masked = [](std::string d) {
        for (size_t at = 0; at + kEntry <= d.size(); at += kEntry)
            for (int k = 0; k < 4; ++k)
                d[at + HvSlb::kFlagsOffset + k] = static_cast<char>(
                    static_cast<uint8_t>(d[at + HvSlb::kFlagsOffset + k]) & static_cast<uint8_t>(HvSlb::fValidFlags >> (8 * k)));
        return d;
    };
    const std::string whole = masked(directory.substr(0, static_cast<size_t>(count) * kEntry));
    stored = masked(stored);
    if (!done) {
        // A refused change leaves the directory (a trailing part entry aside).
        if (stored.substr(0, whole.size()) != whole)
            std::abort();
    } else if (op == 1) {
        if (stored != whole.substr(0, static_cast<size_t>(index) * kEntry) +
                          whole.substr(static_cast<size_t>(index + 1) * kEntry))
            std::abort();
    } else if (stored.size() < whole.size() || stored.size() > whole.size() + kEntry) {
        std::abort();
    }
    // The root's own streams are never taken for a symbol's storage.
    if (after.count("Version") || after.count("Directory"))
        std::abort();
    KtSlbRO reader(path.string());
    if (!reader.IsOpen() || reader.Version() != 514)
        std::abort();
    return 0;
}
