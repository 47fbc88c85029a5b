// An empty SQLite catalogue of the three databases in the private fuzz
// folder, its object database opened once per process through the settings
// as a program opens it, for the targets that fill it from their input.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/QuietUi.h"
#include "platform/PfSettings.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

inline CSqlConnection& FuzzCatalogue()
{
    static CSqlConnection* connection = [] {
        using HvDbSchema::eDatabase;
        FuzzInstallQuietUi();
        const std::filesystem::path folder = FuzzFolder() / "catalogue";
        std::filesystem::create_directories(folder);
        static PfSettings settings((FuzzFolder() / "user").string(), (FuzzFolder() / "machine").string());
        CRegistry::UseStore(&settings);
        CRegistry reg;
        reg.SetDatabasePath(folder.string());
        reg.SetConnectionType(CSqlConnection::kFile);
        for (eDatabase db : {eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse}) {
            CSqlConnection c;
            c.SetDatabaseFile((folder / HvDbSchema::FileName(db)).string(), true);
            c.Open();
            HvDbSchema::Create(c, db);
        }
        auto* c = new CSqlConnection;
        c->SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
        c->Open();
        return c;
    }();
    return *connection;
}

// The pieces of s between the separators (one piece more than separators).
inline std::vector<std::string> FuzzSplit(const std::string& s, char separator)
{
    std::vector<std::string> out(1);
    for (char k : s) {
        if (k == separator)
            out.emplace_back();
        else
            out.back() += k;
    }
    return out;
}
