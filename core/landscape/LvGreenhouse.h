#pragma once
// The landscape programs' writer of greenhouses: the items of a drawing (the
// whole drawing, each named view, an assembly's parts) go into the greenhouse
// database, where the proposal program prices them. A writer is made for one
// operation and deleted by its caller.
//
// A drawing's greenhouses are keyed by the drawing file's full path (the
// SourcePath column): two drawings of the same name in two folders keep two
// greenhouses. Name stays the drawing's name, which the proposal program
// shows. A whole save (drawing, views and their items) is one transaction:
// when any part fails the greenhouses that were there stay as they were.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/hv/HvArray.h"
#include "base/hv/HvFile.h"
#include "util/db/CHvGreenhouse.h"

class AcGeVector3d;
class KtDbEntity;
class KtGeBox2d;
class LvApp;
class LvDwg;

// The items of a greenhouse as the store reads them back.
using LvPartArray = std::vector<CHvGreenhouse::CHvGreenhouseData>;

class LvGreenhouse : public CHvGreenhouse {
public:
    // Opens the greenhouse and catalogue databases; a failure to open is
    // thrown (CSqlException).
    LvGreenhouse(LvApp* app, LvDwg* drawing);
    ~LvGreenhouse();

    // A writer, or null after the message "Unable to load the %s database"
    // with the greenhouse database's file.
    static LvGreenhouse* Create(LvApp* app, LvDwg* drawing);

    // The project time stored with the first greenhouse of that name and
    // maker; 0 without one or for a value that is no number.
    int AccumulatedTime(const char* name, GeneratedBy by);
    // The greenhouse with that id and its items, in one transaction; false
    // (nothing deleted) when the database refuses.
    bool DeleteGreenhouse(int greenhouseId);
    // The first greenhouse of that name and maker; -1 when none.
    int ExistingID(const char* name, GeneratedBy by);
    // The drawing's greenhouse of that maker: the one keyed by the drawing's
    // path, else an older one of its name saved before greenhouses had
    // paths; -1 when none.
    int ExistingID(const char* name, GeneratedBy by, const std::string& sourcePath);
    bool IsExisting(const char* name, GeneratedBy by);
    // The assemblies (maker 3) by name; the number of ids.
    int Assemblies(HvIntArray& ids, HvStringArray& names);

    // Writes the drawing's greenhouse and its views' greenhouses, one
    // transaction; the greenhouse id, -1 (after the database's message) when
    // the database refused and nothing changed.
    int Save();
    int SaveView(const HvFile& picture, int projectTime, const char* viewName, const KtGeBox2d& box);
    // One entity's rows.
    void Add(int greenhouseId, KtDbEntity* entity, const AcGeVector3d& offset);
    void AddLinkedAssembly(int greenhouseId, const char* assemblyName, KtDbEntity* entity, const AcGeVector3d& offset);
    // Lets the user choose a greenhouse of that maker, then deletes every
    // greenhouse of its name and maker.
    void Delete(GeneratedBy by);

    // The drawing's name the greenhouse takes, and the path it is keyed by.
    std::string DrawingName() const;
    std::string DrawingPath() const;

private:
    // The first greenhouse of that name and maker meeting the condition
    // (an SQL text of ours, "" for none); -1 when none.
    int FirstID(const char* condition, const char* name, GeneratedBy by, const std::string* sourcePath);
    int SaveAll();
    int SaveViewRows(const std::string& picture, int projectTime, const char* viewName, const KtGeBox2d& box);
    // Whether the entity is walked: not on a hidden layer, not internal.
    bool Walked(KtDbEntity* entity, bool ignoreAnnotation) const;

    // The catalogue's answers for an object, asked once per writer: a
    // drawing holds many items of few objects.
    struct ObjectFacts {
        std::string commonName, zones, defaultSize;
    };
    const ObjectFacts& Facts(int objectId);
    int PriceID(int objectId, const std::string& size);

    LvApp* m_app;
    LvDwg* m_drawing;
    std::map<int, ObjectFacts> m_facts;
    std::map<std::pair<int, std::string>, int> m_prices;
};
