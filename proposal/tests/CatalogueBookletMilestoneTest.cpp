// The built proposal program as a new user meets it: an empty home, the
// installed starter catalogue laid out at its first start, Company Setup put
// away, driven by real keys and clicks. Tools > Edit Database and Prices...
// shows the catalogue tree, the Category pane (read by tesseract) and an
// object's five tabs; its Information tab stores the heights, web site and
// climate zones chosen, its Images tab shows the first picture and files it
// under the Favorites root; Organize Favorites shows that entry, moves it into
// a new folder by a drag and deletes the folder with it, all read back from
// the catalogue file by python's SQLite; File > PDF Booklet
// Creator... merges two PDFs made here, the second moved first, into a
// booklet that qpdf and poppler read back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/shared/tests/HvTestPdf.h"

namespace {

// The main window, Company Setup and the Delete question share this title, so a title search alone
// can't tell them apart. Code that looks for a box also compares the window with main.
const char* const kTitle = "Verdigo Proposal";
const char* const kBooklet = "PDF Booklet Creator";
const char* const kEditor = "Database and Price Editor";

// The fill colours of the catalogue tree's folder images (bitmap 3002).
constexpr PfRgba kClosedFolder{224, 176, 64, 255};
// Opening a folder in the tree swaps its closed picture for this one. An opened folder therefore
// leaves the count of closed rows, and the tests rely on that to tell the two states apart.
constexpr PfRgba kOpenFolder{240, 208, 112, 255};
// Objects and filed favorites are both found by this green, in the editor's tree and in Organize
// Favorites.
constexpr PfRgba kObject{64, 160, 64, 255};
// The tree lies left of the editor's panes.
constexpr int kTreeRight = 215;

// The box around one row's picture in window pixels, with all four edges inclusive. It covers only
// the coloured picture, so clicks meant for the row's name add an offset to right.
struct Row {
    int left = 0, top = 0, right = 0, bottom = 0;
    int CentreY() const { return (top + bottom) / 2; }
};

// The tree's rows showing an image of that colour, top first, looked for
// between the columns from and to.
std::vector<Row> RowsOf(const PfImage& shot, const PfRgba& colour, int from = 0, int to = kTreeRight)
{
    std::vector<Row> rows;
    // Each pixel line is reduced to the leftmost and rightmost matching pixel, then joined to the
    // row above or made into a new one. Two pictures side by side on one line would come out as a
    // single wide row.
    for (int y = 0; y < shot.Height(); ++y) {
        int left = -1, right = -1;
        // The image width caps the scan, so a caller can pass a large number such as 100000 to
        // search the whole window.
        for (int x = from; x < std::min(to, shot.Width()); ++x) {
            const PfRgba c = shot.Pixel(x, y);
            // The match is exact on red, green and blue, and alpha is ignored. Blended edge pixels
            // don't count, so a row's box can be slightly smaller than the drawn picture.
            if (c.r == colour.r && c.g == colour.g && c.b == colour.b) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left < 0)
            continue;
        if (!rows.empty() && y - rows.back().bottom <= 2) {
            Row& r = rows.back();
            r.bottom = y;
            r.left = std::min(r.left, left);
            r.right = std::max(r.right, right);
        } else {
            rows.push_back({left, y, right, y});
        }
    }
    return rows;
}

// Each page is expected to carry its words and number, as in "Maples page 2", which is what the
// booklet test looks for.
std::string MakePdf(int pages, const std::string& words) { return HvTestPdf(pages, words); }

class CatalogueBookletMilestone : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests need an X display for their keys, clicks and screenshots. A fatal failure here
        // makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a";
        // A new user's home, the data and settings in their usual places.
        PfTestUsePrivateUserFolders(folder.Path());
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        // The toolkit's allocations at its end are not the program's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    }
    void TearDown() override
    {
        // The guard matters because kill with pid 0 would signal the test's own process group. The
        // waitpid call reaps the child, so the program has ended before the fixture's members are
        // destroyed.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // The shown top-level windows of the program's title other than main.
    std::vector<PfXWindow> Boxes() const
    {
        // This is meaningful only once main is set, since with main at 0 the main window would be
        // listed too. Popups such as menus are left out.
        std::vector<PfXWindow> boxes;
        for (PfXWindow w : input.FindWindows(kTitle))
            if (input.TopLevel(w) == w && w != main && input.IsMapped(w) && !input.IsPopup(w))
                boxes.push_back(w);
        return boxes;
    }
    // Starts the program and puts away what its first start opens first.
    void StartPastCompanySetup()
    {
        // The pid goes straight into the fixture, so TearDown can end the program even if a later
        // step of the start fails.
        pid = PfStartProgram({VERDIGO_PROPOSAL_PROGRAM}).pid;
        ASSERT_GT(pid, 0);
        // The main window is the largest of the program's title; Company
        // Setup comes over it.
        ASSERT_TRUE(input.WaitFor([&] {
            // main is chosen afresh on each poll because the windows may appear in either order.
            // If Company Setup is mapped first, it is taken as main for that poll, but Boxes() is
            // then empty and the wait goes on until a larger window takes its place.
            main = 0;
            for (PfXWindow w : input.FindWindows(kTitle))
                if (input.TopLevel(w) == w && input.IsMapped(w)) {
                    const PfXRect r = input.Geometry(w);
                    // Areas are compared as long products. For example, 1000 by 700 gives 700000
                    // and wins over a 600 by 400 box with 240000.
                    if (main == 0 ||
                        long(r.width) * r.height > long(input.Geometry(main).width) * input.Geometry(main).height)
                        main = w;
                }
            // Both windows must be there. Ending the wait at the main window alone would let
            // Company Setup open later and take the keys meant for the menus.
            return main != 0 && !Boxes().empty();
        }, 60000)) << "the first start opened no Company Setup";
        const PfXWindow setup = Boxes().front();
        ASSERT_TRUE(input.Sync(setup, 60000)) << input.Error();
        input.KeepScreenshot(setup, "proposal-first-start-company-setup.png");
        // Key names no window, so the keystroke goes to whatever has the focus. That is why the
        // tests call Focus or click before sending keys to a newly opened window.
        ASSERT_TRUE(input.Focus(setup) && input.Key("Escape")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 20000)) << "Company Setup stayed";
        // The tests go on from here with menu keys such as alt+t, which need the main window
        // focused.
        ASSERT_TRUE(input.Focus(main) && input.Sync(main, 60000)) << input.Error();
    }
    // Return until the file chooser titled title goes (its name completion
    // may take the first Return).
    bool Confirm(const char* title)
    {
        // Up to four Returns are sent, with up to three seconds after each for the window to go.
        // The loop stops as soon as it has gone, so that no further Return lands in the window
        // behind it.
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!input.Key("Return"))
                return false;
            if (input.WaitForWindowGone(title, 3000))
                return true;
        }
        return false;
    }
    // A click on the empty part of the booklet's file list, which takes the focus.
    bool FocusList(PfXWindow booklet)
    {
        // The click goes to the middle of the window, which has to be inside the list but below
        // its rows. This holds for a short list such as the two files used here.
        const PfXRect r = input.Geometry(booklet);
        return input.Click(booklet, r.width / 2, r.height / 2) && input.Sync(booklet);
    }
    // The counts passed in follow the booklet window's tab order, so adding or moving a button
    // there changes them. The first key that can't be sent ends the run with false.
    bool Tabs(int n)
    {
        for (int i = 0; i < n; ++i)
            if (!input.Key("Tab"))
                return false;
        return true;
    }
    // Waits until the window's picture shows at least count rows of that colour.
    std::vector<Row> WaitForRows(PfXWindow window, const PfRgba& colour, size_t count)
    {
        // The rows of the last picture are returned even when the wait times out, so the result
        // may hold fewer than count. Callers check its size before they index it.
        std::vector<Row> rows;
        input.WaitFor(
            [&] {
                input.Sync(window);
                rows = RowsOf(input.Capture(window), colour);
                return rows.size() >= count;
            },
            20000);
        return rows;
    }
    // The words tesseract reads in the window right of the tree, lower case,
    // letters only, one space between them.
    std::string PaneWords(PfXWindow window)
    {
        // Each call overwrites the same file in the test's folder, which keeps repeated polling
        // from piling up pictures.
        const std::string png = (folder.Path() / "pane.png").string();
        if (!input.Screenshot(window, png))
            return {};
        const std::string big = png + ".big.png";
        // The crop starts 8 pixels right of the tree, at column 223, so the tree's names don't mix
        // with the pane's words. Small screen text reads better in black and white at three times
        // its size with a white margin. The convert command prints nothing when it succeeds, so
        // the file's existence is also checked.
        if (Run({"convert", png, "-crop", "+" + std::to_string(kTreeRight + 8) + "+0", "+repage", "-colorspace", "Gray", "-resize", "300%",
                 "-threshold", "70%", "-bordercolor", "white", "-border", "30", big}) .empty() && !std::filesystem::exists(big))
            return {};
        std::string words;
        bool space = false;
        // Everything except letters becomes a pending space, written only when another letter
        // follows. "Category Name: Trees" thus becomes "category name trees", with no space at
        // either end, and digits vanish. Searches in the result must use that form.
        for (char c : Run({"tesseract", big, "stdout"})) {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                if (space && !words.empty())
                    words += ' ';
                words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                space = false;
            } else {
                space = true;
            }
        }
        return words;
    }
    // The words tesseract reads in the window with their places in the
    // window's pixels; text keeps its case and punctuation.
    struct Word {
        // The text is kept exactly as read, so a label's colon stays part of the word, as in
        // "created:" or "Name:".
        std::string text;
        int left = 0, top = 0, width = 0, height = 0;
        // The centre is used for clicks and for deciding whether two words share a line, since the
        // tops of words differ with the height of their letters.
        int CentreX() const { return left + width / 2; }
        int CentreY() const { return top + height / 2; }
    };
    // Reads the whole window, tree included, in one pass. The result is empty when the window
    // can't be synced or photographed, which callers see as no words found. Each call runs convert
    // and tesseract, so loops over several words should keep one result.
    std::vector<Word> Words(PfXWindow window)
    {
        std::vector<Word> words;
        const std::string png = (folder.Path() / "words.png").string();
        if (!input.Sync(window) || !input.Screenshot(window, png))
            return words;
        // The same two values build the enlarged picture and undo it below. Changing them in only
        // one place would shift every click that is aimed by a word.
        constexpr int kScale = 3, kBorder = 30;
        const std::string big = png + ".big.png";
        Run({"convert", png, "-colorspace", "Gray", "-resize", std::to_string(kScale * 100) + "%", "-threshold", "70%",
             "-bordercolor", "white", "-border", std::to_string(kBorder), big});
        // level page block par line word left top width height conf text
        const std::string tsv = Run({"tesseract", big, "stdout", "tsv"});
        size_t start = 0;
        // Splits the table by hand, line by line and then tab by tab. A last line without a line
        // break is still handled, as end then becomes the size of the text.
        while (start < tsv.size()) {
            size_t end = tsv.find('\n', start);
            if (end == std::string::npos)
                end = tsv.size();
            std::vector<std::string> cells;
            size_t c = start;
            // The test is <= so that an empty last cell is still stored: a line ending in a tab
            // gets one more, empty cell. The step to tab + 1 then passes end and stops the loop.
            while (c <= end) {
                size_t tab = tsv.find('\t', c);
                // A tab found beyond end belongs to a later line, so the current cell ends at the
                // line break instead.
                if (tab == std::string::npos || tab > end)
                    tab = end;
                cells.push_back(tsv.substr(c, tab - c));
                c = tab + 1;
            }
            start = end + 1;
            // Level 5 marks single words. The heading line, whose first cell is "level", and the
            // rows for pages, blocks, paragraphs and lines are dropped here.
            if (cells.size() < 12 || cells[0] != "5" || cells[11].empty())
                continue;
            Word w;
            w.text = cells[11];
            // The border is taken off before the scale is divided out, the reverse of how the
            // picture was made. A left edge at 690 comes back as (690 - 30) / 3 = 220.
            w.left = (std::atoi(cells[6].c_str()) - kBorder) / kScale;
            w.top = (std::atoi(cells[7].c_str()) - kBorder) / kScale;
            // Sizes aren't moved by the border, so they are only scaled: 90 pixels in the enlarged
            // picture are 30 in the window.
            w.width = std::atoi(cells[8].c_str()) / kScale;
            w.height = std::atoi(cells[9].c_str()) / kScale;
            words.push_back(w);
        }
        return words;
    }
    // The first word read as text (case ignored) right of the column from,
    // waited for; a word at -1 when it did not come.
    Word WaitForWord(PfXWindow window, const std::string& text, int from = 0, int timeoutMs = 20000)
    {
        Word found;
        // A found word has a left of at least from, which is never negative in these calls, so -1
        // can't be mistaken for a real place. Callers test left >= 0 before using the position.
        found.left = -1;
        input.WaitFor([&] {
            // The window is read again on each poll. Where several words match, the first in
            // tesseract's reading order wins, which need not be the topmost.
            for (const Word& w : Words(window)) {
                std::string lower;
                for (char ch : w.text)
                    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                // The whole word must match, punctuation included, and text must be given in lower
                // case because only the word read is converted. Passing kTreeRight as from keeps
                // names in the tree from matching.
                if (lower == text && w.left >= from) {
                    found = w;
                    return true;
                }
            }
            return false;
        }, timeoutMs);
        return found;
    }
    // Tools > Edit Database and Prices..., the first category and its first
    // subcategory opened, the first object chosen; the editor's window.
    PfXWindow OpenFirstObject(std::vector<Row>* objectRows = nullptr)
    {
        // The main window must have the focus here. The sync between the two keys gives the Tools
        // menu time to open, as "e" is meant for the menu and not for the window.
        if (!input.Key("alt+t") || !input.Sync(main) || !input.Key("e"))
            return 0;
        const PfXWindow editor = input.WaitForWindow(kEditor, 20000);
        if (editor == 0)
            return 0;
        const std::vector<Row> roots = WaitForRows(editor, kClosedFolder, 2);
        // The target is 14 pixels right of the folder picture, on the row's name, away from the
        // tree's expander at its left.
        if (roots.size() < 2 || !input.DoubleClick(editor, roots[0].right + 14, roots[0].CentreY()))
            return 0;
        // Opening the category takes it out of the closed count, so the wait needs at least two
        // subcategories. With 2 roots, one stays closed and the target is 3.
        const std::vector<Row> closed = WaitForRows(editor, kClosedFolder, roots.size() + 1);
        // The rows are in order from the top and the opened category is no longer among them, so
        // closed[0] is its first subcategory.
        if (closed.size() <= roots.size() || !input.DoubleClick(editor, closed[0].right + 14, closed[0].CentreY()))
            return 0;
        // One object is enough to end the wait, but the list holds each object row visible in that
        // picture. Callers that ask for objectRows use it to click further rows.
        const std::vector<Row> objects = WaitForRows(editor, kObject, 1);
        if (objects.empty() || !input.Click(editor, objects[0].right + 14, objects[0].CentreY()))
            return 0;
        if (objectRows)
            *objectRows = objects;
        return editor;
    }
    std::filesystem::path CatalogueFile() const
    {
        // The path follows from SetUp: with XDG_DATA_HOME unset, user data falls under
        // .local/share in the home folder. Despite its ending, the file is read as an SQLite
        // database.
        return folder.Path() / "home/.local/share/Halvern/Verdigo/Database/Verdigo-Object.mdb";
    }
    // One line per row of the python statement's result, fields joined by "|".
    std::string Query(const std::string& select)
    {
        // Each result row ends with a line break, so a single value compares equal to the value
        // plus "\n". No rows give an empty string, while one row holding NULL or empty text gives
        // "\n".
        const std::string script = "import sqlite3, sys\n"
                                   "c = sqlite3.connect(sys.argv[1])\n"
                                   "for row in c.execute(sys.argv[2]):\n"
                                   "    print('|'.join('' if v is None else str(v) for v in row))\n";
        // The statement travels as an argument of its own, not through a shell, so its quotes and
        // % signs need no escaping.
        return Run({"python3", "-c", script, CatalogueFile().string(), select});
    }
    static std::string Run(const std::vector<std::string>& argv, int* status = nullptr)
    {
        std::string output;
        // The output is returned whatever the exit code. A status of -1 stands for a run that gave
        // no exit code, which keeps it apart from the tool's own codes.
        const std::optional<int> rc = PfRunProgram(argv, &output);
        if (status)
            *status = rc.value_or(-1);
        return output;
    }

    // Declared first and so destroyed last, after input. The paths built by the fixture and the
    // tests lie beneath it.
    PfTestFolder folder{"proposal-catalogue-booklet"};
    PfXInput input;
    // Zero until StartPastCompanySetup has found the window. The box searches compare against it.
    PfXWindow main = 0;
    pid_t pid = 0;
};

