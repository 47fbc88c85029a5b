/*
 * Sets up the application's document templates and registers its file types with the desktop.
 * InitTemplates fills m_setup and gives the templates their extension; ShellFileTypes later reads
 * both, so it must run before any registration that is to include the drawings. Registration
 * starts from the six texts of GetRegistryValues, which ShellProgram and ShellFileTypes turn into
 * what PfRegisterShellTypes takes. A derived application changes the result by overriding the
 * identity methods, which are called virtually throughout.
 */
#include "core/settings/KtAppTemplates.h"

#include <filesystem>
#include <system_error>

#include "core/settings/KtRegistry.h"
#include "core/util/KtAppContext.h"
#include "platform/PfShellRegistration.h"

namespace {

KtAppTemplates* g_appTemplates = nullptr;

} // namespace

// Only the pointer to services is kept, so the object must outlive its use here.
KtAppTemplates::KtAppTemplates(KtTemplateServices* services) : m_services(services)
{
    if (!g_appTemplates)
        g_appTemplates = this;
}

// Another application built in the meantime does not move up: KtGetAppTemplates gives null until a
// new one is constructed.
KtAppTemplates::~KtAppTemplates()
{
    if (g_appTemplates == this)
        g_appTemplates = nullptr;
}

KtAppTemplates* KtGetAppTemplates()
{
    return g_appTemplates;
}

namespace {

constexpr const char* kNullClassId = "{00000000-0000-0000-0000-000000000000}";

// The position of each text in the registration values.
enum RegistryValue : std::size_t {
    // The order must match the texts KtGetRegistryValues returns, as they are picked by these
    // positions; kValueCount comes to 6.
    kValueClassId,
    kValueProgramFile,
    kValueIconLibrary,
    kValueTypeId,
    kValueIndependentTypeId,
    kValueTypeName,
    kValueCount,
};

// The program's types whose files are text: macros are written and read as
// text, in the macro editor or any other.
constexpr const char* kTextTypes[] = {"Vozuruz.Macro"};

// A type id without its version ("Vozuruz.Symbol.6" gives "Vozuruz.Symbol").
std::string WithoutVersion(const std::string& typeId)
{
    // The last part goes whatever it holds: "A.B.6" gives "A.B", but "A.B" gives "A", so pass only
    // ids that end in a version.
    const std::size_t dot = typeId.rfind('.');
    return dot == std::string::npos ? typeId : typeId.substr(0, dot);
}

// Works byte by byte on ASCII: "Ab 2.0" gives "ab-2-0", and a letter of two UTF-8 bytes gives two
// hyphens.
std::string LowerName(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
        else
            out += '-';
    }
    return out;
}

