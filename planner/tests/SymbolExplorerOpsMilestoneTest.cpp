// The Symbol Explorer's operations on the starter libraries in the built
// planner, as a new user meets them: fresh user folders with no catalogue of
// the test's, so that the planner installs its starter catalogue itself,
// driven by real input only. The explorer opens on "Tree - Deciduous.slb";
// the first tree by name is dragged from its list onto "User.slb" in the
// folder tree, the second deleted by the Delete button (Yes), the third's
// description edited in "Symbol Fields". The libraries' directories are read
// by olefile in strict mode before and after each step: the copy stands in
// "User.slb" as it stood in the trees' library, the deleted tree is gone
// with a ".BAK" of the library as it was beside it, and the edited entry
// keeps its index, its flags and all but its description. The edited tree
// is made current before Close (the menu row goes on to place it), and the
// drawing shows again where the explorer stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/symbols/tests/KtSlbDirectoryDump.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

const char* const kTreeLibrary = "Tree - Deciduous";
const char* const kUserLibrary = "User";
// The description the third tree is given.
const char* const kNewDescription = "A tall shade tree";

// One entry of a library's directory as olefile reads it.
struct Entry {
    int index = -1;
    std::string name, type, description, flags, objectId;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << e.index << " " << e.name << " / " << e.type << " / " << e.description << " / " << e.flags << " / "
               << e.objectId;
}

// The directory of the library at path, read strictly by olefile; false,
// with the reader's words in error, when it refuses the file.
bool ReadDirectory(const fs::path& path, std::vector<Entry>& entries, std::string& error)
{
    entries.clear();
    std::string dump;
    if (!KtSlbDirectoryDump(path.string(), dump)) {
        error = dump;
        return false;
    }
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() != 6) {
            error = "a directory line of " + std::to_string(cells.size()) + " cells: " + line;
            return false;
        }
        entries.push_back({ std::atoi(cells[0].c_str()), cells[1], cells[2], cells[3], cells[4], cells[5] });
    }
    return true;
}

// The streams of the symbol named in the library at path, as olefile reads
// them strictly: one line a stream, its path below the symbol's storage and
// the SHA-256 of its bytes, in name order; false, with the reader's words
// in out, when it refuses the file or finds no such symbol.
bool SymbolStreams(const fs::path& path, const std::string& name, std::string& out)
{
    static const char* const kScript = R"PY(
import sys, hashlib, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
data = ole.openstream("Directory").read()
storage = None
for i in range(len(data) // 200):
    e = data[i * 200:(i + 1) * 200]
    if e[0:64].split(b"\0", 1)[0].decode("cp1252") == sys.argv[2]:
        storage = e[160:192].split(b"\0", 1)[0].decode("cp1252")
if storage is None:
    sys.exit("no entry " + sys.argv[2])
rows = []
for s in ole.listdir(streams=True, storages=False):
    if s[0] == storage:
        rows.append("%s\t%s" % ("/".join(s[1:]), hashlib.sha256(ole.openstream(s).read()).hexdigest()))
for r in sorted(rows):
    print(r)
ole.close()
)PY";
    out.clear();
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/usr/bin/python3", "python3", "-c", kScript, path.c_str(), name.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty();
}