// Drives the window by keyboard alone once the list has been clicked, then checks the merged file
// with outside tools. The two inputs differ in page count and words, so both a missing file and a
// wrong order show in the result.
TEST_F(CatalogueBookletMilestone, TheBookletCreatorMergesTwoPdfsTheSecondMovedFirst)
{
    // The test doesn't run pdfunite itself. It is listed because the merge in the program depends
    // on it.
    for (const char* tool : {"qpdf", "pdfinfo", "pdftotext", "pdfunite"})
        if (PfFindProgram(tool).empty())
            GTEST_SKIP() << tool << " is not installed";
    const std::string one = (folder.Path() / "roses.pdf").string();
    const std::string two = (folder.Path() / "maples.pdf").string();
    const std::string out = (folder.Path() / "Booklet.pdf").string();
    // Both files are written before the program starts, so they are in place when the chooser is
    // given their paths.
    PfTestWriteFile(one, MakePdf(1, "Roses"));
    PfTestWriteFile(two, MakePdf(2, "Maples"));
    ASSERT_NO_FATAL_FAILURE(StartPastCompanySetup());

    // File > PDF Booklet Creator..., the row above Exit.
    ASSERT_TRUE(input.Key("alt+f") && input.Key("Up") && input.Key("Up") && input.Key("Return")) << input.Error();
    const PfXWindow booklet = input.WaitForWindow(kBooklet, 20000);
    ASSERT_NE(booklet, 0u) << "File > PDF Booklet Creator... showed no booklet window";
    ASSERT_TRUE(input.Focus(booklet) && input.Sync(booklet)) << input.Error();

    // Add File... (the button after the list) twice, each file typed into the chooser.
    for (const std::string& path : {one, two}) {
        // Focusing the list first gives Tab a known starting point on both rounds. One Tab reaches
        // Add File... and space presses it.
        ASSERT_TRUE(FocusList(booklet) && Tabs(1) && input.Key("space")) << input.Error();
        const PfXWindow chooser = input.WaitForWindow("Add File", 20000);
        ASSERT_NE(chooser, 0u) << "Add File... opened no chooser";
        // The ctrl+l key brings up the chooser's path entry, so the full path can be typed instead
        // of browsing to the folder.
        ASSERT_TRUE(input.Focus(chooser) && input.Sync(chooser) && input.Key("ctrl+l") && input.Type(path) &&
                    Confirm("Add File"))
            << "the chooser did not take " << path;
        // The next round, and the steps after the loop, act on the booklet window, so it has to be
        // focused again once the chooser has gone.
        ASSERT_TRUE(input.Focus(booklet) && input.Sync(booklet)) << input.Error();
    }
    // The last row selected, Move Up (list, Add File..., Remove File, Move Up).
    ASSERT_TRUE(FocusList(booklet) && input.Key("End") && Tabs(3) && input.Key("space") && input.Sync(booklet))
        << input.Error();
    input.KeepScreenshot(booklet, "proposal-booklet-window.png");
    // OK: Move Up gave the focus to the list; then Add, Remove, Up, Down, OK.
    ASSERT_TRUE(Tabs(5) && input.Key("space")) << input.Error();
    const PfXWindow save = input.WaitForWindow("Save Booklet", 20000);
    ASSERT_NE(save, 0u) << "OK asked for no booklet name";
    // The suggested name is selected first so that typing replaces it. Without that, the full path
    // would be mixed with the text already there.
    ASSERT_TRUE(input.Focus(save) && input.Sync(save) && input.Key("ctrl+a") && input.Type(out) &&
                Confirm("Save Booklet"))
        << "the save chooser did not take the name";
    // The window's going is taken as the end of the merge, so the file is looked for only after
    // it.
    ASSERT_TRUE(input.WaitForWindowGone(kBooklet, 60000)) << "the booklet window stayed open";
    ASSERT_TRUE(std::filesystem::exists(out));

    // pdfunite leaves one warning about the trailer's /Size, exit 3: only that.
    int status = -1;
    // Its warnings come on its error stream.
    const std::string check = Run({"sh", "-c", "qpdf --check \"$0\" 2>&1", out}, &status);
    // qpdf exits with 3 for warnings without errors and with 2 for errors. A 2 therefore goes to
    // the else branch and fails there, where only 0 is accepted.
    if (status == 3) {
        // The trailer's /Size below the highest object number, told as
        // "reported number of objects ... is not one plus the highest".
        int sizeWarnings = 0, other = 0;
        size_t start = 0;
        while (start < check.size()) {
            size_t end = check.find('\n', start);
            if (end == std::string::npos)
                end = check.size();
            const std::string line = check.substr(start, end - start);
            // This test has to come before the general one, since the line about the object count
            // may itself contain WARNING and would then be counted as another problem.
            if (line.find("reported number of objects") != std::string::npos)
                ++sizeWarnings;
            else if (line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos)
                ++other;
            start = end + 1;
        }
        EXPECT_EQ(sizeWarnings, 1) << check;
        EXPECT_EQ(other, 0) << check;
    } else {
        EXPECT_EQ(status, 0) << check;
    }
    const std::string info = Run({"pdfinfo", out}, &status);
    EXPECT_EQ(status, 0) << info;
    // The three pages are 2 from the maples and 1 from the roses. The line break in the searched
    // text keeps a count such as 30 from matching.
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    const std::string text = Run({"pdftotext", out, "-"}, &status);
    EXPECT_EQ(status, 0);
    // pdftotext writes the pages in order, so the positions of the three texts in its output give
    // the order of the pages.
    const size_t maples = text.find("Maples page 1"), maples2 = text.find("Maples page 2"), roses = text.find("Roses page 1");
    ASSERT_NE(maples, std::string::npos) << text;
    ASSERT_NE(maples2, std::string::npos) << text;
    ASSERT_NE(roses, std::string::npos) << text;
    EXPECT_LT(maples, maples2) << text;
    EXPECT_LT(maples2, roses) << "the second file, moved up, comes first:\n" << text;
}

