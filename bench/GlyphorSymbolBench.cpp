// The symbol editor on a 10,000-entity symbol (lines, arcs, polylines and
// texts) in a library of 1,000 symbols. First the checks: opening the symbol
// for editing (EditThisSymbol) gives the entities the library holds, saving
// it back (SaveSymbol, replacing it) gives the same definition, and the other
// 999 symbols, read with libgsf straight from the file, are left byte for
// byte. Then the save is timed against libgsf copying the library into a new
// compound file with the new symbol's storage written in (the floor of any
// rewrite of the file), and the open against the library reader reading that
// symbol into a drawing.
#include <benchmark/benchmark.h>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchGsfTree.h"
#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/polys/KtDbPoly.h"
#include "core/stream/KtLoad.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSymbol.h"
#include "core/text/KtTextFragment.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "core/util/KtAppContext.h"
#include "glyphs/app/LvDlg_SymbolCreate.h"
#include "glyphs/app/LvSymbolApp.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "glyphs/app/tests/LvDlgSymbolCreateFake.h"
#include "platform/PfFile.h"
#include "tests/support/dialogs/KtDlgFake.h"
#include "tests/support/kt2/KtTestApp.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSymbols = 1000;
constexpr int kEntities = 10000;
// The edited symbol stands in the middle of the library.
constexpr int kEditedPosition = 500;
constexpr int kColumns = 100;
constexpr double kCell = 3.0;
const char* const kEditedName = "Garden Bench Long";
const char* const kEditedDescription = "Slatted bench, 10,000 pieces";

std::string SymbolName(int i) { return "Plant " + std::to_string(i); }

// ---- The edited symbol's entities and what each must read back as -----------------------------
//
// Entity i of the symbol stands in cell i of a 100-column grid; its kind
// is i % 4: a line, an arc, a closed polyline of four points whose second
// side bulges, a text. The values are multiples of powers of two, kept
// exactly through any identity copy.

struct Cell {
    double x, y;
};
Cell CellOf(int i) { return {(i % kColumns) * kCell, (i / kColumns) * kCell}; }
std::string TextOf(int i) { return "Slat " + std::to_string(i); }
constexpr double kBulge = 0.5;

KtDbEntity* MakeEntity(int i)
{
    const Cell c = CellOf(i);
    switch (i % 4) {
    case 0: return new KtDbLine(KtGePoint3d(c.x, c.y, 0), KtGePoint3d(c.x + 1.5, c.y + 1, 0));
    case 1: return new KtDbArc(KtGePoint3d(c.x + 1, c.y + 1, 0), 0.75, KtGeAngle(0.25), KtGeAngle(2.0));
    case 2: {
        KtGePoint3d points[] = {{c.x, c.y, 0}, {c.x + 1.25, c.y, 0}, {c.x + 1.25, c.y + 0.875, 0}, {c.x, c.y + 0.875, 0}};
        KtGeVertex vertices[4];
        vertices[1].bulge = kBulge;
        KtGePoly header;
        header.m_count = 4;
        header.m_points = points;
        header.m_vertices = vertices;
        header.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
        auto* poly = new KtDbPoly();
        if (poly->SetPOLY(header) != KT_STATUS_OK)
            std::abort();
        return poly;
    }
    default: {
        auto* text = new KtDbText();
        KtTextFragment format;
        format.SetHeight(0.5);
        text->SetTextString(TextOf(i).c_str(), format);
        text->setPosition(KtGePoint3d(c.x, c.y + 2, 0));
        return text;
    }
    }
}

std::string Num(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buffer;
}

// What entity i must read back as, from the plan's own numbers.
std::string Expected(int i)
{
    const Cell c = CellOf(i);
    switch (i % 4) {
    case 0: return "line " + Num(c.x) + " " + Num(c.y) + " " + Num(c.x + 1.5) + " " + Num(c.y + 1);
    case 1: return "arc " + Num(c.x + 1) + " " + Num(c.y + 1) + " " + Num(0.75) + " " + Num(0.25) + " " + Num(2.0);
    case 2:
        return "poly closed " + Num(c.x) + " " + Num(c.y) + " 0 " + Num(c.x + 1.25) + " " + Num(c.y) + " " +
               Num(kBulge) + " " + Num(c.x + 1.25) + " " + Num(c.y + 0.875) + " 0 " + Num(c.x) + " " +
               Num(c.y + 0.875) + " 0";
    default: return "text " + Num(c.x) + " " + Num(c.y + 2) + " " + TextOf(i);
    }
}