const Entry* Named(const std::vector<Entry>& entries, const std::string& name)
{
    for (const Entry& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class VozuruzExplorerOps : public VozuruzPlanner {
protected:
    VozuruzExplorerOps() : VozuruzPlanner("vozuruzexplorerops") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }

    fs::path Symbols() const { return fs::path(data) / "Halvern" / "Verdigo" / "Symbols"; }
    fs::path Library(const char* name, const char* extension = ".slb") const
    {
        return Symbols() / (std::string(name) + extension);
    }

    // The library's directory once olefile reads it and it satisfies done;
    // fails the test with the last reading otherwise.
    std::vector<Entry> DirectoryOnce(const fs::path& path, const std::function<bool(const std::vector<Entry>&)>& done,
        const char* what)
    {
        std::vector<Entry> entries;
        std::string error;
        bool read = false;
        const bool met = input.WaitFor([&] {
            read = ReadDirectory(path, entries, error);
            return read && done(entries);
        }, 60000);
        EXPECT_TRUE(read) << "olefile refuses " << path << ": " << error;
        EXPECT_TRUE(met) << what;
        return entries;
    }

    // A symbol of the explorer's list: its picture, and the label under it
    // as tesseract reads it.
    struct Cell {
        Box picture;
        std::string label;
    };

    // The cell whose label reads as name, once the list shows it: pictures
    // are found as patches of colour of a preview's size between the tree
    // and the buttons' column, and the label under each read by itself.
    bool FindCell(PfXWindow explorer, const std::string& name, Cell& found, std::string& labels)
    {
        const PfXRect box = input.Geometry(explorer);
        const int listRight = box.width - 140;
        return input.WaitFor([&] {
            const PfImage listed = input.Capture(explorer);
            const fs::path png = folder.Path() / "explorer-list.png";
            if (!listed.Width() || !input.Screenshot(explorer, png.string()))
                return false;
            labels.clear();
            for (const Box& b : ColourPatches(listed, { box.width / 4, 40, listRight - box.width / 4, box.height - 70 })) {
                if (b.width < 20 || b.height < 20 || b.width > 60 || b.height > 60 || std::abs(b.width - b.height) > 8)
                    continue;
                const int left = std::max(0, b.CentreX() - 75);
                const std::string label = ReadLine(png.string(), left, b.y + b.height + 2, 150, 28);
                labels += label + " | ";
                if (ReadsAs(label, name)
                    || Letters(label).find(Letters(name)) != std::string::npos) {
                    found = { b, label };
                    return true;
                }
            }
            return false;
        }, 60000);
    }

    // The explorer's buttons' column read: the first word that reads as
    // text.
    bool FindButton(PfXWindow explorer, const std::string& text, Word& button, std::string& read)
    {
        std::vector<Word> words;
        const ExplorerButtons shown = WaitForExplorerButtons(input, explorer, folder.Path() / "explorer-buttons", words);
        read = TextOf(words);
        if (!shown.close)
            return false;
        // A small font's letter or two may be misread ("Fielcls").
        for (const Word& w : words)
            if (ReadsAs(w.text, text)) {
                button = w;
                return true;
            }
        return false;
    }

    bool ClickWord(PfXWindow window, const Word& w)
    {
        return input.Click(window, w.x + w.width / 2, w.y + w.height / 2) && input.Sync(window);
    }

    // The words tesseract reads in the part area of the window, in the
    // window's pixels.
    std::vector<Word> WordsIn(PfXWindow window, const std::string& name, const Box& area, bool sparse = false)
    {
        const fs::path png = folder.Path() / (name + ".png"), part = folder.Path() / (name + "-part.png");
        if (!input.Screenshot(window, png.string()))
            return {};
        PfTestCommandOutput("convert '" + png.string() + "' -crop " + std::to_string(area.width) + "x"
            + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) + " +repage '"
            + part.string() + "'");
        std::vector<Word> words = sparse ? ReadSparseWords(part.string()) : ReadWords(part.string());
        for (Word& w : words) {
            w.x += area.x;
            w.y += area.y;
        }
        return words;
    }

    // A window that was not among before and shows now, titled title when
    // title is not empty; 0 when none came within timeoutMs.
    PfXWindow NewWindow(const std::vector<PfXWindow>& before, const std::string& title, int timeoutMs = 60000)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w)
                    && input.Geometry(w).height > 60
                    && (title.empty() || input.Title(w).find(title) != std::string::npos))
                    found = w;
            return found != 0;
        }, timeoutMs);
        return found;
    }
};