// Checks the tree by the colours and places of its folder pictures, then the Category pane by its
// words. The first part needs no text reader, so it still runs where tesseract or convert is
// absent.
TEST_F(CatalogueBookletMilestone, EditDatabaseAndPricesOpensTheFirstStartsCatalogue)
{
    ASSERT_NO_FATAL_FAILURE(StartPastCompanySetup());
    ASSERT_TRUE(input.Key("alt+t") && input.Sync(main) && input.Key("e")) << input.Error();
    const PfXWindow editor = input.WaitForWindow(kEditor, 20000);
    ASSERT_NE(editor, 0u) << "Tools > Edit Database and Prices... opened no editor";
    // The catalogue's categories and the Favorites root, none opened.
    const std::vector<Row> roots = WaitForRows(editor, kClosedFolder, 2);
    ASSERT_GE(roots.size(), 2u) << "the first start laid out no catalogue";
    // An open folder here would also spoil the later count, which expects exactly one after the
    // double click.
    EXPECT_TRUE(RowsOf(input.Capture(editor), kOpenFolder).empty());
    input.KeepScreenshot(editor, "proposal-starter-catalogue-editor.png");
    // The first category opens onto its subcategories, indented below it.
    ASSERT_TRUE(input.DoubleClick(editor, roots[0].right + 14, roots[0].CentreY())) << input.Error();
    const std::vector<Row> closed = WaitForRows(editor, kClosedFolder, roots.size() + 1);
    ASSERT_GT(closed.size(), roots.size()) << "the first category showed no subcategories";
    const std::vector<Row> open = RowsOf(input.Capture(editor), kOpenFolder);
    ASSERT_EQ(open.size(), 1u);
    // The opened category must be on the line it had before. Two pixels are allowed because the
    // open and closed pictures may fill slightly different heights.
    EXPECT_NEAR(open[0].CentreY(), roots[0].CentreY(), 2);
    // Subcategories are told from top-level categories by their indentation, as both use the same
    // closed folder picture.
    EXPECT_GT(closed[0].left, roots[0].left) << "the first subcategory is indented under its category";
    input.KeepScreenshot(editor, "proposal-starter-catalogue-category-open.png");
    // The Category pane: the category's name and its subcategories sorted.
    if (!PfFindProgram("tesseract").empty() && !PfFindProgram("convert").empty()) {
        std::string words;
        // The wait's own result is dropped on purpose. On a timeout the checks below fail with the
        // last words read, which tells more than a bare timeout.
        input.WaitFor([&] {
            words = PaneWords(editor);
            return words.find("evergreen trees") != std::string::npos;
        }, 20000);
        EXPECT_NE(words.find("category name trees"), std::string::npos) << words;
        // Both names are on the pane at once, so comparing their positions in the text checks the
        // sorting: "deciduous trees" must come before "evergreen trees".
        const size_t deciduous = words.find("deciduous trees"), evergreen = words.find("evergreen trees");
        ASSERT_NE(deciduous, std::string::npos) << words;
        ASSERT_NE(evergreen, std::string::npos) << words;
        EXPECT_LT(deciduous, evergreen) << words;
    }
    ASSERT_TRUE(input.Key("Escape"));
    EXPECT_TRUE(input.WaitForWindowGone(kEditor, 10000)) << "Escape did not close the editor";
}