std::vector<std::string> ExpectedAll()
{
    std::vector<std::string> out;
    for (int i = 0; i < kEntities; ++i)
        out.push_back(Expected(i));
    std::sort(out.begin(), out.end());
    return out;
}

// What an entity of the drawing or of a definition is, read through its
// own getters; "other" for a kind the plan has not.
std::string Describe(KtDbEntity* entity)
{
    if (auto* line = dynamic_cast<KtDbLine*>(entity))
        return "line " + Num(line->startPoint().x) + " " + Num(line->startPoint().y) + " " + Num(line->endPoint().x) +
               " " + Num(line->endPoint().y);
    if (auto* arc = dynamic_cast<KtDbArc*>(entity))
        return "arc " + Num(arc->center().x) + " " + Num(arc->center().y) + " " + Num(arc->radius()) + " " +
               Num(arc->startAngle()) + " " + Num(arc->endAngle());
    if (auto* poly = dynamic_cast<KtDbPoly*>(entity)) {
        std::string out = poly->IsClosed() ? "poly closed" : "poly open";
        const KtGePoint3d* points = poly->Points();
        const KtGeVertex* vertices = poly->Vertices();
        for (std::uint32_t k = 0; points && k < poly->VertexCount(); ++k)
            out += " " + Num(points[k].x) + " " + Num(points[k].y) + " " + Num(vertices ? vertices[k].bulge : 0.0);
        return out;
    }
    if (auto* text = dynamic_cast<KtDbText*>(entity))
        return "text " + Num(text->position().x) + " " + Num(text->position().y) + " " + text->textString();
    return std::string("other ") + entity->GetRuntimeClass().name;
}

std::vector<std::string> DescribeAll(const KtDbList& list)
{
    std::vector<std::string> out;
    for (KtDbEntity* entity : list)
        out.push_back(Describe(entity));
    std::sort(out.begin(), out.end());
    return out;
}

// The first difference of two sorted descriptions, for the message.
std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want)
{
    if (got.size() != want.size())
        return std::to_string(got.size()) + " entities, expected " + std::to_string(want.size());
    for (size_t k = 0; k < got.size(); ++k)
        if (got[k] != want[k])
            return "\"" + got[k] + "\" where \"" + want[k] + "\" was expected";
    return "";
}

// ---- The library file read with libgsf alone -------------------------------------------------

using Tree = bench::GsfTree;
using bench::ReadGsfTree;

// The directory stream's entries as the file stores them: 200 bytes each;
// texts zero-terminated in their fields: the name at 0 (64 bytes), the
// description at 96 (64), the storage at 160 (32); the object id, a
// little-endian 32-bit number, at 196.
constexpr size_t kEntrySize = 200;
std::vector<std::vector<uint8_t>> Entries(const Tree& tree)
{
    std::vector<std::vector<uint8_t>> out;
    auto found = tree.find("/Directory");
    if (found == tree.end())
        return out;
    const std::vector<uint8_t>& bytes = found->second;
    for (size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize)
        out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + kEntrySize));
    return out;
}

std::string Field(const std::vector<uint8_t>& entry, size_t offset, size_t size)
{
    const char* at = reinterpret_cast<const char*>(entry.data() + offset);
    return std::string(at, strnlen(at, size));
}
std::string EntryName(const std::vector<uint8_t>& entry) { return Field(entry, 0, 64); }
int32_t EntryObjectId(const std::vector<uint8_t>& entry)
{
    return static_cast<int32_t>(static_cast<uint32_t>(entry[196]) | static_cast<uint32_t>(entry[197]) << 8 |
                                static_cast<uint32_t>(entry[198]) << 16 | static_cast<uint32_t>(entry[199]) << 24);
}

// ---- The libgsf peers -------------------------------------------------------------------------

