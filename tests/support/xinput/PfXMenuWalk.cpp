#include "tests/support/xinput/PfXMenuWalk.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/PfImageCodec.h"

namespace {

// How long a menu or a row's highlight may take to show.
constexpr int kMenuMs = 4000;
// How long a submenu may take to show its first enabled row highlighted.
constexpr int kSubmenuRowMs = 5000;
// The most rows one popup can hold.
constexpr int kMostRows = 80;

// The highlight of a chosen row: the theme's selection blue.
bool IsSelection(const PfRgba& p) { return p.b >= 150 && p.b - p.r >= 70 && p.g > p.r; }
bool IsInk(const PfRgba& p) { return p.r < 110 && p.g < 110 && p.b < 110; }

// The number of pixels that differ between two pictures of one window; all
// of them when the sizes differ.
long Differing(const PfImage& a, const PfImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return long(std::max(a.Width() * a.Height(), b.Width() * b.Height())) + 1;
    long n = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i)
        n += !(a.Pixels()[i] == b.Pixels()[i]);
    return n;
}

// What a shell command prints.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

PfXMenuWalk::PfXMenuWalk(PfXInput& input, PfXWindow main, PfXMenuWalkOptions options)
    : m_input(input), m_main(main), m_options(std::move(options))
{
}

bool PfXMenuWalk::Fail(const std::string& what)
{
    m_error = what;
    if (!m_input.Error().empty())
        m_error += " (" + m_input.Error() + ")";
    return false;
}

std::string PfXMenuWalk::Words(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        if (std::isalnum(c))
            out += char(std::tolower(c));
    return out;
}

std::vector<PfXWindow> PfXMenuWalk::Popups() const
{
    std::vector<PfXWindow> shown;
    for (PfXWindow w : m_input.TopLevels())
        if (m_input.IsPopup(w)) {
            // A tool tip is no menu: a menu is taller than one row.
            const PfXRect r = m_input.Geometry(w);
            if (r.height > 30 || r.width > 60)
                shown.push_back(w);
        }
    // A submenu shows after the menu it belongs to, but its window need not
    // lie above that menu's: the toolkit keeps a menu's window while it is
    // hidden, and shows it again where it lay. The popups are told in the
    // order the walk saw them come; those seen together, bottom first.
    const auto has = [](const std::vector<PfXWindow>& in, PfXWindow w) {
        return std::find(in.begin(), in.end(), w) != in.end();
    };
    std::vector<PfXWindow> ordered;
    for (PfXWindow w : m_popupOrder)
        if (has(shown, w))
            ordered.push_back(w);
    for (PfXWindow w : shown)
        if (!has(ordered, w))
            ordered.push_back(w);
    m_popupOrder = ordered;
    return ordered;
}

std::vector<PfXWindow> PfXMenuWalk::Windows() const
{
    std::vector<PfXWindow> windows;
    for (PfXWindow w : m_input.TopLevels())
        if (!m_input.IsPopup(w))
            windows.push_back(w);
    return windows;
}

PfImage PfXMenuWalk::Main() { return m_input.Capture(m_main); }

PfXMenuWalk::Band PfXMenuWalk::Highlight(const PfImage& popup) const
{
    Band band;
    for (int y = 0; y < popup.Height(); ++y) {
        int blue = 0;
        for (int x = 0; x < popup.Width(); ++x)
            blue += IsSelection(popup.Pixel(x, y));
        const bool row = blue * 2 > popup.Width();
        if (row && !band.found())
            band.top = y;
        if (row)
            band.bottom = y;
        if (!row && band.found())
            break;
    }
    return band;
}

PfImage PfXMenuWalk::Ink(const PfImage& shot, int x0, int y0, int width, int height, bool lightOnDark)
{
    // The words made dark on light.
    PfImage part(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const PfRgba p = shot.Pixel(x0 + x, y0 + y);
            const bool ink = lightOnDark ? std::min({ p.r, p.g, p.b }) > 170 : std::max({ p.r, p.g, p.b }) < 140;
            part.SetPixel(x, y, ink ? PfRgba::Opaque(0, 0, 0) : PfRgba::Opaque(255, 255, 255));
        }
    return part;
}