// Walks the tree step by step instead of using OpenFirstObject, so that a failure names the level
// that didn't open.
TEST_F(CatalogueBookletMilestone, TheFirstObjectOfTheFirstSubcategoryShowsItsFiveTabs)
{
    if (PfFindProgram("tesseract").empty() || PfFindProgram("convert").empty())
        GTEST_SKIP() << "tesseract reads the tabs";
    ASSERT_NO_FATAL_FAILURE(StartPastCompanySetup());
    ASSERT_TRUE(input.Key("alt+t") && input.Sync(main) && input.Key("e")) << input.Error();
    const PfXWindow editor = input.WaitForWindow(kEditor, 20000);
    ASSERT_NE(editor, 0u) << "Tools > Edit Database and Prices... opened no editor";
    const std::vector<Row> roots = WaitForRows(editor, kClosedFolder, 2);
    ASSERT_GE(roots.size(), 2u);
    ASSERT_TRUE(input.DoubleClick(editor, roots[0].right + 14, roots[0].CentreY())) << input.Error();
    const std::vector<Row> closed = WaitForRows(editor, kClosedFolder, roots.size() + 1);
    ASSERT_GT(closed.size(), roots.size());
    ASSERT_TRUE(input.DoubleClick(editor, closed[0].right + 14, closed[0].CentreY())) << input.Error();
    const std::vector<Row> objects = WaitForRows(editor, kObject, 1);
    input.KeepScreenshot(editor, "proposal-starter-catalogue-subcategory-open.png");
    ASSERT_FALSE(objects.empty()) << "the first subcategory showed no objects";
    // The indentation shows that the green rows belong to the opened subcategory.
    EXPECT_GT(objects[0].left, closed[0].left) << "the objects sit under their subcategory";
    ASSERT_TRUE(input.Click(editor, objects[0].right + 14, objects[0].CentreY())) << input.Error();
    std::string words;
    // Pricing is the last tab in the expected row, so once it is read the others should be on the
    // picture as well.
    input.WaitFor([&] {
        words = PaneWords(editor);
        return words.find("pricing") != std::string::npos;
    }, 20000);
    input.KeepScreenshot(editor, "proposal-starter-catalogue-object-tabs.png");
    // One search covers the names and the order of the tabs. PaneWords has already reduced the
    // gaps between them to single spaces.
    EXPECT_NE(words.find("general information images cad symbols pricing"), std::string::npos) << words;
    ASSERT_TRUE(input.Key("Escape"));
    EXPECT_TRUE(input.WaitForWindowGone(kEditor, 10000)) << "Escape did not close the editor";
}

// Makes a folder by keys, reads it from the file while the program is still running, then deletes
// it and reads again. The window's picture alone wouldn't show that either change was stored.
TEST_F(CatalogueBookletMilestone, OrganizeFavoritesStoresANewFolderUnderTheRootInTheCatalogueFile)
{
    if (PfFindProgram("python3").empty())
        GTEST_SKIP() << "python3 reads the catalogue file";
    ASSERT_NO_FATAL_FAILURE(StartPastCompanySetup());
    ASSERT_TRUE(input.Key("alt+t") && input.Sync(main) && input.Key("o")) << input.Error();
    const PfXWindow organize = input.WaitForWindow("Organize Favorites", 20000);
    ASSERT_NE(organize, 0u) << "Tools > Organize Favorites... opened no window";
    ASSERT_TRUE(input.Focus(organize) && input.Sync(organize)) << input.Error();
    input.KeepScreenshot(organize, "proposal-organize-favorites.png");
    // The root is selected as the window opens: Create Folder puts the new one under it.
    ASSERT_TRUE(input.Key("alt+c")) << input.Error();
    const PfXWindow name = input.WaitForWindow("Create New Folder", 20000);
    ASSERT_NE(name, 0u) << "Create Folder asked for no name";
    ASSERT_TRUE(input.Focus(name) && input.Sync(name) && input.Type("Shade Trees") && input.Key("Return"))
        << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Create New Folder", 20000)) << "the name box stayed";
    ASSERT_TRUE(input.Sync(organize)) << input.Error();
    input.KeepScreenshot(organize, "proposal-organize-favorites-shade-trees.png");

    // Read back from the catalogue's file by python's own SQLite reader.
    const std::filesystem::path file = folder.Path() / "home/.local/share/Halvern/Verdigo/Database/Verdigo-Object.mdb";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // The join keeps only folders that have a parent, so the root has no line of its own and
    // appears only before the slash.
    const std::string script =
        "import sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "for row in c.execute('select p.Name, f.Name from Favorites f join Favorites p on f.ParentID = p.FolderID "
        "order by f.FolderID'):\n"
        "    print(row[0] + '/' + row[1])\n";
    std::string rows;
    // The program writes in its own process and its own time, so the file is polled until the
    // folder appears.
    input.WaitFor([&] {
        rows = Run({"python3", "-c", script, file.string()});
        return rows.find("Shade Trees") != std::string::npos;
    }, 20000);
    // Equality also shows that a fresh catalogue has no other folder below the root.
    EXPECT_EQ(rows, "Favorites/Shade Trees\n");

    // The folder's own menu, Delete, Yes: its row goes from the file.
    std::vector<Row> folders;
    // The root shows open and the new, empty folder shows closed, so exactly one closed picture is
    // expected. The whole width is searched, as the editor's tree limit doesn't apply to this
    // window.
    ASSERT_TRUE(input.WaitFor([&] {
        input.Sync(organize);
        folders = RowsOf(input.Capture(organize), kClosedFolder, 0, 100000);
        return folders.size() == 1;
    }, 20000)) << "the new folder's row was not found";
    // The last argument is the mouse button: 3 is the right one, which opens the folder's menu.
    ASSERT_TRUE(input.Click(organize, folders[0].right + 20, folders[0].CentreY(), 3)) << input.Error();
    // A menu has no title to search for, so any mapped popup counts as the open menu. Sending "d"
    // earlier would give the key to the window instead.
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.IsMapped(w) && input.IsPopup(w))
                return true;
        return false;
    }, 20000)) << "the folder's menu did not open";
    ASSERT_TRUE(input.Key("d")) << input.Error();
    PfXWindow question = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        // The question has the program's own title. Company Setup was closed at the start, so the
        // box found beside main is the question.
        for (PfXWindow w : input.FindWindows(kTitle))
            if (input.TopLevel(w) == w && w != main && input.IsMapped(w) && !input.IsPopup(w))
                question = w;
        return question != 0;
    }, 20000)) << "Delete asked nothing";
    ASSERT_TRUE(input.Focus(question) && input.Sync(question)) << input.Error();
    input.KeepScreenshot(question, "proposal-organize-favorites-delete-question.png");
    ASSERT_TRUE(input.Key("alt+y")) << input.Error();
    input.WaitFor([&] {
        rows = Run({"python3", "-c", script, file.string()});
        return rows.empty();
    }, 20000);
    EXPECT_EQ(rows, "") << "the deleted folder is still stored";
    // The focus was on the question, so it has to be given back before Escape can close this
    // window.
    ASSERT_TRUE(input.Focus(organize) && input.Key("Escape")) << input.Error();
    EXPECT_TRUE(input.WaitForWindowGone("Organize Favorites", 10000));
}