// Copies every child of in into out through gsf_input_copy, except the
// root's children named in skip.
bool CopyChildren(GsfInfile* in, GsfOutfile* out, const std::vector<std::string>& skip)
{
    const int count = gsf_infile_num_children(in);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(in, i);
        if (!name)
            return false;
        if (std::find(skip.begin(), skip.end(), name) != skip.end())
            continue;
        GsfInput* child = gsf_infile_child_by_index(in, i);
        if (!child)
            return false;
        const bool storage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        GsfOutput* made = gsf_outfile_new_child(out, name, storage);
        bool ok = made != nullptr;
        if (ok && storage)
            ok = CopyChildren(GSF_INFILE(child), GSF_OUTFILE(made), {});
        else if (ok)
            ok = gsf_input_copy(child, made);
        if (made) {
            gsf_output_close(made);
            g_object_unref(made);
        }
        g_object_unref(child);
        if (!ok)
            return false;
    }
    return true;
}

bool WriteStream(GsfOutfile* out, const char* name, const std::vector<uint8_t>& bytes)
{
    GsfOutput* made = gsf_outfile_new_child(out, name, false);
    if (!made)
        return false;
    const bool ok = bytes.empty() || gsf_output_write(made, bytes.size(), bytes.data());
    gsf_output_close(made);
    g_object_unref(made);
    return ok;
}

// What the save writes anew, taken from a saved library: the directory and
// the edited symbol's storage with its streams.
struct NewContent {
    std::string storage;                                  // the edited symbol's storage name
    std::vector<uint8_t> directory;                       // the "Directory" stream
    std::vector<std::pair<std::string, Tree>> substorages; // its storages, each with its streams
    std::vector<std::pair<std::string, std::vector<uint8_t>>> streams; // its own streams
};

// The floor of a rewrite: the library copied by libgsf into a new compound
// file, every storage but the edited symbol's by gsf_input_copy, the
// directory and the edited symbol's storage written in from bytes at hand.
void GsfRewrite(const std::string& from, const std::string& to, const NewContent& made)
{
    GsfInput* input = gsf_input_stdio_new(from.c_str(), nullptr);
    GsfInfile* in = input ? gsf_infile_msole_new(input, nullptr) : nullptr;
    GsfOutput* sink = gsf_output_stdio_new(to.c_str(), nullptr);
    GsfOutfile* out = sink ? gsf_outfile_msole_new(sink) : nullptr;
    if (!in || !out || !CopyChildren(in, out, {made.storage, "Directory"}) ||
        !WriteStream(out, "Directory", made.directory))
        std::abort();
    GsfOutput* storage = gsf_outfile_new_child(out, made.storage.c_str(), true);
    if (!storage)
        std::abort();
    for (const auto& [name, bytes] : made.streams)
        if (!WriteStream(GSF_OUTFILE(storage), name.c_str(), bytes))
            std::abort();
    for (const auto& [name, tree] : made.substorages) {
        GsfOutput* sub = gsf_outfile_new_child(GSF_OUTFILE(storage), name.c_str(), true);
        if (!sub)
            std::abort();
        for (const auto& [streamName, bytes] : tree)
            if (!WriteStream(GSF_OUTFILE(sub), streamName.c_str(), bytes))
                std::abort();
        gsf_output_close(sub);
        g_object_unref(sub);
    }
    gsf_output_close(storage);
    g_object_unref(storage);
    gsf_output_close(GSF_OUTPUT(out));
    g_object_unref(out);
    g_object_unref(sink);
    g_object_unref(in);
    g_object_unref(input);
}

// The new content of a saved library: its directory and the storage of the
// edited symbol, by libgsf's reading of the whole tree. The storage holds
// streams and storages of streams only (the symbol's previews).
NewContent ContentOf(const Tree& tree, const std::string& storage)
{
    NewContent made;
    made.storage = storage;
    made.directory = tree.at("/Directory");
    const std::string prefix = "/" + storage + "/";
    for (const auto& [path, bytes] : tree) {
        if (path.rfind(prefix, 0) != 0 || path == prefix)
            continue;
        const std::string rest = path.substr(prefix.size());
        const size_t slash = rest.find('/');
        if (slash == std::string::npos) {
            made.streams.emplace_back(rest, bytes);
        } else {
            const std::string sub = rest.substr(0, slash);
            auto it = std::find_if(made.substorages.begin(), made.substorages.end(),
                                   [&](const auto& s) { return s.first == sub; });
            if (it == made.substorages.end()) {
                made.substorages.emplace_back(sub, Tree());
                it = made.substorages.end() - 1;
            }
            const std::string leaf = rest.substr(slash + 1);
            if (!leaf.empty() && leaf.find('/') == std::string::npos)
                it->second[leaf] = bytes;
            else if (!leaf.empty())
                std::abort(); // deeper than the previews' storage: not a symbol library
        }
    }
    return made;
}

} // namespace

