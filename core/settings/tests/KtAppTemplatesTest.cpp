// The application's templates: the identity of its drawings, the template extension read from the filter table, new drawings from templates, and the desktop's registration of its file types, checked with the desktop's own tools.
#include "core/settings/KtAppTemplates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "core/settings/CAD_Doc.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtDocTemplateRecord.h"
#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "platform/PfShellRegistration.h"
#include "tests/support/kt2/KtTestApp.h"

namespace fs = std::filesystem;

namespace {

// The filter table and the document manager, as the layers above answer them.
class FakeServices : public KtTemplateServices {
public:
    int NativeFilterIndex() override { return native; }
    std::string FilterExtensions(int row) override
    {
        // A row outside the table, including the -1 that stands for no native filter, gives an
        // empty text instead of an access out of bounds.
        return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : std::string();
    }

    std::vector<std::string> rows;
    int native = -1;
};

// The landscape planner's drawings.
class LandscapeApp : public KtAppTemplates {
public:
    using KtAppTemplates::KtAppTemplates;
    std::string GetClassID() override { return "{D1850007-B2E2-11D1-951E-0060B0A2F69F}"; }
    // The trailing ".1" is the version part of the id. The registration also derives the id
    // without it, Tessary.Landscape, and the tests below check both.
    std::string GetTypeID() override { return "Tessary.Landscape.1"; }
    std::string GetTypeName() override { return "Landscape Vozuruz Drawing"; }
};

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        // A variable that was not set before has no saved value and is removed again. Setting it
        // to an empty text would not be the same, since programs can tell the two apart.
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value)
    {
        // The value is saved on the first change alone. If one name is set twice, a second save
        // would record the test's own value and the destructor would put that back.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied at once, because the pointer from getenv may no longer be valid
            // after the setenv or unsetenv that follows.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

std::string ReadText(const fs::path& path)
{
    // A file that cannot be opened yields an empty text, so a missing file shows up as a failed
    // search in the caller's check.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a desktop tool prints, without the final line break.
std::string Ask(const std::vector<std::string>& argv)
{
    std::string out;
    // A non-fatal check is needed here, because the fatal ones return without a value and cannot
    // stand in a function that returns a string. After a failure the output read so far is still
    // returned.
    EXPECT_EQ(PfRunProgram(argv, &out), 0) << argv[0];
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(KtAppTemplates, IdentityOfTheCoreAndOfAnApplication)
{
    KtAppTemplates core;
    EXPECT_EQ(core.GetClassID(), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(core.GetTypeID(), "");
    EXPECT_EQ(core.GetTypeName(), "");
    core.InitTemplates(0);
    ASSERT_EQ(core.Templates().size(), 1u);
    // The template carries its server info even for the null class id. What differs for the core
    // is that the server is not connected.
    EXPECT_TRUE(core.Templates()[0]->HasServerInfo());
    EXPECT_FALSE(core.TemplateSetup().connectServer); // the null class id serves nothing

    LandscapeApp planner;
    planner.InitTemplates(0);
    EXPECT_TRUE(planner.TemplateSetup().connectServer);
    EXPECT_EQ(planner.TemplateSetup().serverClassId, "{D1850007-B2E2-11D1-951E-0060B0A2F69F}");
    const std::vector<std::string> values = planner.GetRegistryValues();
    // The six values are found by position: class id, program path at 1, type id at 3, the type id
    // without its version at 4 and the type name at 5. UpdateRegistry takes the same list back, so
    // the order matters to both.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], "{D1850007-B2E2-11D1-951E-0060B0A2F69F}");
    EXPECT_EQ(values[1], fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(values[3], "Tessary.Landscape.1");
    EXPECT_EQ(values[4], "Tessary.Landscape");
    EXPECT_EQ(values[5], "Landscape Vozuruz Drawing");
}

TEST(KtAppTemplates, TemplateExtensionComesFromTheNativeFilter)
{
    const struct {
        const char* patterns;
        // The extension comes from the first pattern, with its last character replaced by a T in
        // the same case: ".VDN" gives ".VDT" and ".vdn" gives ".vdt". A last character that is no
        // capital letter, as in ".VD1", gets the small t.
        const char* extension;
    } cases[] = {{"*.VDN", ".VDT"}, {"*.vdn;*.vdx", ".vdt"}, {"", ""}, {"*.VD1", ".VDt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patterns);
        FakeServices services;
        // The native row sits between two others, so taking the first or the last row by mistake
        // would give a different extension.
        services.rows = {"*.dxf", c.patterns, "*.dwg"};
        services.native = 1;
        KtAppTemplates app(&services);
        EXPECT_EQ(app.GetTemplateExtension(), c.extension);
    }
    // Here a row exists but native stays at -1, so the table must not be used. The object after it
    // has no services at all and has to give the same empty answer.
    FakeServices none;
    none.rows = {"*.VDN"};
    KtAppTemplates noNative(&none);
    EXPECT_EQ(noNative.GetTemplateExtension(), "");
    KtAppTemplates noTable;
    EXPECT_EQ(noTable.GetTemplateExtension(), "");
}

// The registration in a private data folder, asked back through the desktop's
// own tools: the type of a file, and the program that opens the type.
class KtShellRegistrationTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_data = fs::path(m_folder) / "data";
        // Data and configuration are redirected before anything is registered, so the test neither
        // changes nor reads the file types of the user who runs it. The tools started later
        // inherit these variables.
        m_env.Set("XDG_DATA_HOME", m_data.c_str());
        m_env.Set("XDG_CONFIG_HOME", (fs::path(m_folder) / "config").c_str());
        // The tools answer for the plain desktop, not for whichever one the
        // machine runs.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
            m_env.Set(name, nullptr);
        m_services.rows = {"*.dxf", "*.vdn;*.vdx"};
        m_services.native = 1;
        m_app.InitTemplates(0);
    }
    fs::path Make(const char* name)
    {
        const fs::path path = fs::path(m_folder) / name;
        // The files have the same plain text content, so the types the tools report can differ
        // only because of the file names.
        std::ofstream(path) << "content\n";
        return path;
    }

    ScopedEnvironment m_env;
    fs::path m_data;
    // This member has to stay above m_app, which is given its address when it is constructed.
    // Members are built in the order they are declared.
    FakeServices m_services;
    LandscapeApp m_app{&m_services};
};

TEST_F(KtShellRegistrationTest, DesktopFindsOurTypesAndOurProgram)
{
    ASSERT_TRUE(m_app.RegisterShellFileTypes(false));
    const std::string desktop = "halvern-verdigotest.desktop";
    ASSERT_TRUE(fs::exists(m_data / "applications" / desktop));
    // The validator prints its complaints and stays silent about a correct entry, so an empty
    // answer is the expected result.
    EXPECT_EQ(Ask({"desktop-file-validate", (m_data / "applications" / desktop).string()}), "");

    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        {"plan.vdn", "application/x-tessary-landscape"},
        {"PLAN.VDN", "application/x-tessary-landscape"},
        {"Trees.SLB", "application/x-vozuruz-symbol"},
        {"start.d", "application/x-vozuruz-macro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = Make(c.file).string();
        // GLib's answer, which the toolkit's file choosers and file managers use.
        const std::string gio = Ask({"gio", "info", "-a", "standard::content-type", file});
        // The tool prints other lines about the file as well, so the type is searched for in the
        // output and not compared with all of it.
        EXPECT_NE(gio.find(std::string("standard::content-type: ") + c.type), std::string::npos) << gio;
        // The plain desktop's tool lets the system's own types keep their
        // extensions (".d" is also D source), so it is asked only for ours alone.
        if (std::string(c.file) != "start.d") {
            EXPECT_EQ(Ask({"xdg-mime", "query", "filetype", file}), c.type);
        }
        // This asks the second half of the registration: the type found for the file must in turn
        // lead to the program's desktop entry. It holds for the macro type too, whose extension is
        // shared.
        EXPECT_EQ(Ask({"xdg-mime", "query", "default", c.type}), desktop);
    }
    const std::string entry = ReadText(m_data / "applications" / desktop);
    EXPECT_NE(entry.find("Name=VerdigoTest\n"), std::string::npos) << entry;
    // The path stands in quotes so that spaces do not split it, and %F lets the desktop hand over
    // several files in one start.
    EXPECT_NE(entry.find("Exec=\"" + fs::read_symlink("/proc/self/exe").string() + "\" %F\n"), std::string::npos)
        << entry;
}

TEST_F(KtShellRegistrationTest, UpdateRegistryRefreshesTheRegistration)
{
    std::vector<std::string> values = m_app.GetRegistryValues();
    ASSERT_TRUE(m_app.UpdateRegistry(values));
    const fs::path package = m_data / "mime" / "packages" / "halvern-x-tessary-landscape.xml";
    EXPECT_NE(ReadText(package).find("<comment>Landscape Vozuruz Drawing</comment>"), std::string::npos);

    // The characters & and < have a meaning in XML, so the new name must be escaped in the package
    // file. The settings store below holds it as it was given.
    values[5] = "Garden & Landscape <Plan>";
    ASSERT_TRUE(m_app.UpdateRegistry(values));
    EXPECT_NE(ReadText(package).find("<comment>Garden &amp; Landscape &lt;Plan&gt;</comment>"), std::string::npos)
        << ReadText(package);
    // The desktop's own database has the new name too.
    EXPECT_NE(ReadText(m_data / "mime" / "application" / "x-tessary-landscape.xml").find("Garden &amp; Landscape"),
              std::string::npos);
    // The pairs of the registration are kept in the settings store.
    EXPECT_EQ(KtRegSettings().GetString(PfSettingsRoot::CurrentUser, "Software\\Classes\\Tessary.Landscape", ""),
              "Garden & Landscape <Plan>");
    // CurVer under the id without a version names the id with it, so a lookup of Tessary.Landscape
    // leads on to Tessary.Landscape.1.
    EXPECT_EQ(KtRegSettings().GetString(PfSettingsRoot::CurrentUser, "Software\\Classes\\Tessary.Landscape\\CurVer", ""),
              "Tessary.Landscape.1");
}

TEST_F(KtShellRegistrationTest, WithoutTheDesktopToolsTheFilesAreStillWritten)
{
    const fs::path empty = fs::path(m_folder) / "no-tools";
    fs::create_directories(empty);
    // With PATH pointing to an empty folder none of the desktop's tools can be found. Registration
    // must still succeed, since the files it writes are complete without the caches.
    m_env.Set("PATH", empty.c_str());
    ASSERT_TRUE(m_app.RegisterShellFileTypes(true));
    for (const char* file : {"mime/packages/halvern-x-tessary-landscape.xml", "mime/packages/halvern-x-vozuruz-symbol.xml",
                             "mime/packages/halvern-x-vozuruz-macro.xml", "applications/halvern-verdigotest.desktop"})
        EXPECT_TRUE(fs::exists(m_data / file)) << file;
    // Nothing refreshed the caches.
    EXPECT_FALSE(fs::exists(m_data / "mime" / "mime.cache"));
    EXPECT_FALSE(fs::exists(m_data / "applications" / "mimeinfo.cache"));
}

TEST_F(KtShellRegistrationTest, ProgramPathsAreQuotedForTheDesktop)
{
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/opt/verdigo/vozuruz", "Exec=\"/opt/verdigo/vozuruz\" %F\n"},
        {"/opt/Garden Tools 50%/viewer", "Exec=\"/opt/Garden Tools 50%%/viewer\" %F\n"},
        {"/opt/$HOME/a\"b", "Exec=\"/opt/\\\\$HOME/a\\\\\"b\" %F\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        PfShellProgram program = m_app.ShellProgram(m_app.GetRegistryValues());
        // The path alone is replaced, so the rest of the entry stays valid and the validator's
        // answer depends on the quoting.
        program.program = c.program;
        ASSERT_TRUE(PfRegisterShellTypes(program, {}));
        const fs::path file = m_data / "applications" / "halvern-verdigotest.desktop";
        EXPECT_NE(ReadText(file).find(c.exec), std::string::npos) << ReadText(file);
        EXPECT_EQ(Ask({"desktop-file-validate", file.string()}), "");
    }
    PfShellProgram broken = m_app.ShellProgram(m_app.GetRegistryValues());
    // An entry in a desktop file ends with its line, so a name with a line break would spill into
    // a second entry. It has to be refused with an error text.
    broken.name = "Two\nLines";
    std::string error;
    EXPECT_FALSE(PfRegisterShellTypes(broken, {}, &error));
    EXPECT_NE(error.find("line break"), std::string::npos);
}

} // namespace

namespace {

// The open documents are found by their absolute path, spelled exactly.
TEST(KtAppTemplates, AnOpenDocumentIsFoundByItsExactAbsolutePath)
{
    EXPECT_EQ(CAD_DocIsOpen("/tmp/garden.vdn"), nullptr) << "no application";
    KtAppTemplates app;
    app.InitTemplates(0);
    ASSERT_EQ(KtGetAppTemplates(), &app);
    KtDocTemplateRecord& tmpl = *app.Templates()[0];
    // These pointers are made-up addresses that serve as identities. The test compares them and
    // must not read through them.
    auto* garden = reinterpret_cast<KtDoc*>(0x1000);
    auto* untitled = reinterpret_cast<KtDoc*>(0x2000);
    // The untitled document has an empty path. The search for an empty text further down must not
    // find it, or each new drawing would count as already open.
    tmpl.AddDocument(untitled, "");
    // The path is stored with a "./" in it and looked up in other spellings, so both sides have to
    // be normalised before they are compared.
    tmpl.AddDocument(garden, "/tmp/plans/./garden.vdn");
    EXPECT_EQ(CAD_DocIsOpen("/tmp/plans/garden.vdn"), garden);
    EXPECT_EQ(CAD_DocIsOpen("/tmp/plans/x/../garden.vdn"), garden);
    EXPECT_EQ(CAD_DocIsOpen("/tmp/plans/Garden.vdn"), nullptr) << "another file on a case-sensitive file system";
    EXPECT_EQ(CAD_DocIsOpen(""), nullptr);
    EXPECT_EQ(CAD_DocIsOpen(nullptr), nullptr);
    const std::string here = std::filesystem::current_path().string();
    // Setting a new path replaces the old one for the same document. The lookup uses the current
    // folder, read just before, to spell out the absolute path.
    tmpl.SetDocumentPath(garden, "beds.vdn");
    EXPECT_EQ(CAD_DocIsOpen((here + "/beds.vdn").c_str()), garden) << "a relative path is made absolute";
    tmpl.RemoveDocument(garden);
    EXPECT_EQ(CAD_DocIsOpen((here + "/beds.vdn").c_str()), nullptr);
    {
        // A second object is made while the first still lives, and it must not take over the
        // global place. The scope ends its life before app is destroyed.
        KtAppTemplates second;
        EXPECT_EQ(KtGetAppTemplates(), &app) << "the first application keeps the place";
    }
}

// A path longer than the fixed buffers of old is found all the same: the
// save dialog relies on it to refuse saving one drawing over another.
TEST(KtAppTemplates, AnOpenDocumentWithALongPathIsFound)
{
    KtAppTemplates app;
    app.InitTemplates(0);
    KtDocTemplateRecord& tmpl = *app.Templates()[0];
    auto* beds = reinterpret_cast<KtDoc*>(0x3000);
    std::string folder = "/tmp";
    // The folder grows from 4 by 26 characters a step: 290 after eleven steps, 316 after twelve,
    // where the loop ends. With "/beds.vdn" the path is 325 characters long. None of these folders
    // is created, so the lookup cannot depend on the disk.
    while (folder.size() < 300)
        folder += "/a-rather-long-folder-name";
    const std::string path = folder + "/beds.vdn";
    ASSERT_GT(path.size(), 300u);
    tmpl.AddDocument(beds, path);
    EXPECT_EQ(CAD_DocIsOpen(path.c_str()), beds);
    EXPECT_EQ(CAD_DocIsOpen((folder + "/./beds.vdn").c_str()), beds);
    EXPECT_EQ(CAD_DocIsOpen((folder + "/lawn.vdn").c_str()), nullptr);
    tmpl.RemoveDocument(beds);
}

} // namespace
