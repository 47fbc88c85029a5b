#include "core/settings/KtDocTemplateRecord.h"

#include <cctype>
#include <memory>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtRegistry.h"
#include "platform/PfSettings.h"

namespace {

constexpr const char* kNullClassId = "{00000000-0000-0000-0000-000000000000}";
constexpr const char* kClassesKey = "Software\\Classes";

std::string substitute(const std::string& pattern, const std::vector<std::string>& values)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '6') {
            const size_t n = size_t(pattern[i + 1] - '1');
            if (n < values.size())
                out += values[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace

void KtDocTemplateRecord::SetServerInfo(uint32_t embeddingResource, uint32_t inPlaceResource, std::string inPlaceFrameClass)
{
    m_embeddingResource = embeddingResource;
    m_inPlaceResource = inPlaceResource;
    m_inPlaceFrameClass = std::move(inPlaceFrameClass);
}

std::vector<KtDocTemplateRecord::MenuItemState> Kt2DDocTemplateRecord::OnInitMenuPopup(
    const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag)
{
    return MenuStates(frame, isDisabled, flag);
}

std::vector<KtDocTemplateRecord::MenuItemState> Kt2DDocTemplateRecord::MenuStates(
    const FrameState& frame, const std::function<bool(int)>& isDisabled, bool flag)
{
    std::vector<MenuItemState> states;
    if (!flag)
        return states;
    const int panes = frame.paneRows * frame.paneColumns;
    for (int id : {328, 319, 334, 329, 339, 317}) {
        bool enabled = !frame.minimised && !(isDisabled && isDisabled(id));
        if (!frame.minimised && ((id == 339 && panes > 2) || (id == 317 && panes < 2)))
            enabled = false;
        states.push_back({id, enabled});
    }
    return states;
}

KtTemplateSetup KtInitTemplates(uint32_t appStyle, const std::string& classId)
{
    KtTemplateSetup setup;
    auto doc = std::make_unique<Kt2DDocTemplateRecord>(129, "KtDoc", "KtChildFrame", "CMfcView");
    if (!(appStyle & 0x20)) {
        doc->SetServerInfo(1, 1, "KtInPlaceFrame");
        if (!classId.empty() && classId != kNullClassId) {
            setup.connectServer = true;
            setup.serverClassId = classId;
        }
    }
    setup.templates.push_back(std::move(doc));
    return setup;
}

std::string KtFilterFirstExtension(const std::string& patterns)
{
    std::string ext = patterns.substr(0, patterns.find(';'));
    if (!ext.empty() && ext.front() == '*')
        ext.erase(0, 1);
    return ext;
}

std::string KtTemplateExtensionOf(const std::string& patterns)
{
    std::string ext = KtFilterFirstExtension(patterns);
    if (ext.empty())
        return ext;
    const unsigned char last = static_cast<unsigned char>(ext.back());
    ext.back() = std::isupper(last) ? 'T' : 't';
    return ext;
}

std::vector<std::string> KtGetRegistryValues(const std::string& classId, const std::string& programFile,
    const std::string& typeId, const std::string& typeName)
{
    const size_t dot = typeId.rfind('.');
    return {
        classId,
        programFile,
        // The drawing core's library, which holds the icons.
        KtRegistry::ProgramFolder() + "/libKt2.so",
        typeId,
        dot == std::string::npos ? typeId : typeId.substr(0, dot),
        typeName,
    };
}

std::vector<std::pair<std::string, std::string>> KtRegistryEntries(const std::vector<std::string>& values)
{
    static const std::pair<const char*, const char*> kEntries[] = {
        {"CLSID\\%1\\VersionIndependentProgID", "%5"},
        {"CLSID\\%1\\Conversion\\Readable\\Main", "Penmark,HalvernCAD,Halvern.Drawing.4"},
        {"%5", "%6"},
        {"%5\\CLSID", "%1"},
        {"%5\\CurVer", "%4"},
        {".D", "Vozuruz.Macro.6"},
        {"Vozuruz.Macro.6", "Vozuruz Macro"},
        {"Vozuruz.Macro.6\\DefaultIcon", "%3,8"},
        {".SLB", "Vozuruz.Symbol.6"},
        {"Vozuruz.Symbol.6", "Vozuruz Symbol Library"},
        {"Vozuruz.Symbol.6\\DefaultIcon", "%3,12"},
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, value] : kEntries)
        entries.emplace_back(substitute(key, values), substitute(value, values));
    return entries;
}

bool KtUpdateRegistry(const std::vector<std::string>& values)
{
    PfSettings& settings = KtRegSettings();
    PfSettings::Batch batch(settings);
    for (const auto& [key, value] : KtRegistryEntries(values))
        settings.SetString(std::string(kClassesKey) + "\\" + key, "", value);
    return batch.Commit();
}

void KtDocTemplateRecord::AddDocument(KtDoc* document, std::string path)
{
    if (!document)
        return;
    RemoveDocument(document);
    m_documents.push_back({document, std::move(path)});
}

void KtDocTemplateRecord::RemoveDocument(KtDoc* document)
{
    std::erase_if(m_documents, [document](const OpenDocument& d) { return d.document == document; });
}

void KtDocTemplateRecord::SetDocumentPath(KtDoc* document, std::string path)
{
    for (OpenDocument& d : m_documents)
        if (d.document == document)
            d.path = std::move(path);
}
