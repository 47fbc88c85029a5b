// A symbol library file of many symbols written through the library writer,
// in a folder of the bench's own, with the settings, tables and drawing the
// writer needs; all of it goes when the bench ends.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbSymbol.h"
#include "core/symbols/KtSlb.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppContext.h"
#include "tests/support/kt2/KtTestApp.h"

struct BenchSymbolLibrary {
    // Symbol i is define(drawing, i); the library is folder/Plants.slb.
    BenchSymbolLibrary(const std::string& folderPrefix, int count,
                       const std::function<KtDbSymbol*(KtDwg&, int)>& define)
        : folder(std::filesystem::temp_directory_path() / (folderPrefix + std::to_string(::getpid()))),
          app((folder / "settings").string())
    {
        std::filesystem::create_directories(folder);
        KtSetAppContext(&app);
        tables = KtTablesInitTables();
        drawing = std::make_unique<KtDwg>();
        if (!drawing->Create())
            std::abort();
        path = (folder / "Plants.slb").string();
        const auto start = std::chrono::steady_clock::now();
        if (!KtSlb::CreateEmpty(path.c_str()))
            std::abort();
        KtSlb library;
        if (!library.Open(HvFile(path), false) || !library.Lock())
            std::abort();
        for (int i = 0; i < count; ++i)
            if (library.AddSymbol(drawing.get(), define(*drawing, i), false) != KT_STATUS_OK)
                std::abort();
        if (!library.Unlock())
            std::abort();
        writeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ~BenchSymbolLibrary()
    {
        drawing.reset();
        tables.reset();
        KtSetAppContext(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    BenchSymbolLibrary(const BenchSymbolLibrary&) = delete;
    BenchSymbolLibrary& operator=(const BenchSymbolLibrary&) = delete;

    std::filesystem::path folder;
    KtTestApp app;
    std::unique_ptr<KtTables> tables;
    std::unique_ptr<KtDwg> drawing;
    std::string path;
    double writeSeconds = 0; // the whole library's writing
};