std::vector<std::string> PfXMenuWalk::ReadAll(const std::vector<PfImage>& parts) const
{
    // Each part made large and read as one line; all in one run of each
    // tool, which on a busy machine costs far less than a run a part.
    std::vector<std::string> texts(parts.size(), "?");
    if (parts.empty())
        return texts;
    std::string files, list;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::vector<uint8_t> png;
        if (!PfEncodePng(parts[i], png))
            return texts;
        const std::string path = m_options.scratch + "/menu-words-" + std::to_string(i) + ".png";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        files += " '" + path + "'";
        list += path + "\n";
    }
    const std::string listPath = m_options.scratch + "/menu-words.txt";
    std::ofstream(listPath) << list;
    std::string text = Output("mogrify -bordercolor white -border 8 -resize 300%" + files + " && tesseract '"
        + listPath + "' stdout --psm 7 2>/dev/null");
    // One page a part, parted by form feeds.
    std::vector<std::string> pages(1);
    for (char c : text) {
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += c;
    }
    if (pages.size() != parts.size())
        return texts;
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string& page = pages[i];
        while (!page.empty() && std::isspace(static_cast<unsigned char>(page.back())))
            page.pop_back();
        size_t first = 0;
        while (first < page.size() && std::isspace(static_cast<unsigned char>(page[first])))
            ++first;
        page.erase(0, first);
        if (!page.empty())
            texts[i] = page;
    }
    return texts;
}

PfImage PfXMenuWalk::RowInk(const PfImage& popup, const Band& band)
{
    return Ink(popup, 0, band.top, popup.Width(), band.bottom - band.top + 1, true);
}

std::vector<int> PfXMenuWalk::Titles(bool read)
{
    std::vector<int> titles;
    m_titleNames.clear();
    const PfImage shot = Main();
    if (shot.IsEmpty())
        return titles;
    // The bar's words: the first rows from the top that hold ink.
    int top = -1, bottom = -1;
    for (int y = 0; y < std::min(shot.Height(), 40); ++y) {
        bool ink = false;
        for (int x = 0; x < shot.Width() && !ink; ++x)
            ink = IsInk(shot.Pixel(x, y));
        if (ink && top < 0)
            top = y;
        if (ink)
            bottom = y;
        if (!ink && top >= 0)
            break;
    }
    if (top < 0)
        return titles;
    m_menuBarY = (top + bottom) / 2;
    std::vector<PfImage> names;
    // Word groups along it; a gap wider than a space parts two titles.
    int start = -1, last = -1;
    for (int x = 0; x <= shot.Width(); ++x) {
        bool ink = false;
        for (int y = top; x < shot.Width() && y <= bottom && !ink; ++y)
            ink = IsInk(shot.Pixel(x, y));
        if (ink) {
            if (start < 0)
                start = x;
            last = x;
        } else if (start >= 0 && x - last > 10) {
            titles.push_back((start + last) / 2);
            if (read) {
                const int x0 = std::max(0, start - 3), y0 = std::max(0, top - 3);
                names.push_back(Ink(shot, x0, y0, std::min(shot.Width() - x0, last - start + 7),
                    std::min(shot.Height() - y0, bottom - top + 7), false));
            }
            start = -1;
        }
    }
    if (read)
        m_titleNames = ReadAll(names);
    return titles;
}