// Changes heights, web site and climate zones through the window and compares each with the file
// while the editor stays open. No Save or OK of the editor is pressed, so the values have to be
// stored by the choice itself. Expected texts are worked out from the catalogue, not fixed here.
TEST_F(CatalogueBookletMilestone, TheFirstObjectsInformationIsStoredAsItIsChosen)
{
    for (const char* tool : {"tesseract", "convert", "python3"})
        if (PfFindProgram(tool).empty())
            GTEST_SKIP() << tool << " is not installed";
    ASSERT_NO_FATAL_FAILURE(StartPastCompanySetup());
    std::vector<Row> objects;
    const PfXWindow editor = OpenFirstObject(&objects);
    ASSERT_NE(editor, 0u) << "the editor showed no first object";
    const Word tab = WaitForWord(editor, "information", kTreeRight);
    ASSERT_GE(tab.left, 0) << "no Information tab";
    ASSERT_TRUE(input.Click(editor, tab.CentreX(), tab.CentreY())) << input.Error();
    // The word Display is used as the sign that the tab is showing, and it later anchors the right
    // column's positions.
    ASSERT_GE(WaitForWord(editor, "display", kTreeRight).left, 0) << "the Information tab did not show";
    input.KeepScreenshot(editor, "proposal-object-information.png");

    // The object shown is the first of the subcategory by name; its row in
    // the file and the entries its heights select, by the lists' own rule:
    // the first height entry beginning with the stored text, else the none entry.
    const std::string first = Query("select o.ObjectID, o.MaximumHeight, o.TypicalHeight from Objects o"
                                    " join Subcategories s on s.SubcategoryID = o.SubcategoryID"
                                    " where s.CategoryID = 1 and s.Subcategory = 'Deciduous Trees'"
                                    " order by o.CommonName limit 1");
    // A template for snprintf: %s takes a height column and each %% becomes one %. The replace
    // removes any % from the stored text so that it can't act as a wildcard. A NULL height matches
    // no entry, and coalesce then gives the none entry. The object's ID is appended afterwards, so
    // the text must end with "= ".
    const std::string entryOf =
        "select coalesce((select DisplayName from Info where InfoType = 10 and InfoName <> 'GH_None'"
        " and lower(DisplayName) like lower(replace(o.%s, '%%', '')) || '%%' order by InfoID limit 1),"
        " (select DisplayName from Info where InfoName = 'GH_None')) from Objects o where o.ObjectID = ";
    const std::string objectID = first.substr(0, first.find('|'));
    ASSERT_FALSE(objectID.empty()) << first;
    // The filled template has to fit in this buffer, since snprintf cuts longer text. Lengthening
    // the statement means checking the size again.
    char statement[600];
    std::snprintf(statement, sizeof statement, entryOf.c_str(), "MaximumHeight");
    const std::string maximumShown = Query(statement + objectID);
    std::snprintf(statement, sizeof statement, entryOf.c_str(), "TypicalHeight");
    const std::string displayShown = Query(statement + objectID);
    // What the window shows right of each label, on the label's line.
    auto shownRightOf = [&](const std::string& labelWord, int labelColumn, int valueColumn) {
        const Word label = WaitForWord(editor, labelWord, labelColumn);
        std::string shown;
        for (const Word& w : Words(editor))
            if (w.left >= valueColumn && w.left < valueColumn + 100 && std::abs(w.CentreY() - label.CentreY()) <= 6)
                shown += (shown.empty() ? "" : " ") + w.text;
        return shown;
    };
    // Heights end in a foot mark, which the reader takes for a degree sign.
    auto digits = [](const std::string& text) {
        std::string d;
        for (char c : text)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ')
                d += c;
        return d;
    };
    const Word maximumLabel = WaitForWord(editor, "maximum", kTreeRight);
    const Word displayLabel = WaitForWord(editor, "display", kTreeRight);
    ASSERT_GE(maximumLabel.left, 0);
    ASSERT_GE(displayLabel.left, 0);
    // The value columns are measured from the labels just read. With Maximum at 230, its values
    // are looked for from 340 up to 439.
    const int leftValues = maximumLabel.left + 110, rightValues = displayLabel.left + 100;
    // Query's closing line break is cut off before the comparison.
    EXPECT_EQ(digits(shownRightOf("maximum", kTreeRight, leftValues)), digits(maximumShown.substr(0, maximumShown.size() - 1)));
    EXPECT_EQ(digits(shownRightOf("display", kTreeRight, rightValues)), digits(displayShown.substr(0, displayShown.size() - 1)))
        << "the Display Height shows the entry the stored " << first << " selects";

    // Another Maximum Height: the next entry of the list, chosen by keys in its popup.
    const std::string heights = Query("select DisplayName from Info where InfoType = 10 and InfoName <> 'GH_None' order by InfoID");
    const std::string shownText = maximumShown.substr(0, maximumShown.size() - 1);
    const size_t at = heights.find(shownText + "\n");
    ASSERT_NE(at, std::string::npos) << heights;
    // Steps over the entry and its line break. If the list began with 10' and 15' and 10' were
    // shown, at would be 0, nextStart 4, and next the three characters of 15'.
    const size_t nextStart = at + shownText.size() + 1;
    const std::string next = heights.substr(nextStart, heights.find('\n', nextStart) - nextStart);
    // An empty text means that the entry shown is the last one, with nothing below it to choose.
    ASSERT_FALSE(next.empty());
    // The click goes 40 pixels into the value's column, inside the list's box, on the label's
    // line.
    ASSERT_TRUE(input.Click(editor, leftValues + 40, maximumLabel.CentreY())) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.IsMapped(w) && input.IsPopup(w))
                return true;
        return false;
    }, 20000)) << "the Maximum Height list did not open";
    // Down starts from the entry now selected, so a single press reaches the following one and
    // Return takes it.
    ASSERT_TRUE(input.Key("Down") && input.Key("Return")) << input.Error();
    std::string stored;
    input.WaitFor([&] {
        // The column holds the entry's text, not its InfoID, so the file is compared with next
        // directly.
        stored = Query("select MaximumHeight from Objects where ObjectID = " + objectID);
        return stored == next + "\n";
    }, 20000);
    EXPECT_EQ(stored, next + "\n") << "choosing " << next << " stores that text";

    // The Display Height's next entry chosen the same way; another object
    // and this one again: both lists show what the file now holds.
    const std::string displayText = displayShown.substr(0, displayShown.size() - 1);
    const std::string noneText = Query("select DisplayName from Info where InfoType = 10 and InfoName = 'GH_None'");
    // When the none entry is showing, the first height is expected to come after it, so the first
    // line of heights is taken. Otherwise the next line is cut out as for the maximum. The line
    // break is added to displayText because noneText still has its own.
    const std::string displayNext =
        displayText + "\n" == noneText ? heights.substr(0, heights.find('\n')) : [&] {
            const size_t from = heights.find(displayText + "\n") + displayText.size() + 1;
            return heights.substr(from, heights.find('\n', from) - from);
        }();
    ASSERT_TRUE(input.Click(editor, rightValues + 40, displayLabel.CentreY())) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.IsMapped(w) && input.IsPopup(w))
                return true;
        return false;
    }, 20000)) << "the Display Height list did not open";
    ASSERT_TRUE(input.Key("Down") && input.Key("Return")) << input.Error();
    input.WaitFor([&] {
        stored = Query("select TypicalHeight from Objects where ObjectID = " + objectID);
        return stored == displayNext + "\n";
    }, 20000);
    EXPECT_EQ(stored, displayNext + "\n") << "choosing " << displayNext << " stores that text";
    // The step to another object and back needs a second visible row.
    ASSERT_GE(objects.size(), 2u);
    // The same order as the first query, one row further on, so this ID belongs to objects[1].
    const std::string secondID = Query("select o.ObjectID from Objects o"
                                       " join Subcategories s on s.SubcategoryID = o.SubcategoryID"
                                       " where s.CategoryID = 1 and s.Subcategory = 'Deciduous Trees'"
                                       " order by o.CommonName limit 1 offset 1");
    ASSERT_TRUE(input.Click(editor, objects[1].right + 14, objects[1].CentreY())) << input.Error();
    // The ID appearing in the pane shows that the selection really changed. Going back too early
    // could leave the old contents in place and prove nothing about what was stored.
    ASSERT_GE(WaitForWord(editor, secondID.substr(0, secondID.size() - 1), kTreeRight).left, 0)
        << "the second object did not show";
    ASSERT_TRUE(input.Click(editor, objects[0].right + 14, objects[0].CentreY())) << input.Error();
    // The pointer off the tree, so that no row's tip covers the window.
    ASSERT_TRUE(input.MoveTo(editor, displayLabel.left, displayLabel.top + 260)) << input.Error();
    ASSERT_GE(WaitForWord(editor, objectID, kTreeRight).left, 0) << "the first object did not show again";
    std::string shownAgain;
    // The read is repeated because the pane may still be filling, and a single reading of the
    // picture can be off.
    input.WaitFor([&] {
        shownAgain = digits(shownRightOf("display", kTreeRight, rightValues));
        return shownAgain == digits(displayNext);
    }, 20000);
    EXPECT_EQ(shownAgain, digits(displayNext)) << "the Display Height shows the stored " << displayNext;
    EXPECT_EQ(digits(shownRightOf("maximum", kTreeRight, leftValues)), digits(next));
    input.KeepScreenshot(editor, "proposal-object-information-heights.png");

    // Go is greyed while the object has no web site: its label is lighter
    // than the labels beside it.
    auto darkest = [&](const Word& w) {
        input.Sync(editor);
        const PfImage shot = input.Capture(editor);
        int dark = 255;
        for (int y = w.top; y < w.top + w.height && y < shot.Height(); ++y)
            for (int x = w.left; x < w.left + w.width && x < shot.Width(); ++x) {
                const PfRgba c = shot.Pixel(x, y);
                dark = std::min(dark, (c.r + c.g + c.b) / 3);
            }
        return dark;
    };
    // The Go check needs an object that starts without a web site. Here "\n" means that the row
    // exists and its value is NULL or empty.
    ASSERT_EQ(Query("select coalesce(ContributorWebSite, '') from Objects where ObjectID = " + objectID), "\n");
    // Go's label sits left of the right column's labels, on the Web Site
    // line; greyed, the reader does not see it.
    const Word site = WaitForWord(editor, "site", kTreeRight);
    ASSERT_GE(site.left, 0);
    // A box laid out by hand from its neighbours, since a greyed label can't be located by
    // reading. With Display at 460 it covers columns 422 to 437. Moving the controls in the window
    // means measuring these offsets again.
    const Word go{"Go", displayLabel.left - 38, site.top - 1, 16, site.height + 2};
    // Comparing with the label on the same line, with a margin of 40, avoids a fixed brightness
    // that would depend on the colours in use.
    EXPECT_GT(darkest(go), darkest(site) + 40) << "Go is enabled without a web site";
    // A web site typed into its box: Go is enabled and the text is stored.
    ASSERT_TRUE(input.Click(editor, go.left - 100, go.CentreY()) && input.Sync(editor) && input.Type("www.example.org")) << input.Error();
    input.Sync(editor);
    input.KeepScreenshot(editor, "proposal-object-information-typed.png");
    // Typing is handled by the program in its own time, so the label is watched until it turns
    // dark before the check.
    input.WaitFor([&] { return darkest(go) < darkest(site) + 40; }, 20000);
    EXPECT_LT(darkest(go), darkest(site) + 40) << "Go stays greyed with a web site";
    input.KeepScreenshot(editor, "proposal-object-information-web-site.png");
    input.WaitFor([&] {
        stored = Query("select ContributorWebSite from Objects where ObjectID = " + objectID);
        return stored == "www.example.org\n";
    }, 20000);
    EXPECT_EQ(stored, "www.example.org\n");

    // The Climate Zones picker of the first object without zone 4: zone 4
    // ticked, OK: the InfoIDs of the zones shown are stored.
    const std::string names = Query("select o.CommonName, o.ObjectID, o.ClimateZones from Objects o"
                                    " join Subcategories s on s.SubcategoryID = o.SubcategoryID"
                                    " where s.CategoryID = 1 and s.Subcategory = 'Deciduous Trees'"
                                    " order by o.CommonName");
    // row counts lines in the tree's order, so it can serve as an index into objects. The break
    // leaves it at the object found, as the loop's increment is then skipped.
    size_t row = 0, lineStart = 0;
    std::string zoned, zonedID;
    for (; lineStart < names.size(); ++row) {
        const size_t end = names.find('\n', lineStart);
        const std::string line = names.substr(lineStart, end - lineStart);
        lineStart = end + 1;
        // The added commas make the search match whole IDs only. A list of 14,5 becomes ",14,5,"
        // and holds no ",4,", while 3,4 becomes ",3,4," and does.
        const std::string zonesText = "," + line.substr(line.rfind('|') + 1) + ",";
        if (zonesText.find(",4,") == std::string::npos) {
            zoned = line;
            const size_t bar = line.find('|');
            // Takes the text between the first and the last bar. In "Red Maple|17|3,5" the bars
            // are at 9 and 12, so two characters from 10 give 17.
            zonedID = line.substr(bar + 1, line.rfind('|') - bar - 1);
            break;
        }
    }
    ASSERT_FALSE(zonedID.empty()) << names;
    // objects holds only the rows seen when the subcategory was opened, so an object further down
    // can't be clicked through it.
    ASSERT_LT(row, objects.size()) << "row " << row << " of the tree";
    ASSERT_TRUE(input.Click(editor, objects[row].right + 14, objects[row].CentreY())) << input.Error();
    const Word idLabel = WaitForWord(editor, zonedID, kTreeRight);
    ASSERT_GE(idLabel.left, 0) << "the tree's row " << row << " showed no object " << zoned;
    // Worked out before the picker opens, from the row as it still stands. It joins the zone named
    // 4 with the zones already listed, in InfoID order, using the same comma trick to match whole
    // IDs.
    const std::string expected = Query("select group_concat(InfoID) from (select InfoID from Info where InfoType = 1"
                                       " and (InfoName = '4' or ',' || (select ClimateZones from Objects where ObjectID = " +
                                       zonedID + ") || ',' like '%,' || InfoID || ',%') order by InfoID)");
    const Word zones = WaitForWord(editor, "zones", kTreeRight);
    ASSERT_GE(zones.left, 0);
    const PfXRect editorBox = input.Geometry(editor);
    // The button has no text of its own to find, so it is clicked 29 pixels in from the window's
    // right edge, on the line of the Zones label.
    ASSERT_TRUE(input.Click(editor, static_cast<int>(editorBox.width) - 29, zones.CentreY())) << input.Error();
    const PfXWindow picker = input.WaitForWindow("Select Climate Zones", 20000);
    ASSERT_NE(picker, 0u) << "the Climate Zones button opened no picker";
    ASSERT_TRUE(input.Focus(picker) && input.Sync(picker)) << input.Error();
    // Zone 4 is the fourth row; the first has the focus.
    ASSERT_TRUE(input.Key("Down") && input.Key("Down") && input.Key("Down") && input.Key("space") && input.Sync(picker))
        << input.Error();
    input.KeepScreenshot(picker, "proposal-object-climate-zones.png");
    // The picker has no tree beside it, so the word is looked for across the whole window.
    const Word ok = WaitForWord(picker, "ok");
    ASSERT_GE(ok.left, 0);
    ASSERT_TRUE(input.Click(picker, ok.CentreX(), ok.CentreY())) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Select Climate Zones", 20000));
    input.WaitFor([&] {
        stored = Query("select ClimateZones from Objects where ObjectID = " + zonedID);
        return stored == expected;
    }, 20000);
    EXPECT_EQ(stored, expected) << "zone 4 added to " << zoned;
    // The search above went by the ID 4 and the query by the name 4. This ties the two together:
    // the zone's ID is 4, and it comes first with at least one other zone behind it.
    EXPECT_EQ(expected.substr(0, 2), "4,") << expected;
    input.KeepScreenshot(editor, "proposal-object-information-zone-4.png");
    ASSERT_TRUE(input.Focus(editor) && input.Key("Escape"));
    EXPECT_TRUE(input.WaitForWindowGone(kEditor, 10000)) << "Escape did not close the editor";
}