namespace {

// ---- The library, made through the project's writer ------------------------------------------

KtDbSymbol* DefineSmall(KtDwg& dwg, int i)
{
    auto* s = new KtDbSymbol;
    s->SetName(SymbolName(i).c_str());
    s->SetType("Shrub");
    if (s->AddToDwg(dwg.EntityHost(), nullptr, 0) < 0)
        std::abort();
    const double size = 1 + i % 7;
    KtDbList* list = s->GetEntList(kSymList2D);
    list->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), size), true);
    list->Add(new KtDbLine(KtGePoint3d(-size, 0, 0), KtGePoint3d(size, 0, 0)), true);
    list->Add(new KtDbLine(KtGePoint3d(0, -size, 0), KtGePoint3d(0, size, 0)), true);
    return s;
}

// The edited symbol; stale, its older version: one line under the same
// name and description.
KtDbSymbol* DefineEdited(KtDwg& dwg, bool stale)
{
    auto* s = new KtDbSymbol;
    s->SetName(kEditedName);
    s->SetType("Furniture");
    s->SetDescription(kEditedDescription);
    if (s->AddToDwg(dwg.EntityHost(), nullptr, 0) < 0)
        std::abort();
    KtDbList* list = s->GetEntList(kSymList2D);
    if (stale)
        list->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)), true);
    for (int i = 0; !stale && i < kEntities; ++i)
        list->Add(MakeEntity(i), true);
    return s;
}

// Writes the library of 1,000 symbols at path from the given drawing,
// under one lock; stale: with the edited symbol's older version.
void WriteLibrary(const std::string& path, KtDwg& source, bool stale)
{
    if (!KtSlb::CreateEmpty(path.c_str()))
        std::abort();
    KtSlb library;
    if (!library.Open(HvFile(path), false) || !library.Lock())
        std::abort();
    for (int i = 0; i < kSymbols; ++i) {
        KtDbSymbol* symbol = i == kEditedPosition ? DefineEdited(source, stale) : DefineSmall(source, i);
        if (library.AddSymbol(&source, symbol, false) != KT_STATUS_OK)
            std::abort();
    }
    if (!library.Unlock())
        std::abort();
}

// The library reader reading the edited symbol into a drawing: the file
// opened, its directory read, the symbol found by name and loaded.
KtDbSymbol* ReaderLoad(const std::string& path, KtDwg& into)
{
    KtSlbRO library(path);
    const int index = library.FindSymbol(kEditedName);
    return index < 0 ? nullptr : library.LoadSymbol(&into, index, KtSlbRO::eOpNone);
}

// The definition that a stream of the file holds, read by the entity reader
// from bytes libgsf gave.
KtDbSymbol* ParseDefinition(const std::vector<uint8_t>& bytes, KtDwg& into)
{
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(into.GetSymbolPtr());
    if (bytes.empty() || !symbols)
        return nullptr;
    PfMemFile file(bytes);
    KtLoad load(into.EntityHost(), &file, 0);
    return symbols->LoadSymbol_CAD3D(load);
}

} // namespace

namespace {

// ---- The checks on the file, with libgsf's reading of it ---------------------------------------

// What a save into library left, against the library before it: the same
// storages and streams; every one outside the edited symbol's storage and
// the directory byte for byte; the directory's other 999 entries byte for
// byte in their places; the edited symbol's entry under its name with its
// description; and its definition the plan's 10,000 entities. Empty when
// all holds, else what did not.
std::string SaveLeft(const Tree& before, const Tree& after, const std::string& storage)
{
    if (after.empty())
        return "libgsf cannot read the saved library";
    const std::string own = "/" + storage + "/";
    for (const auto& [path, bytes] : before) {
        auto found = after.find(path);
        if (found == after.end())
            return "the save lost " + path;
        if (path != "/Directory" && path.rfind(own, 0) != 0 && found->second != bytes)
            return "the save changed " + path;
    }
    for (const auto& [path, bytes] : after)
        if (!before.count(path))
            return "the save added " + path;
    const auto old = Entries(before), now = Entries(after);
    if (old.size() != static_cast<size_t>(kSymbols) || now.size() != old.size())
        return "the directory holds " + std::to_string(now.size()) + " entries, expected " + std::to_string(old.size());
    for (size_t k = 0; k < old.size(); ++k) {
        if (static_cast<int>(k) == kEditedPosition)
            continue;
        if (now[k] != old[k])
            return "the save changed the directory entry of " + EntryName(old[k]);
    }
    const std::vector<uint8_t>& entry = now[kEditedPosition];
    if (EntryName(entry) != kEditedName)
        return "the edited symbol's entry is named \"" + EntryName(entry) + "\"";
    if (Field(entry, 96, 64) != kEditedDescription)
        return "the edited symbol's description became \"" + Field(entry, 96, 64) + "\"";
    if (Field(entry, 160, 32) != storage)
        return "the edited symbol moved to the storage \"" + Field(entry, 160, 32) + "\"";
    if (EntryObjectId(entry) != EntryObjectId(old[kEditedPosition]))
        return "the edited symbol's object id became " + std::to_string(EntryObjectId(entry));
    return "";
}

} // namespace