TEST_F(VozuruzExplorerOps, ATreeIsCopiedByADragAnotherDeletedAndAThirdsDescriptionEdited)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    const fs::path trees = Library(kTreeLibrary), user = Library(kUserLibrary);
    const fs::path backup = Library(kTreeLibrary, ".BAK");
    ASSERT_TRUE(fs::is_regular_file(trees)) << "the first start installed no " << trees;
    ASSERT_TRUE(fs::is_regular_file(user)) << "the first start installed no " << user;
    ASSERT_FALSE(fs::exists(backup)) << "a backup stands beside the library before any change";

    const std::vector<Entry> original = DirectoryOnce(trees, [](const auto& e) { return e.size() >= 3; },
        "the trees' library holds fewer than three symbols");
    const std::vector<Entry> userBefore = DirectoryOnce(user, [](const auto&) { return true; }, "");
    ASSERT_GE(original.size(), 3u);
    // The list sorts its symbols by name without regard to case.
    std::vector<Entry> byName = original;
    std::stable_sort(byName.begin(), byName.end(),
        [](const Entry& a, const Entry& b) { return Lower(a.name) < Lower(b.name); });
    const Entry copied = byName[0], deleted = byName[1], edited = byName[2];
    ASSERT_EQ(Named(userBefore, copied.name), nullptr) << "User.slb holds " << copied.name << " before the drag";

    const PfXWindow explorer = OpenSymbolExplorer("explorer-ops-menu.png");
    ASSERT_NE(explorer, 0u) << "Options > Symbols > Symbol Explorer opens no \"Symbol Explorer\"";
    EXPECT_TRUE(input.KeepScreenshot(explorer, "explorer-ops-opened.png")) << input.Error();

    // 1. The first tree dragged onto "User.slb" in the folder tree.
    {
        Cell cell;
        std::string labels;
        ASSERT_TRUE(FindCell(explorer, copied.name, cell, labels))
            << "the list shows no " << copied.name << " under its picture: " << labels;
        // The folder tree, as narrow as the explorer opens it, shows the
        // libraries' labels cut at its edge and User.slb below the current
        // library, out of view: the wheel over it turns it down a notch at
        // a time until a label starting "User" reads in its right part.
        const PfXRect box = input.Geometry(explorer);
        const Box tree{ box.width / 5, 40, box.width * 3 / 10 - box.width / 5 + 10, box.height - 80 };
        std::vector<Word> words;
        std::string read;
        const Word* label = nullptr;
        for (int notch = 0; notch <= 12 && !label; ++notch) {
            if (notch > 0) {
                // The wheel near the tree's top: a label's tip shows below
                // the pointer, away from the foot where User.slb comes.
                ASSERT_TRUE(input.Wheel(explorer, tree.CentreX(), tree.y + 12, -1) && input.Sync(explorer)
                    && StandsStill(explorer))
                    << input.Error();
            }
            words = WordsIn(explorer, "explorer-ops-tree", tree);
            read += TextOf(words) + "| ";
            for (const Word& w : words)
                if (Letters(w.text).rfind("user", 0) == 0)
                    label = &w;
        }
        EXPECT_TRUE(input.KeepScreenshot(explorer, "explorer-ops-tree-turned.png")) << input.Error();
        ASSERT_NE(label, nullptr) << "the folder tree shows no User.slb: " << read;
        const Pixel from{ cell.picture.CentreX(), cell.picture.CentreY() };
        const Pixel to{ label->x + label->width / 2, label->y + label->height / 2 };
        ASSERT_TRUE(input.MoveTo(explorer, from.x, from.y) && input.Sync(explorer) && input.Press(1)
            && input.Sync(explorer))
            << input.Error();
        for (int i = 1; i <= 20; ++i)
            ASSERT_TRUE(input.MoveTo(explorer, from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20)
                && input.Sync(explorer))
                << input.Error();
        // The library under the pointer shows it takes the drop: its label
        // is highlighted as a selection is.
        const auto highlighted = [&] {
            const PfImage shot = input.Capture(explorer);
            int blue = 0;
            for (int y = label->y; y < label->y + label->height; ++y)
                for (int x = tree.x; x < tree.x + tree.width && x < shot.Width(); ++x) {
                    const PfRgba p = shot.Pixel(x, y);
                    blue += p.b >= 150 && p.b - p.r >= 70 && p.g > p.r ? 1 : 0;
                }
            return blue >= 20;
        };
        EXPECT_TRUE(input.WaitFor(highlighted, 20000)) << "User.slb shows no highlight under the dragged tree";
        EXPECT_TRUE(input.KeepScreenshot(explorer, "explorer-ops-dragging.png")) << input.Error();
        ASSERT_TRUE(input.Release(1) && input.Sync(explorer)) << input.Error();
        const std::vector<Entry> userAfter = DirectoryOnce(user,
            [&](const auto& e) { return Named(e, copied.name) != nullptr; },
            "the drag copied nothing into User.slb");
        EXPECT_TRUE(input.KeepScreenshot(explorer, "explorer-ops-dragged.png")) << input.Error();
        const Entry* copy = Named(userAfter, copied.name);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type, copied.type);
        EXPECT_EQ(copy->description, copied.description);
        EXPECT_EQ(copy->flags, copied.flags);
        EXPECT_EQ(copy->objectId, copied.objectId);
        EXPECT_EQ(userAfter.size(), userBefore.size() + 1) << "User.slb gained more entries than the copy";
        // The copy's definition and pictures are the original's, stream
        // for stream.
        std::string fromStreams, toStreams;
        ASSERT_TRUE(SymbolStreams(trees, copied.name, fromStreams)) << fromStreams;
        ASSERT_TRUE(SymbolStreams(user, copied.name, toStreams)) << toStreams;
        EXPECT_NE(fromStreams.find("Halvern2D\t"), std::string::npos) << fromStreams;
        EXPECT_EQ(toStreams, fromStreams) << "the copy's streams differ from the original's";
        // The trees' library itself is left as it was.
        std::vector<Entry> now;
        std::string error;
        ASSERT_TRUE(ReadDirectory(trees, now, error)) << error;
        EXPECT_EQ(now, original) << "the drag changed the trees' library";
    }

    // 2. The second tree selected and deleted by the Delete button, Yes.
    std::vector<Entry> afterDelete;
    {
        Cell cell;
        std::string labels;
        ASSERT_TRUE(FindCell(explorer, deleted.name, cell, labels))
            << "the list shows no " << deleted.name << " under its picture: " << labels;
        ASSERT_TRUE(input.Click(explorer, cell.picture.CentreX(), cell.picture.CentreY()) && input.Sync(explorer))
            << input.Error();
        Word button;
        std::string read;
        ASSERT_TRUE(FindButton(explorer, "Delete", button, read)) << "no Delete button reads: " << read;
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(ClickWord(explorer, button)) << input.Error();
        const PfXWindow question = NewWindow(before, "");
        ASSERT_NE(question, 0u) << "Delete asks nothing";
        ASSERT_TRUE(input.Sync(question) && StandsStill(question)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(question, "explorer-ops-delete-question.png")) << input.Error();
        const PfXRect q = input.Geometry(question);
        std::vector<Word> words;
        const Word* yes = nullptr;
        std::string text;
        ASSERT_TRUE(input.WaitFor([&] {
            words = WordsIn(question, "explorer-ops-question", { 0, 0, q.width, q.height }, true);
            text = TextOf(words);
            yes = FindWord(words, "Yes");
            return yes && Letters(text).find(Letters(deleted.name)) != std::string::npos;
        }, 60000)) << "the question reads: " << text;
        EXPECT_NE(Letters(text).find(Letters("Do you really want to delete the content")), std::string::npos) << text;
        ASSERT_TRUE(input.Click(question, yes->x + yes->width / 2, yes->y + yes->height / 2)) << input.Error();
        afterDelete = DirectoryOnce(trees, [&](const auto& e) { return Named(e, deleted.name) == nullptr; },
            "Yes left the tree in its library");
        EXPECT_TRUE(input.KeepScreenshot(explorer, "explorer-ops-deleted.png")) << input.Error();
        // Every other entry as it was; the backup the library as it was.
        std::vector<Entry> kept;
        for (Entry e : original)
            if (e.name != deleted.name)
                kept.push_back(e);
        ASSERT_EQ(afterDelete.size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            Entry a = afterDelete[i], b = kept[i];
            a.index = b.index = 0;
            EXPECT_EQ(a, b) << "entry " << i;
        }
        ASSERT_TRUE(fs::is_regular_file(backup)) << "no " << backup << " beside the library";
        std::vector<Entry> saved;
        std::string error;
        ASSERT_TRUE(ReadDirectory(backup, saved, error)) << "olefile refuses the backup: " << error;
        EXPECT_EQ(saved, original) << "the backup is not the library as it was";
    }

    // 3. The third tree's description edited in "Symbol Fields".
    {
        Cell cell;
        std::string labels;
        ASSERT_TRUE(FindCell(explorer, edited.name, cell, labels))
            << "the list shows no " << edited.name << " under its picture: " << labels;
        ASSERT_TRUE(input.Click(explorer, cell.picture.CentreX(), cell.picture.CentreY()) && input.Sync(explorer))
            << input.Error();
        Word button;
        std::string read;
        ASSERT_TRUE(FindButton(explorer, "Fields", button, read)) << "no Edit Fields button reads: " << read;
        ASSERT_TRUE(ClickWord(explorer, button)) << input.Error();
        const PfXWindow fields = input.WaitForWindow(edited.name + " - Symbol Fields", 60000);
        ASSERT_NE(fields, 0u) << "Edit Fields opens no \"" << edited.name << " - Symbol Fields\"";
        ASSERT_TRUE(input.Sync(fields) && StandsStill(fields)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(fields, "explorer-ops-fields.png")) << input.Error();
        const PfXRect f = input.Geometry(fields);
        std::vector<Word> words;
        const Word *description = nullptr, *value = nullptr;
        ASSERT_TRUE(input.WaitFor([&] {
            words = WordsIn(fields, "explorer-ops-fields", { 0, 0, f.width, f.height }, true);
            description = FindWord(words, "SymbolDesc");
            value = FindWord(words, "Value");
            return description && value;
        }, 60000)) << "Symbol Fields reads no SymbolDesc row or Value column: " << TextOf(words);
        // The description's value cell: a click selects it, a second edits it.
        const int x = value->x + 40, y = description->y + description->height / 2;
        ASSERT_TRUE(input.Click(fields, x, y) && input.Sync(fields)) << input.Error();
        ASSERT_TRUE(StandsStill(fields)) << input.Error();
        ASSERT_TRUE(input.Click(fields, x, y) && input.Sync(fields)) << input.Error();
        ASSERT_TRUE(StandsStill(fields)) << input.Error();
        ASSERT_TRUE(input.Key("Ctrl+a") && input.Type(kNewDescription) && input.Sync(fields)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(fields, "explorer-ops-fields-typed.png")) << input.Error();
        ASSERT_TRUE(input.Key("Return") && input.Sync(fields)) << input.Error();
        std::vector<Word> foot;
        const Word* ok = nullptr;
        input.WaitFor([&] {
            foot = WordsIn(fields, "explorer-ops-fields-foot", { 0, f.height / 2, f.width, f.height / 2 }, true);
            ok = FindWord(foot, "OK");
            return ok != nullptr;
        }, 60000);
        ASSERT_NE(ok, nullptr) << "Symbol Fields shows no OK: " << TextOf(foot);
        ASSERT_TRUE(input.Click(fields, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
        ASSERT_TRUE(input.WaitForWindowGone(edited.name + " - Symbol Fields", 60000)) << "OK leaves Symbol Fields open";
        const std::vector<Entry> afterEdit = DirectoryOnce(trees,
            [&](const auto& e) {
                const Entry* it = Named(e, edited.name);
                return it && it->description == kNewDescription;
            },
            "the library's directory does not show the new description");
        EXPECT_TRUE(input.KeepScreenshot(explorer, "explorer-ops-edited.png")) << input.Error();
        std::vector<Entry> expected = afterDelete;
        for (Entry& e : expected)
            if (e.name == edited.name)
                e.description = kNewDescription;
        EXPECT_EQ(afterEdit, expected) << "the edit changed more than the description, or its index";
    }

    // The edited tree made current and the explorer closed: the menu row
    // places the current symbol, and with none chosen its placement would
    // open the explorer again to ask for one.
    {
        Cell cell;
        std::string labels;
        ASSERT_TRUE(FindCell(explorer, edited.name, cell, labels))
            << "the list shows no " << edited.name << " under its picture: " << labels;
        ASSERT_TRUE(input.Click(explorer, cell.picture.CentreX(), cell.picture.CentreY()) && input.Sync(explorer))
            << input.Error();
        Word button;
        std::string read;
        ASSERT_TRUE(FindButton(explorer, "Current", button, read)) << "no Set Current button reads: " << read;
        ASSERT_TRUE(ClickWord(explorer, button) && StandsStill(explorer)) << input.Error();
        ASSERT_TRUE(FindButton(explorer, "Close", button, read)) << "no Close button reads: " << read;
        const PfImage last = input.Capture(explorer);
        const PfXRect was = input.Geometry(explorer);
        ASSERT_TRUE(input.Click(explorer, button.x + button.width / 2, button.y + button.height / 2)) << input.Error();
        const bool gone = input.WaitForWindowGone(kExplorerTitle, 20000);
        if (!gone) {
            EXPECT_TRUE(input.KeepScreenshot(input.Root(), "explorer-ops-not-closed.png")) << input.Error();
            for (PfXWindow w : input.TopLevels())
                if (input.IsMapped(w))
                    ADD_FAILURE() << "a window \"" << input.Title(w) << "\" shows";
        }
        ASSERT_TRUE(gone) << "Close does not close the explorer";
        // The main window shows again where the explorer stood: at most a
        // few of the places there still show the explorer's pixels.
        const PfXRect at = input.Geometry(main);
        int same = 0, seen = 0;
        const bool repainted = input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            same = seen = 0;
            for (int y = 0; y < last.Height(); y += 4)
                for (int x = 0; x < last.Width(); x += 4) {
                    const int mx = was.x - at.x + x, my = was.y - at.y + y;
                    if (mx < 0 || my < 0 || mx >= shot.Width() || my >= shot.Height())
                        continue;
                    ++seen;
                    same += shot.Pixel(mx, my) == last.Pixel(x, y) && !IsWhite(last.Pixel(x, y)) ? 1 : 0;
                }
            return seen > 0 && same * 10 < seen;
        }, 30000);
        EXPECT_TRUE(input.KeepScreenshot(main, "explorer-ops-closed.png")) << input.Error();
        EXPECT_TRUE(repainted) << same << " of " << seen << " places where the explorer stood still show it";
    }
    // The planner as the explorer leaves it: no box of its own over it; a
    // click on its status bar gives it the keys back, as a user's does on a
    // busy machine whose window manager has not yet.
    ASSERT_TRUE(input.Sync(main) && StandsStill(main)) << input.Error();
    // The placement that follows is ended by Escape.
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    for (PfXWindow box : Boxes())
        ADD_FAILURE() << "a box \"" << input.Title(box) << "\" stands over the planner";
    ASSERT_TRUE(input.Click(main, 8, input.Geometry(main).height - 6) && input.Sync(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