// Follows one picture from its slot to the Favorites root, into a folder and out again. The stored
// IDs are checked after each move, and the picture's average colour is used to recognise it in
// both windows.
TEST_F(CatalogueBookletMilestone, TheFirstPictureGoesToTheFavoritesAndIsOrganizedThere)
{
    for (const char* tool : {"tesseract", "convert", "python3"})
        if (PfFindProgram(tool).empty())
            GTEST_SKIP() << tool << " is not installed";
    ASSERT_NO_FATAL_FAILURE(StartPastCompanySetup());
    const PfXWindow editor = OpenFirstObject();
    ASSERT_NE(editor, 0u) << "the editor showed no first object";
    const Word tab = WaitForWord(editor, "images", kTreeRight);
    ASSERT_GE(tab.left, 0) << "no Images tab";
    ASSERT_TRUE(input.Click(editor, tab.CentreX(), tab.CentreY())) << input.Error();
    ASSERT_GE(WaitForWord(editor, "default", kTreeRight).left, 0) << "the Images tab did not show";
    input.KeepScreenshot(editor, "proposal-object-images.png");
    // One line of six fields, for the object the editor has just opened and its picture with index
    // 1.
    const std::string first = Query("select o.ObjectID, o.BotanicalName, o.Classification, p.PictureID, p.PictureFileName,"
                                    " s.ImagePath from Objects o"
                                    " join Subcategories s on s.SubcategoryID = o.SubcategoryID"
                                    " join Pictures p on p.ObjectID = o.ObjectID and p.PictureIndex = 1"
                                    " where s.CategoryID = 1 and s.Subcategory = 'Deciduous Trees'"
                                    " order by o.CommonName limit 1");
    std::vector<std::string> fields;
    // Splits at bars and at the line break alike, keeping empty fields in their places. The
    // closing line break adds an empty seventh field, which is why at least six are asked for.
    for (size_t a = 0, b; a <= first.size(); a = b + 1) {
        b = first.find_first_of("|\n", a);
        if (b == std::string::npos)
            b = first.size();
        fields.push_back(first.substr(a, b - a));
    }
    ASSERT_GE(fields.size(), 6u) << first;
    const std::string objectID = fields[0], botanical = fields[1], classification = fields[2], pictureID = fields[3];

    // Slot 1 (the first "Default" and its picture above it) shows the
    // stored picture and its tick; slot 2 holds neither.
    std::vector<Word> defaults;
    // The tab may still be drawing, so reading goes on until the labels of two slots are found.
    // The case must match here, unlike in WaitForWord.
    input.WaitFor([&] {
        defaults.clear();
        for (const Word& w : Words(editor))
            if (w.text == "Default" && w.left > kTreeRight)
                defaults.push_back(w);
        return defaults.size() >= 2;
    }, 20000);
    ASSERT_GE(defaults.size(), 2u);
    // The reader can place labels of one line a pixel or two apart. Tops are therefore grouped
    // into bands of 20: 241 and 243 both fall in band 12, so the left edge decides.
    std::sort(defaults.begin(), defaults.end(), [](const Word& a, const Word& b) {
        return a.top / 20 != b.top / 20 ? a.top < b.top : a.left < b.left;
    });
    // The tick and colour checks all use this one picture, so they describe the same moment as
    // each other.
    const PfImage shot = input.Capture(editor);
    // Counts strongly blue pixels in the strip just left of the label, where the box is. More than
    // 20 are needed, so a few stray pixels don't pass for a tick.
    auto ticked = [&](const Word& label) {
        int blue = 0;
        for (int y = label.top - 3; y < label.top + label.height + 3; ++y)
            for (int x = label.left - 22; x < label.left - 2; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                blue += c.b > 180 && c.r < 120;
            }
        return blue > 20;
    };
    EXPECT_TRUE(ticked(defaults[0])) << "slot 1's Default is not ticked";
    EXPECT_FALSE(ticked(defaults[1])) << "slot 2, without a picture, is ticked";
    // The picture's own colours, read by ImageMagick from the installed file:
    // the mean of its opaque pixels, and of the slot's pixels that are not its
    // pale background.
    std::string installed;
    // The path is found by searching the home for the stored file name. The parent folder has to
    // match as well, so a file of the same name elsewhere isn't taken.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / "home"))
        if (entry.path().filename() == fields[4] && entry.path().parent_path().filename() == "Trees Deciduous")
            installed = entry.path().string();
    ASSERT_FALSE(installed.empty()) << "the first start laid out no " << fields[4];
    // The ! makes ImageMagick ignore the proportions and shrink the whole picture to one pixel,
    // which then holds its average. The format prints that pixel's channels on a scale of 0 to
    // 255.
    const std::string mean = Run({"convert", installed, "-resize", "1x1!", "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"});
    int pr = -1, pg = -1, pb = -1;
    ASSERT_EQ(std::sscanf(mean.c_str(), "%d %d %d", &pr, &pg, &pb), 3) << mean;
    // Looks at an area of 140 by 160 pixels above the label, 22400 in all, and skips pixels above
    // 200 in all three channels. The number left goes to count. With none left a default colour is
    // returned instead of dividing by zero.
    auto slotMean = [&](const Word& label, long& count) {
        long r = 0, g = 0, b = 0;
        count = 0;
        for (int y = label.top - 170; y < label.top - 10; ++y)
            for (int x = label.CentreX() - 70; x < label.CentreX() + 70; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                if (c.r > 200 && c.g > 200 && c.b > 200)
                    continue;
                r += c.r, g += c.g, b += c.b, ++count;
            }
        return count ? PfRgba{uint8_t(r / count), uint8_t(g / count), uint8_t(b / count), 255} : PfRgba{};
    };
    long shown = 0, empty = 0;
    const PfRgba slot1 = slotMean(defaults[0], shown);
    // Only the count matters for the second slot. The limit of 400 leaves room for a frame or a
    // few lines of text.
    slotMean(defaults[1], empty);
    EXPECT_GT(shown, 3000) << "slot 1 shows no picture";
    EXPECT_LT(empty, 400) << "slot 2 shows a picture";
    // The tolerance allows for the picture being scaled to the slot and for pale parts of the
    // picture that slotMean leaves out.
    EXPECT_NEAR(slot1.r, pr, 35);
    EXPECT_NEAR(slot1.g, pg, 35);
    EXPECT_NEAR(slot1.b, pb, 35);

    // Its Add To Favorites, the root "Favorites", OK: one detail row.
    const Word add = WaitForWord(editor, "add", kTreeRight);
    ASSERT_GE(add.left, 0);
    // The click is moved 30 pixels right of the first word, towards the middle of the button's
    // text.
    ASSERT_TRUE(input.Click(editor, add.CentreX() + 30, add.CentreY())) << input.Error();
    const PfXWindow adding = input.WaitForWindow("Add To Favorites", 20000);
    ASSERT_NE(adding, 0u) << "Add To Favorites opened no window";
    ASSERT_TRUE(input.Focus(adding) && input.Sync(adding)) << input.Error();
    input.KeepScreenshot(adding, "proposal-add-to-favorites-opened.png");
    // The root's row, by its open folder's picture; selected as it opens,
    // so its name shows white on the selection.
    std::vector<Row> rootRows;
    ASSERT_TRUE(input.WaitFor([&] {
        input.Sync(adding);
        // The root shows open here, so it is looked for by the open picture. Exactly one is
        // expected, as a new catalogue has no other folder.
        rootRows = RowsOf(input.Capture(adding), kOpenFolder, 0, 100000);
        return rootRows.size() == 1;
    }, 20000)) << "no Favorites root in the chooser";
    ASSERT_TRUE(input.Click(adding, rootRows[0].right + 30, rootRows[0].CentreY()) && input.Sync(adding))
        << input.Error();
    input.KeepScreenshot(adding, "proposal-add-to-favorites.png");
    const Word ok = WaitForWord(adding, "ok");
    ASSERT_GE(ok.left, 0);
    ASSERT_TRUE(input.Click(adding, ok.CentreX(), ok.CentreY())) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Add To Favorites", 20000)) << "Add To Favorites stayed";
    // The join gives the folder's name, so the same query shows both the filing and the later
    // move.
    const std::string detail = "select f.Name, d.ObjectID, d.PictureID from FavoritesDetail d join Favorites f on f.FolderID = d.FolderID";
    std::string rows;
    input.WaitFor([&] {
        rows = Query(detail);
        return !rows.empty();
    }, 20000);
    EXPECT_EQ(rows, "Favorites|" + objectID + "|" + pictureID + "\n");
    const Word close = WaitForWord(editor, "close", kTreeRight);
    ASSERT_GE(close.left, 0) << "the editor shows no Close";
    ASSERT_TRUE(input.Click(editor, close.CentreX(), close.CentreY())) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kEditor, 10000)) << "Close did not close the editor";

    // Tools > Organize Favorites...: the entry under the root.
    ASSERT_TRUE(input.Focus(main) && input.Key("alt+t") && input.Sync(main) && input.Key("o")) << input.Error();
    const PfXWindow organize = input.WaitForWindow("Organize Favorites", 20000);
    ASSERT_NE(organize, 0u) << "Tools > Organize Favorites... opened no window";
    ASSERT_TRUE(input.Focus(organize) && input.Sync(organize)) << input.Error();
    std::vector<Row> entries;
    ASSERT_TRUE(input.WaitFor([&] {
        input.Sync(organize);
        // Only one thing has been filed, so more than one green picture would mean an extra entry.
        entries = RowsOf(input.Capture(organize), kObject, 0, 100000);
        return entries.size() == 1;
    }, 20000)) << "no entry shows in Organize Favorites";
    const std::vector<Row> rootRow = RowsOf(input.Capture(organize), kOpenFolder, 0, 100000);
    ASSERT_EQ(rootRow.size(), 1u) << "the root shows open";
    EXPECT_GT(entries[0].left, rootRow[0].left) << "the entry sits under the root";
    EXPECT_GT(entries[0].top, rootRow[0].bottom);
    ASSERT_TRUE(input.Click(organize, entries[0].right + 30, entries[0].CentreY()) && input.Sync(organize))
        << input.Error();
    // What the details show for the entry: the date it was filed, its
    // botanical name, its classification and its picture.
    const Word created = WaitForWord(organize, "created:");
    ASSERT_GE(created.left, 0) << "the entry's details show no Date Created";
    input.KeepScreenshot(organize, "proposal-organize-favorites-entry.png");
    const std::string filed = Query("select CreateDate from FavoritesDetail");
    int year = 0, month = 0, day = 0;
    // Only the date at the front is read. Reading numbers also drops leading zeros, so a month 03
    // and day 05 are looked for as 3/5 in the window.
    ASSERT_EQ(std::sscanf(filed.c_str(), "%d-%d-%d", &year, &month, &day), 3) << filed;
    // All the details are compared from this single reading, so the window is not read again for
    // each label.
    const std::vector<Word> details = Words(organize);
    // Joins the words right of the label, on its line and starting left of column 260, without
    // spaces. That limit keeps words further right out of the value.
    auto lineAfter = [&](const std::string& label) {
        std::string line;
        for (const Word& at : details)
            if (at.text == label)
                for (const Word& w : details)
                    if (w.left > at.left && std::abs(w.CentreY() - at.CentreY()) <= 4 && w.left < 260)
                        line += w.text;
        return line;
    };
    // Both sides are stripped to letters and digits because lineAfter drops the spaces. "Acer
    // rubrum" is then compared as "Acerrubrum", and punctuation the reader mistakes has no effect.
    auto letters = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (std::isalnum(static_cast<unsigned char>(c)))
                out += c;
        return out;
    };
    bool dateShown = false;
    for (const Word& w : details)
        dateShown |= w.text == std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
    EXPECT_TRUE(dateShown) << "the details show no " << filed;
    EXPECT_EQ(letters(lineAfter("Name:")), letters(botanical));
    EXPECT_EQ(letters(lineAfter("Classification:")), letters(classification));
    {
        // Inside this block details is the window's picture, not the list of words. The same
        // averaging as for the slot is done over the area from 60 to 270 pixels below the Created
        // label.
        const PfImage details = input.Capture(organize);
        long r = 0, g = 0, b = 0, count = 0;
        for (int y = created.top + 60; y < created.top + 270 && y < details.Height(); ++y)
            for (int x = created.left; x < created.left + 220; ++x) {
                const PfRgba c = details.Pixel(x, y);
                if (c.r > 200 && c.g > 200 && c.b > 200)
                    continue;
                r += c.r, g += c.g, b += c.b, ++count;
            }
        ASSERT_GT(count, 3000) << "the details show no thumbnail";
        EXPECT_NEAR(r / count, pr, 35);
        EXPECT_NEAR(g / count, pg, 35);
        EXPECT_NEAR(b / count, pb, 35);
    }

    // The root chosen, Create Folder "Shade Trees".
    ASSERT_TRUE(input.Click(organize, rootRow[0].right + 30, rootRow[0].CentreY()) && input.Sync(organize) &&
                input.Key("alt+c"))
        << input.Error();
    const PfXWindow name = input.WaitForWindow("Create New Folder", 20000);
    ASSERT_NE(name, 0u) << "Create Folder asked for no name";
    ASSERT_TRUE(input.Focus(name) && input.Sync(name) && input.Type("Shade Trees") && input.Key("Return"))
        << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Create New Folder", 20000)) << "the name box stayed";
    std::vector<Row> folders;
    ASSERT_TRUE(input.WaitFor([&] {
        input.Sync(organize);
        // The folder is still empty and so shows closed, while the root is open, which leaves one
        // match.
        folders = RowsOf(input.Capture(organize), kClosedFolder, 0, 100000);
        return folders.size() == 1;
    }, 20000)) << "the new folder's row was not found";
    // The entry dragged onto the folder: its detail row moves there.
    ASSERT_TRUE(input.WaitFor([&] {
        // The entry is looked up again because adding the folder may have moved its row. The drag
        // has to start from its present place.
        input.Sync(organize);
        entries = RowsOf(input.Capture(organize), kObject, 0, 100000);
        return entries.size() == 1;
    }, 20000));
    ASSERT_TRUE(input.Drag(organize, entries[0].right + 30, entries[0].CentreY(), folders[0].right + 30,
                           folders[0].CentreY(), 1, 20))
        << input.Error();
    input.WaitFor([&] {
        rows = Query(detail);
        // True only if the output begins with the folder's name, which means the entry has moved
        // there.
        return rows.rfind("Shade Trees|", 0) == 0;
    }, 20000);
    input.KeepScreenshot(organize, "proposal-organize-favorites-dragged.png");
    EXPECT_EQ(rows, "Shade Trees|" + objectID + "|" + pictureID + "\n") << "the drag did not move the entry";
    EXPECT_EQ(Query("select p.Name, f.Name from Favorites f join Favorites p on f.ParentID = p.FolderID"),
              "Favorites|Shade Trees\n");

    // The folder's own menu, Delete, Yes: the folder and its entry go.
    ASSERT_TRUE(input.WaitFor([&] {
        input.Sync(organize);
        folders.clear();
        // After the drag the folder may show open or closed, so both colours are searched. The
        // root is then left out by its height in the window, with 4 pixels of play.
        for (const PfRgba& colour : {kClosedFolder, kOpenFolder})
            for (const Row& r : RowsOf(input.Capture(organize), colour, 0, 100000))
                if (std::abs(r.CentreY() - rootRow[0].CentreY()) > 4)
                    folders.push_back(r);
        return folders.size() == 1;
    }, 20000)) << "the folder's row was not found after the drag";
    ASSERT_TRUE(input.Click(organize, folders[0].right + 20, folders[0].CentreY(), 3)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.IsMapped(w) && input.IsPopup(w))
                return true;
        return false;
    }, 20000)) << "the folder's menu did not open";
    ASSERT_TRUE(input.Key("d")) << input.Error();
    PfXWindow question = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.FindWindows(kTitle))
            if (input.TopLevel(w) == w && w != main && input.IsMapped(w) && !input.IsPopup(w))
                question = w;
        return question != 0;
    }, 20000)) << "Delete asked nothing";
    ASSERT_TRUE(input.Focus(question) && input.Sync(question) && input.Key("alt+y")) << input.Error();
    // One query covers the folder and its entry, with a word in front to tell which is left if the
    // check fails. The root has no parent and so isn't listed.
    const std::string both = "select 'folder', Name from Favorites where ParentID is not null"
                             " union all select 'entry', ObjectID from FavoritesDetail";
    input.WaitFor([&] {
        rows = Query(both);
        return rows.empty();
    }, 20000);
    EXPECT_EQ(rows, "") << "the deleted folder or its entry is still stored";
    // The query above can't see the root, so this one makes sure that the deletion stopped below
    // it.
    EXPECT_EQ(Query("select Name from Favorites"), "Favorites\n") << "the root stays";
    ASSERT_TRUE(input.Focus(organize) && input.Key("Escape")) << input.Error();
    EXPECT_TRUE(input.WaitForWindowGone("Organize Favorites", 10000));
}

} // namespace
