#pragma once
// The application object's document templates and its registration with the
// desktop: the class and type of its drawings, the extension of drawing
// templates, and the file types the desktop
// opens with the program. The application object derives from this class and
// answers the identity of its drawings (GetClassID, GetTypeID, GetTypeName).
//
// On Linux, registering the file types means what a desktop program does:
// a shared-MIME-info package for each document type and the program's
// desktop entry, written below $XDG_DATA_HOME, then the desktop's caches
// refreshed (PfShellRegistration.h). The key/value pairs of the registration
// are kept in the settings store below "Software\Classes" as well.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/KtDocTemplateRecord.h"
#include "platform/PfShellRegistration.h"

// What the template operations ask of the layers above the settings: the
// file filter table (table 61). The application installs its
// implementation; until then there is no filter.
class KtTemplateServices {
public:
    virtual ~KtTemplateServices() = default;
    // The row of the native drawing filter in the filter table; negative when
    // there is none.
    virtual int NativeFilterIndex() = 0;
    // The extension patterns of the filter in row ("*.vdn;*.vdx"); empty
    // when the table has no such row.
    virtual std::string FilterExtensions(int row) = 0;
};

class KtAppTemplates {
public:
    // The first application's templates become the process's templates
    // (KtGetAppTemplates) until that application goes.
    explicit KtAppTemplates(KtTemplateServices* services = nullptr);
    virtual ~KtAppTemplates();
    KtAppTemplates(const KtAppTemplates&) = delete;
    KtAppTemplates& operator=(const KtAppTemplates&) = delete;

    void SetTemplateServices(KtTemplateServices* services) { m_services = services; }
    KtTemplateServices* TemplateServices() const { return m_services; }

    // Makes the core's drawing template for the application style bits (see
    // KtInitTemplates) with GetClassID, its documents known by the native
    // filter's first extension.
    virtual void InitTemplates(uint32_t appStyle);
    const std::vector<std::unique_ptr<KtDocTemplateRecord>>& Templates() const { return m_setup.templates; }
    // Whether InitTemplates connected the template to the OLE server, and
    // under which class id.
    const KtTemplateSetup& TemplateSetup() const { return m_setup; }

    // The identity of the application's drawings: the OLE class id (the null
    // class id here), the type id and the type name (empty here).
    virtual std::string GetClassID();
    virtual std::string GetTypeID();
    virtual std::string GetTypeName();

    // The extension of drawing templates, from the native filter of the
    // filter table: ".VDN" gives ".VDT"; empty without a native filter.
    virtual std::string GetTemplateExtension();

    // The six texts of the registration: class id, the program's file, the
    // library holding the icons, type id, version-independent type id, type
    // name.
    virtual std::vector<std::string> GetRegistryValues();
    // Keeps the registration's key/value pairs for the six texts and
    // refreshes the desktop's registration of every file type the program
    // opens: the drawings of the templates and the types those pairs name
    // (macros, symbol libraries). False when something could not be written
    // or a cache tool failed.
    virtual bool UpdateRegistry(const std::vector<std::string>& values);
    // Registers with the desktop the file types of the templates that have an
    // extension, with the program's other types, as UpdateRegistry does for
    // GetRegistryValues. The compatibility entries of Windows (print and DDE
    // commands) have no counterpart in a desktop entry; the flag is kept for
    // the callers.
    bool RegisterShellFileTypes(bool compatibility);

    // What is registered: the program's desktop entry and its file types.
    PfShellProgram ShellProgram(const std::vector<std::string>& values);
    std::vector<PfShellFileType> ShellFileTypes(const std::vector<std::string>& values);

private:
    bool RegisterWithDesktop(const std::vector<std::string>& values);

    KtTemplateServices* m_services;
    KtTemplateSetup m_setup;
};

// The templates of the running application, or null while there is none.
KtAppTemplates* KtGetAppTemplates();