bool PfXMenuWalk::CloseMenus()
{
    // Each Escape closes one popup, once the program has read it: the one
    // that closed nothing is not given again.
    bool taken = true;
    for (int i = 0; i < 8 && taken && !Popups().empty(); ++i) {
        const size_t open = Popups().size();
        if (!m_input.Key("Escape") || !m_input.Sync(m_main, 20000))
            return Fail("the program did not answer Escape");
        taken = m_input.WaitFor([&] { return Popups().size() < open; }, 1000);
    }
    // A menu that takes no Escape (its program gave the keyboard to another
    // of its windows) closes by a click on its title, as a person closes it.
    if (!Popups().empty() && m_lastTitleX >= 0 && m_input.Sync(m_main, 20000) && !Popups().empty()) {
        m_input.Click(m_main, m_lastTitleX, m_menuBarY);
        m_input.Sync(m_main, 20000);
    }
    if (!m_input.WaitFor([&] { return Popups().empty(); }, kMenuMs)) {
        std::string shown;
        for (PfXWindow w : Popups()) {
            const PfXRect r = m_input.Geometry(w);
            shown += " " + std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+"
                + std::to_string(r.y);
        }
        return Fail("a menu stays open after Escape:" + shown);
    }
    return true;
}

bool PfXMenuWalk::Reach(size_t level, const Step& step)
{
    const auto band = [&] {
        const std::vector<PfXWindow> popups = Popups();
        return popups.size() > level ? Highlight(m_input.Capture(popups[level])) : Band{};
    };
    // The row's count of Down keys at once (a popup a submenu row opened
    // shows its first row highlighted), then the highlight seen on it.
    // A submenu's first row shows highlighted a moment after its popup.
    Band now;
    m_input.WaitFor([&] { return (now = band()).found(); }, level > 0 ? kSubmenuRowMs : 0);
    const int presses = step.index + (now.found() ? 0 : 1);
    for (int i = 0; i < presses; ++i)
        if (!m_input.Key("Down"))
            return Fail("the Down key could not be given");
    if (!m_input.Sync(m_main, 20000))
        return Fail("the program did not answer Down");
    if (m_input.WaitFor([&] { return band().top == step.top; }, 3000))
        return true;
    std::fprintf(stderr, "menu walk: the row at %d of popup %zu not reached at once: one Down at a time\n", step.top,
        level);
    // The rows changed since they were counted: one Down at a time. A popup
    // that shows no highlighted row after a few Downs is not being read (its
    // program has not drawn it): the way is taken again from the bar.
    int first = -2, previous = -2, unseen = 0;
    for (int i = 0; i < kMostRows; ++i) {
        if (Popups().size() <= level) {
            m_input.KeepScreenshot(m_input.Root(), "menu-walk-menu-closed.png");
            return Fail("the menu closed on the way to a row");
        }
        const Band seen = band();
        if (seen.top == step.top)
            return true;
        if (seen.found() && seen.top == first)
            return false;
        unseen = seen.found() ? 0 : unseen + 1;
        if (unseen > 4) {
            const std::vector<PfXWindow> popups = Popups();
            if (popups.size() > level)
                m_input.KeepScreenshot(popups[level], "menu-walk-no-highlight.png");
            return Fail("no row of the popup shows highlighted");
        }
        if (first == -2 && seen.found())
            first = seen.top;
        previous = seen.top;
        if (!m_input.Key("Down") || !m_input.Sync(m_main, 20000))
            return Fail("the program did not answer Down");
        // The highlight moves on, unless one row alone is enabled.
        m_input.WaitFor([&] { return band().top != previous; }, 3000);
    }
    return false;
}

bool PfXMenuWalk::DropMenu(int titleX)
{
    if (!CloseMenus())
        return false;
    const PfXRect screen = m_input.Geometry(m_input.Root());
    // A row may have the program lay its window out anew (another menu
    // bar, other bars): the title is clicked once it shows again.
    m_input.WaitFor([&] {
        const std::vector<int> titles = Titles();
        return std::find(titles.begin(), titles.end(), titleX) != titles.end();
    }, 20000);
    bool shown = false;
    m_lastTitleX = titleX;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        if (!m_input.Click(m_main, titleX, m_menuBarY) || !m_input.Sync(m_main, 20000))
            return Fail("the menu bar did not answer a click");
        shown = m_input.WaitFor([&] { return Popups().size() == 1; }, kMenuMs);
    }
    if (!shown) {
        m_input.KeepScreenshot(m_input.Root(), "menu-walk-no-menu.png");
        return Fail("no menu dropped from the title at x " + std::to_string(titleX));
    }
    // The pointer leaves the bar for the screen's corner, where no menu lies.
    if (!m_input.MoveTo(m_input.Root(), screen.width - 1, screen.height - 1) || !m_input.Sync(m_main, 20000))
        return Fail("the pointer did not move");
    return true;
}

