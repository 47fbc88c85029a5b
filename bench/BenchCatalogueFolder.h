#pragma once
// A private folder holding an empty catalogue of the three databases, named
// by the program's settings (which live there too) as a program finds it;
// removed with everything in it at the end.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/PfSettings.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"

struct BenchCatalogueFolder {
    std::string folder;
    std::unique_ptr<PfSettings> settings;

    explicit BenchCatalogueFolder(const char* name)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        folder = tmpl;
        settings = std::make_unique<PfSettings>(folder + "/config", folder + "/machine");
        CRegistry::UseStore(settings.get());
        CRegistry().SetDatabasePath(folder);
        std::string error;
        if (!HvDbSchema::CreateMissingFiles(folder, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
    }
    ~BenchCatalogueFolder()
    {
        CRegistry::UseStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    BenchCatalogueFolder(const BenchCatalogueFolder&) = delete;
    BenchCatalogueFolder& operator=(const BenchCatalogueFolder&) = delete;
};