namespace {

// ---- The editor, without a window ------------------------------------------------------------

// Installs a file at path as another program's save would: written beside
// it, then renamed over it.
void Install(const std::string& from, const std::string& path)
{
    const std::string temporary = path + ".new";
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing);
    fs::rename(temporary, path);
}

// The symbol editor's application on a library folder of its own whose user
// library is the library of 1,000 symbols; the save dialog is answered as
// a user who keeps the proposed name and library, does not link to the
// catalogue and agrees to replace the library's symbol.
class Editor {
public:
    Editor()
        : m_folder(fs::temp_directory_path() / ("glyphor-bench-" + std::to_string(::getpid()))),
          m_context((m_folder / "settings").string())
    {
        fs::create_directories(m_folder);
        KtSetAppContext(&m_context);
        m_tables = KtTablesInitTables();
        m_selectionBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        app = std::make_unique<LvSymbolApp>();
        const std::string libraries = (m_folder / "Symbols").string();
        if (!LvApp::MakeEmptyLibraries(libraries) || !app->ValidateLibraries(libraries.c_str(), nullptr))
            std::abort();
        library = app->Librarian()->UserLibrary();
        // The manager names it the Windows way; the file system takes it
        // with slashes.
        path = app->Librarian()->File(library).Text();
        std::replace(path.begin(), path.end(), '\\', '/');
        full = (m_folder / "Full.slb").string();
        stale = (m_folder / "Stale.slb").string();
        copy = (m_folder / "Copy.slb").string();
        // Each library from a symbol drawing of its own, so that neither
        // meets the other's definitions.
        for (const auto& [file, isStale] : {std::pair{full, false}, std::pair{stale, true}}) {
            LvSymbolDwg source(app.get(), nullptr, 0);
            if (!source.Create())
                std::abort();
            WriteLibrary(file, source, isStale);
        }
        Install(full, path);
        {
            KtSlbRO reader(path);
            storage = reader.Storage(reader.FindSymbol(kEditedName));
        }
        ui.Layout(LvDlg_SymbolCreate::kDialogId, glyphor_tests::SymbolCreateControls());
        ui.user = [](dlg_fake::FakeDialogs& user, KtDlg&) {
            const dlg_fake::Control* link = user.Find(LvDlg_SymbolCreate::kLink);
            if (link && link->enabled && link->checked)
                user.Click(LvDlg_SymbolCreate::kLink);
            user.answers.push_back(PfMessageAnswer::Yes); // replace the library's symbol
            user.Click(LvDlg_SymbolCreate::kOk);
        };
    }
    ~Editor()
    {
        KtTblDrawing::SetActive(nullptr);
        drawing.reset();
        app.reset();
        KtDwgSetSelectionFactory(m_selectionBefore);
        m_tables.reset();
        KtSetAppContext(nullptr);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // A new, empty symbol drawing, the active one, as a new symbol starts.
    LvSymbolDwg& NewDrawing()
    {
        KtTblDrawing::SetActive(nullptr);
        drawing = std::make_unique<LvSymbolDwg>(app.get(), nullptr, 0);
        if (!drawing->Create())
            std::abort();
        KtTblDrawing::SetActive(drawing.get());
        return *drawing;
    }
    bool Open() { return app->EditThisSymbol(library, -1, kEditedName, false); }
    bool Save() { return app->SaveSymbol(false); }

private:
    fs::path m_folder; // first: gone last
    KtTestApp m_context;
    std::unique_ptr<KtTables> m_tables;
    KtDwgSelectionFactory m_selectionBefore = nullptr;

public:
    dlg_fake::FakeDialogs ui;
    std::unique_ptr<LvSymbolApp> app;
    std::unique_ptr<LvSymbolDwg> drawing;
    int library = -1;
    std::string path;  // the user library, which the editor opens and saves into
    std::string full;  // the library of 1,000 symbols as written
    std::string stale; // the same with the edited symbol's older version
    std::string copy;  // the peer's output
    std::string storage; // the edited symbol's storage
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

// ---- The checks --------------------------------------------------------------------------------

// The library reader reads the plan's entities: the open's peer reads what
// the open must give.
bool TheReaderReadsThePlan()
{
    Editor& e = TheEditor();
    auto into = std::make_unique<LvSymbolDwg>(e.app.get(), nullptr, 0);
    if (!into->Create())
        return false;
    KtDbSymbol* read = ReaderLoad(e.full, *into);
    const std::string why = read ? FirstDifference(DescribeAll(*read->GetEntList(kSymList2D)), ExpectedAll())
                                 : "the reader found no symbol";
    if (!why.empty())
        std::fprintf(stderr, "the library reader: %s\n", why.c_str());
    return why.empty();
}

// Opening the symbol leaves the drawing holding it under its name and
// library, with its 10,000 entities, editable, in the main list.
bool OpeningGivesTheSymbolsEntities()
{
    Editor& e = TheEditor();
    Install(e.full, e.path);
    LvSymbolDwg& drawing = e.NewDrawing();
    const size_t boxes = e.ui.boxes.size();
    if (!e.Open()) {
        std::fprintf(stderr, "EditThisSymbol answered false\n");
        return false;
    }
    if (!drawing.HoldsLibrarySymbol() || drawing.SymbolLibrary() != e.library || drawing.SymbolName() != kEditedName) {
        std::fprintf(stderr, "the drawing does not hold the library's symbol\n");
        return false;
    }
    const std::string why = FirstDifference(DescribeAll(*drawing.GetListMain()), ExpectedAll());
    if (!why.empty())
        std::fprintf(stderr, "the opened drawing: %s\n", why.c_str());
    if (e.ui.boxes.size() != boxes)
        std::fprintf(stderr, "the open showed: %s\n", e.ui.boxes.back().text.c_str());
    return why.empty() && e.ui.boxes.size() == boxes;
}

// What the checked save wrote, for the peer.
Tree g_saved;

// Saving the opened symbol back replaces the library's (older) symbol with
// the drawing's 10,000 entities and leaves everything else of the file as
// it was. The file is put in place after the open, as another program's
// save would, so that a save that wrote nothing, or the definition it read,
// cannot pass.
bool SavingBackReplacesOnlyTheSymbol()
{
    Editor& e = TheEditor();
    Install(e.full, e.path);
    e.NewDrawing();
    if (!e.Open())
        return false;
    Install(e.stale, e.path);
    const Tree before = ReadGsfTree(e.path);
    const int opened = e.ui.opened;
    const size_t boxes = e.ui.boxes.size();
    if (!e.Save()) {
        std::fprintf(stderr, "SaveSymbol answered false%s%s\n", e.ui.boxes.size() > boxes ? ": " : "",
                     e.ui.boxes.size() > boxes ? e.ui.boxes.back().text.c_str() : "");
        return false;
    }
    if (e.ui.opened != opened + 1 || e.ui.boxes.size() != boxes + 1 ||
        e.ui.boxes.back().text.find("already exists") == std::string::npos) {
        std::fprintf(stderr, "the save did not run the dialog once and ask once to replace the symbol\n");
        return false;
    }
    g_saved = ReadGsfTree(e.path);
    std::string why = SaveLeft(before, g_saved, e.storage);
    if (why.empty()) {
        auto into = std::make_unique<LvSymbolDwg>(e.app.get(), nullptr, 0);
        KtDbSymbol* saved = into->Create() ? ParseDefinition(g_saved.at("/" + e.storage + "/Halvern2D"), *into) : nullptr;
        why = !saved ? "the saved definition does not read"
            : std::string(saved->Name()) != kEditedName ? "the saved definition is named " + std::string(saved->Name())
            : "the saved definition: " + FirstDifference(DescribeAll(*saved->GetEntList(kSymList2D)), ExpectedAll());
        if (why == "the saved definition: ")
            why.clear();
    }
    if (!why.empty())
        std::fprintf(stderr, "%s\n", why.c_str());
    return why.empty();
}

// The peer writes the file the save wrote: libgsf reads the same storages
// and streams from both, of the same sizes.
bool ThePeerWritesWhatTheSaveWrote()
{
    Editor& e = TheEditor();
    GsfRewrite(e.full, e.copy, ContentOf(g_saved, e.storage));
    const Tree made = ReadGsfTree(e.copy);
    bool same = made.size() == g_saved.size();
    for (auto a = made.cbegin(), b = g_saved.cbegin(); same && a != made.cend(); ++a, ++b)
        same = a->first == b->first && a->second.size() == b->second.size();
    return same;
}

// ---- Google Benchmark's runs of the same four ---------------------------------------------------

void BM_SaveSymbol(benchmark::State& state)
{
    Editor& e = TheEditor();
    for (auto _ : state) {
        state.PauseTiming();
        Install(e.full, e.path);
        e.NewDrawing();
        if (!e.Open())
            std::abort();
        state.ResumeTiming();
        if (!e.Save())
            std::abort();
    }
}
BENCHMARK(BM_SaveSymbol)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GsfRewrite(benchmark::State& state)
{
    Editor& e = TheEditor();
    const NewContent content = ContentOf(g_saved, e.storage);
    for (auto _ : state)
        GsfRewrite(e.full, e.copy, content);
}
BENCHMARK(BM_GsfRewrite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditThisSymbol(benchmark::State& state)
{
    Editor& e = TheEditor();
    Install(e.full, e.path);
    for (auto _ : state) {
        state.PauseTiming();
        e.NewDrawing();
        state.ResumeTiming();
        if (!e.Open())
            std::abort();
    }
}
BENCHMARK(BM_EditThisSymbol)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_ReaderLoad(benchmark::State& state)
{
    Editor& e = TheEditor();
    std::unique_ptr<LvSymbolDwg> into;
    for (auto _ : state) {
        state.PauseTiming();
        into = std::make_unique<LvSymbolDwg>(e.app.get(), nullptr, 0);
        if (!into->Create())
            std::abort();
        state.ResumeTiming();
        if (!ReaderLoad(e.full, *into))
            std::abort();
    }
}
BENCHMARK(BM_ReaderLoad)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    Editor& e = TheEditor();
    std::printf("a library of %d symbols, %ju bytes; the edited symbol's definition %zu bytes\n", kSymbols,
                static_cast<uintmax_t>(fs::file_size(e.full)), ReadGsfTree(e.full).at("/" + e.storage + "/Halvern2D").size());
    const int status = bench::checkedRun(argc, argv,
        {{&TheReaderReadsThePlan, "the library reader does not read the symbol's entities"},
         {&OpeningGivesTheSymbolsEntities, "opening the symbol does not give its entities"},
         {&SavingBackReplacesOnlyTheSymbol, "saving the symbol back does not replace it alone"},
         {&ThePeerWritesWhatTheSaveWrote, "libgsf's copy does not write what the save wrote"}},
        [&] {
            const NewContent content = ContentOf(g_saved, e.storage);
            const double saveMs = bench::medianMs(
                [&] {
                    Install(e.full, e.path);
                    e.NewDrawing();
                    if (!e.Open())
                        std::abort();
                },
                [&] {
                    if (!e.Save())
                        std::abort();
                },
                9);
            const double gsfMs = bench::medianMs([&] { GsfRewrite(e.full, e.copy, content); }, 9);
            bench::reportRatio("save a 10,000-entity symbol among 1,000", saveMs, "libgsf copy, new storage", gsfMs, 1.5);

            std::unique_ptr<LvSymbolDwg> into;
            const double openMs = bench::medianMs([&] { e.NewDrawing(); },
                [&] {
                    if (!e.Open())
                        std::abort();
                },
                9);
            const double readMs = bench::medianMs(
                [&] {
                    into = std::make_unique<LvSymbolDwg>(e.app.get(), nullptr, 0);
                    if (!into->Create())
                        std::abort();
                },
                [&] {
                    if (!ReaderLoad(e.full, *into))
                        std::abort();
                },
                9);
            into.reset();
            bench::reportRatio("open a 10,000-entity symbol for editing", openMs, "library reader, that symbol", readMs,
                               3.0);
        });
    return status;
}