bool PfXMenuWalk::Open(int titleX, const std::vector<Step>& path)
{
    // A busy program may drop a key between two popups: the way is taken
    // once more before the walk gives up.
    if (OpenOnce(titleX, path))
        return true;
    if (m_error.empty())
        return false;
    m_error.clear();
    return OpenOnce(titleX, path);
}

bool PfXMenuWalk::OpenOnce(int titleX, const std::vector<Step>& path)
{
    if (!DropMenu(titleX))
        return false;
    for (size_t level = 0; level < path.size(); ++level) {
        if (!Reach(level, path[level]))
            return false;
        if (level + 1 == path.size())
            break;
        if (!m_input.Key("Return") || !m_input.Sync(m_main, 60000))
            return Fail("the program did not answer Return");
        if (!m_input.WaitFor([&] { return Popups().size() == level + 2; }, kMenuMs))
            return Fail("a submenu did not open");
    }
    return true;
}

bool PfXMenuWalk::WalkLevel(int titleX, const std::vector<Step>& path, const std::string& prefix)
{
    // The popup of this level, opened with the rows before it, and its
    // enabled rows in the order Down reaches them.
    const size_t level = path.size();
    if (!Open(titleX, path))
        return m_error.empty();
    if (level > 0) {
        if (!m_input.Key("Return") || !m_input.Sync(m_main, 60000))
            return Fail("the program did not answer Return");
        if (!m_input.WaitFor([&] { return Popups().size() == level + 1; }, kMenuMs))
            return Fail("the submenu " + prefix + " did not open");
    }
    struct Row {
        int top;
        std::string name;
    };
    std::vector<Row> rows;
    // A submenu's first row shows highlighted a moment after its popup.
    PfImage popup;
    Band band;
    m_input.WaitFor([&] {
        const std::vector<PfXWindow> now = Popups();
        if (now.size() <= level)
            return false;
        popup = m_input.Capture(now[level]);
        band = Highlight(popup);
        return band.found();
    }, level > 0 ? kSubmenuRowMs : 0);
    std::vector<PfImage> words;
    if (band.found()) {
        rows.push_back({ band.top, "" });
        words.push_back(RowInk(popup, band));
    }
    // A submenu whose rows are all greyed shows none highlighted, and the
    // keys go on to the menu it belongs to: no Down is given there.
    for (int i = 0; i < kMostRows && (level == 0 || !rows.empty()); ++i) {
        const int previous = band.top;
        if (!m_input.Key("Down") || !m_input.Sync(m_main, 20000))
            return Fail("the program did not answer Down");
        m_input.WaitFor([&] {
            const std::vector<PfXWindow> now = Popups();
            if (now.size() <= level)
                return false;
            popup = m_input.Capture(now[level]);
            band = Highlight(popup);
            return band.found() && band.top != previous;
        }, 4000);
        if (!band.found())
            break;
        if (!rows.empty() && band.top == rows.front().top)
            break;
        if (band.top == previous)
            break;
        rows.push_back({ band.top, "" });
        words.push_back(RowInk(popup, band));
    }
    const std::vector<std::string> names = ReadAll(words);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].name = names[i];
    std::fprintf(stderr, "menu walk: %s: %zu rows read\n", prefix.c_str(), rows.size());
    if (!CloseMenus())
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<Step> to = path;
        to.push_back({ rows[i].top, int(i) });
        const std::string name = prefix + " > " + rows[i].name;
        if (m_options.skip && m_options.skip(Words(rows[i].name))) {
            m_rows.push_back({ name, PfXMenuWalkRow::eOutcome::Skipped });
            Told(m_rows.back());
            continue;
        }
        if (!TryRow(titleX, to, name))
            return false;
    }
    return true;
}