// The parts of the program key "Software\<company>\<product>\<version>".
std::vector<std::string> KeyParts(const std::string& key)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The "<=" keeps a last empty part: "A\" gives "A" and "", and an empty key gives one empty
    // part.
    while (start <= key.size()) {
        std::size_t end = key.find('\\', start);
        if (end == std::string::npos)
            end = key.size();
        parts.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ProgramFile()
{
    std::error_code ec;
    // On Linux this link names the running executable; a failure to read it gives an empty path
    // instead of an exception.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

} // namespace

void KtAppTemplates::InitTemplates(uint32_t appStyle)
{
    m_setup = KtInitTemplates(appStyle, GetClassID());
    if (!m_services)
        return;
    // The row may be negative when there is no native filter; FilterExtensions then answers with
    // an empty text by its contract.
    const std::string extension = KtFilterFirstExtension(m_services->FilterExtensions(m_services->NativeFilterIndex()));
    for (const std::unique_ptr<KtDocTemplateRecord>& tmpl : m_setup.templates)
        tmpl->SetFilterExtension(extension);
}

std::string KtAppTemplates::GetClassID()
{
    return kNullClassId;
}

std::string KtAppTemplates::GetTypeID()
{
    return {};
}

std::string KtAppTemplates::GetTypeName()
{
    return {};
}

std::string KtAppTemplates::GetTemplateExtension()
{
    if (!m_services)
        return {};
    const int native = m_services->NativeFilterIndex();
    return native < 0 ? std::string() : KtTemplateExtensionOf(m_services->FilterExtensions(native));
}

std::vector<std::string> KtAppTemplates::GetRegistryValues()
{
    return KtGetRegistryValues(GetClassID(), ProgramFile(), GetTypeID(), GetTypeName());
}

bool KtAppTemplates::UpdateRegistry(const std::vector<std::string>& values)
{
    const bool kept = KtUpdateRegistry(values);
    // The desktop registration stands before "&&" so that it runs even when the pairs could not be
    // kept.
    return RegisterWithDesktop(values) && kept;
}

// Unlike UpdateRegistry, this leaves the stored key/value pairs alone.
bool KtAppTemplates::RegisterShellFileTypes(bool /*compatibility*/)
{
    return RegisterWithDesktop(GetRegistryValues());
}

PfShellProgram KtAppTemplates::ShellProgram(const std::vector<std::string>& values)
{
    // Part 0 is "Software", so "Software\Ab\Cd 2\1" gives vendor "ab", id "ab-cd-2" and name "Cd
    // 2". A shorter key leaves the absent parts empty.
    const std::vector<std::string> key = KeyParts(KtAppProgramKey());
    const std::string company = key.size() > 1 ? key[1] : std::string();
    const std::string product = key.size() > 2 ? key[2] : std::string();
    PfShellProgram program;
    program.vendor = LowerName(company);
    program.id = program.vendor + "-" + LowerName(product);
    program.name = product;
    program.program = values.size() > kValueProgramFile ? values[kValueProgramFile] : std::string();
    return program;
}

std::vector<PfShellFileType> KtAppTemplates::ShellFileTypes(const std::vector<std::string>& values)
{
    std::vector<PfShellFileType> types;
    // Guards the fixed positions read below; a short list registers no types.
    if (values.size() < kValueCount)
        return types;
    // The drawings, by the extensions of the templates.
    if (!values[kValueIndependentTypeId].empty()) {
        PfShellFileType drawing;
        drawing.mimeType = PfMimeTypeOf(values[kValueIndependentTypeId]);
        drawing.comment = values[kValueTypeName];
        for (const std::unique_ptr<KtDocTemplateRecord>& tmpl : m_setup.templates) {
            if (!tmpl->FilterExtension().empty())
                drawing.extensions.push_back(tmpl->FilterExtension());
        }
        // A type without extensions would match no file, so it is left out.
        if (!drawing.extensions.empty())
            types.push_back(std::move(drawing));
    }
    // The types the registration's pairs name: an extension's key holds the
    // type id, and the type id's key holds its name.
    const std::vector<std::pair<std::string, std::string>> entries = KtRegistryEntries(values);
    for (const auto& [key, typeId] : entries) {
        // Keeps plain extension keys such as ".abc"; a lone "." and paths with further levels are
        // passed over.
        if (key.size() < 2 || key[0] != '.' || key.find('\\') != std::string::npos)
            continue;
        PfShellFileType type;
        type.mimeType = PfMimeTypeOf(WithoutVersion(typeId));
        for (const char* text : kTextTypes)
            type.text = type.text || WithoutVersion(typeId) == text;
        type.extensions.push_back(key);
        for (const auto& [otherKey, name] : entries) {
            // The search does not stop at a match, so the last entry for the type id supplies the
            // comment; without one it stays as PfShellFileType sets it.
            if (otherKey == typeId)
                type.comment = name;
        }
        types.push_back(std::move(type));
    }
    return types;
}

bool KtAppTemplates::RegisterWithDesktop(const std::vector<std::string>& values)
{
    return PfRegisterShellTypes(ShellProgram(values), ShellFileTypes(values));
}
