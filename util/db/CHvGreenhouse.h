#pragma once
// The greenhouse store: named item lists in "Verdigo-Greenhouse.mdb", the
// hand-off of a project's items (or an assembly's parts) between the drawing
// programs, the image editor and the proposal program. Database errors reach
// the caller as CSqlException.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfArray.h"
#include "util/sql/CSql.h"

class CHvGreenhouse {
public:
    // Who made a greenhouse; Any is a filter only, never stored.
    enum GeneratedBy : int { kVozuruz = 0, kImageEditor = 1, kVozuruzView = 2, kAssembly = 3, kAny = 4 };

    // One item as read back; numbers as texts.
    class CHvGreenhouseData {
    public:
        int m_objectID = -1;
        std::string m_commonName, m_size, m_posX, m_posY, m_layer, m_perimeter, m_area, m_volume, m_type, m_zone;
        int m_priceID = -1;
        int m_extra = 0;
    };

    // Opens the greenhouse and catalogue databases of the shared settings; a
    // failure to open is thrown.
    CHvGreenhouse();
    // A copy holds second connections to both databases and the same current greenhouse.
    CHvGreenhouse(const CHvGreenhouse&) = default;
    CHvGreenhouse& operator=(const CHvGreenhouse&) = default;
    ~CHvGreenhouse();

    // Replaces every greenhouse of that name and maker by a new, empty one
    // (all or nothing) and returns its id. The time spent carries over from
    // the replaced one unless projectTime is given. picture, when given and
    // an image, becomes the 350 × 350 JPEG thumbnail.
    int createGreenhouse(const char* name, const char* picture, GeneratedBy generatedBy, const int* projectTime);
    // The same for a drawing's greenhouse keyed by its file's full path: it
    // replaces the greenhouses of that path, name and maker, and those of
    // that name and maker stored without a path (saved before greenhouses
    // had paths); greenhouses of the same name from other paths stay.
    int createGreenhouse(const char* name, const char* picture, GeneratedBy generatedBy, const int* projectTime,
                         const std::string& sourcePath);

    // The item form: a placed object; fills the large thumbnail of its picture.
    void add(int greenhouseID, int objectID, const std::string& size, int priceID, const std::string& layer, double posX,
             double posY, double perimeter, int pictureID);
    // The area form.
    void add(int greenhouseID, int objectID, const std::string& layer, int priceID, double perimeter, double area,
             double volume, const std::string& type, const std::string& zone);
    // The record form, as GreenhouseData reads items back.
    void add(int greenhouseID, const CHvGreenhouseData& item);

    int AccumulatedTime(const std::string& name, GeneratedBy generatedBy);

    // Lets the user choose a greenhouse, which becomes current; -1 when cancelled.
    int select(PfWindow* parent, GeneratedBy generatedBy, const std::string& caption, std::string* name);
    int CurrentID() const { return m_current; }
    // Makes the greenhouse with that id current (-1: none).
    void SetCurrentID(int greenhouseID) { m_current = greenhouseID; }

    // The items of the current greenhouse; 0 and empty arrays without one.
    int ObjectIDs(PfArray<unsigned int>* ids, PfArray<std::string>* sizes);
    int GreenhouseData(std::vector<CHvGreenhouseData>& items);

    // Every greenhouse of that name and maker (Any: every maker), with its items.
    void deleteGreenhouse(const std::string& name, GeneratedBy generatedBy);
    // The greenhouse with that id and its items, in one transaction.
    void deleteGreenhouse(int greenhouseID);
    // Lets the user choose the greenhouse to delete.
    void deleteGreenhouse(PfWindow* parent, GeneratedBy generatedBy);

    CSqlConnection& GreenhouseConnection() { return m_greenhouse; }
    CSqlConnection& ObjectConnection() { return m_object; }

private:
    void FillBigThumbnail(int pictureID);
    // The new greenhouse row with its thumbnail (none when empty); its id.
    int insertGreenhouse(const std::string& title, GeneratedBy generatedBy, int projectTime,
                         const std::vector<uint8_t>& thumbnail, const std::string* sourcePath);

    int m_current = -1;
    CSqlConnection m_greenhouse;
    CSqlConnection m_object;
};