bool PfXMenuWalk::TryRow(int titleX, const std::vector<Step>& path, const std::string& name)
{
    // What the main window shows once a menu was dropped and put away (the
    // status line shows a row's help meanwhile, and its own text after).
    if (!DropMenu(titleX) || !CloseMenus() || !m_input.Sync(m_main, 20000))
        return Fail(name + ": " + m_error);
    const std::vector<PfXWindow> before = Windows();
    PfImage baseline = Main(), still;
    m_input.WaitFor([&] {
        // Two looks this far apart alike: the window has stopped drawing.
        Pause(150);
        still = Main();
        const bool same = Differing(still, baseline) == 0;
        baseline = still;
        return same;
    }, 3000);

    if (!Open(titleX, path)) {
        if (!m_error.empty())
            return Fail(name + ": " + m_error);
        m_rows.push_back({ name, PfXMenuWalkRow::eOutcome::Lost });
        Told(m_rows.back());
        return CloseMenus();
    }
    if (!m_input.Key("Return") || !m_input.Sync(m_main, 60000))
        return Fail(name + ": the program did not answer Return");
    // A submenu opens beside the row, or the menu closes (once the program
    // is done with what the row started, when that keeps it busy).
    const size_t level = path.size();
    m_input.WaitFor([&] {
        const size_t n = Popups().size();
        return n == 0 || n > level;
    }, 30000);
    if (Popups().size() > level) {
        if (!CloseMenus())
            return false;
        return WalkLevel(titleX, path, name);
    }

    // The program has taken up what the row posted.
    if (!m_input.Sync(m_main, 60000))
        return Fail(name + ": the program did not answer after the row");
    PfXMenuWalkRow row{ name, PfXMenuWalkRow::eOutcome::Silent };
    const auto isNew = [&](PfXWindow w) { return std::find(before.begin(), before.end(), w) == before.end(); };
    PfImage previous = baseline;
    PfXWindow opened = 0;
    m_input.WaitFor([&] {
        for (PfXWindow w : Windows())
            if (isNew(w)) {
                row.outcome = PfXMenuWalkRow::eOutcome::Window;
                opened = w;
                return true;
            }
        if (!Popups().empty()) {
            row.outcome = PfXMenuWalkRow::eOutcome::Window;
            return true;
        }
        // A change that stands: two pictures alike, unlike the baseline.
        const PfImage now = Main();
        const bool changed = Differing(now, previous) == 0 && Differing(now, baseline) > 4;
        previous = now;
        if (changed)
            row.outcome = PfXMenuWalkRow::eOutcome::Change;
        // The next look a while after, so that two alike mean it stands.
        Pause(100);
        return changed;
    }, m_options.quietMs);
    const std::string words = Words(name.substr(name.rfind('>') + 1));
    if (row.outcome == PfXMenuWalkRow::eOutcome::Silent && m_options.quiet && m_options.quiet(words))
        row.outcome = PfXMenuWalkRow::eOutcome::Quiet;
    m_rows.push_back(row);
    Told(row);
    // What the row showed, for a person to look at.
    const std::string shot = "menu-walk-" + std::to_string(m_rows.size()) + "-" + Words(name) + ".png";
    if (opened && m_input.Sync(opened, 5000))
        m_input.KeepScreenshot(opened, shot);
    else
        m_input.KeepScreenshot(m_main, shot);

    // What the row opened is closed, and the main window has its Escape.
    CloseNewWindows(before);
    if (!CloseMenus())
        return false;
    if (!m_error.empty())
        return Fail(name + ": " + m_error);
    if (!m_input.Key("Escape") || !m_input.Sync(m_main, 20000))
        return Fail(name + ": the program did not answer Escape");
    if (m_options.tidy)
        m_options.tidy();
    return true;
}

void PfXMenuWalk::CloseNewWindows(const std::vector<PfXWindow>& before)
{
    for (int round = 0; round < 12; ++round) {
        PfXWindow newest = 0;
        // A second box may follow the first one closed.
        m_input.WaitFor([&] {
            for (PfXWindow w : Windows())
                if (std::find(before.begin(), before.end(), w) == before.end())
                    newest = w;
            return newest != 0;
        }, round == 0 ? 200 : 700);
        if (newest == 0)
            return;
        // The box answers before its Escape; another program's window may
        // answer no ping, and then Escape is given all the same.
        m_input.Sync(newest, 10000);
        // A window that closed itself meanwhile (a box a busy program took
        // down, a window another replaced) needs no Escape.
        if (!m_input.IsMapped(newest))
            continue;
        // Under a window manager the box has the keyboard once the manager
        // gave it: the Escape waits for that.
        if (!m_input.Focus(newest)) {
            Fail("could not give the keyboard to a row's window");
            return;
        }
        m_input.WaitFor([&] { return m_input.HasFocus(newest); }, 5000);
        if (!m_input.Key("Escape")) {
            Fail("could not give Escape to a row's window");
            return;
        }
        const auto gone = [&] {
            for (PfXWindow w : Windows())
                if (w == newest)
                    return false;
            return true;
        };
        if (m_input.WaitFor(gone, 3000))
            continue;
        m_input.RequestClose(newest);
        if (!m_input.WaitFor(gone, 5000)) {
            Fail("the window \"" + m_input.Title(newest) + "\" a row opened does not close");
            return;
        }
    }
    Fail("a row's windows keep coming");
}

bool PfXMenuWalk::Run()
{
    m_rows.clear();
    m_error.clear();
    // The bar once the window's layout stands still.
    std::vector<int> titles, last{ -1 };
    m_input.WaitFor([&] {
        titles = Titles();
        const bool still = !titles.empty() && titles == last;
        last = titles;
        // The next look a while after, so that two alike mean it stands.
        Pause(300);
        return still;
    }, 60000);
    if (titles.empty())
        return Fail("no menu bar found");
    Titles(true);
    const std::vector<std::string> names = m_titleNames;
    for (size_t i = 0; i < titles.size(); ++i) {
        const std::string name = names[i];
        if (m_options.title && !m_options.title(i, Words(name)))
            continue;
        // The bar as it stood at the start: a row that changed it (closed
        // the drawing) had the tidy step put it back. Under a window manager
        // the main window has the keyboard back a moment after a row's box
        // closed, and until then draws its titles greyed, with no ink for
        // the reading: the walk waits for the bar to read as it did.
        std::vector<int> now;
        if (!m_input.WaitFor([&] { return (now = Titles()) == titles; }, 10000)) {
            const auto list = [](const std::vector<int>& xs) {
                std::string out;
                for (int x : xs)
                    out += " " + std::to_string(x);
                return out;
            };
            m_input.KeepScreenshot(m_main, "menu-walk-bar-changed.png");
            return Fail("the menu bar changed before " + name + ": its titles stood at" + list(titles) + ", now at"
                + list(now));
        }
        if (!WalkLevel(titles[i], {}, name))
            return false;
    }
    return true;
}

std::string PfXMenuWalk::Silent() const
{
    std::string out;
    for (const PfXMenuWalkRow& row : m_rows)
        if (row.outcome == PfXMenuWalkRow::eOutcome::Silent)
            out += row.path + "\n";
    return out;
}

namespace {
const char* const kOutcome[] = { "window", "change", "SILENT", "skipped", "greyed since", "quiet as expected" };
}

void PfXMenuWalk::Told(const PfXMenuWalkRow& row) const
{
    static const auto start = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "menu walk %6.1f s: %s: %s\n", seconds, row.path.c_str(), kOutcome[int(row.outcome)]);
}

std::string PfXMenuWalk::Report() const
{
    std::string out;
    for (const PfXMenuWalkRow& row : m_rows)
        out += row.path + ": " + kOutcome[int(row.outcome)] + "\n";
    return out;
}
