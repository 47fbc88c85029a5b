/*
 * Lists the objects behind one greenhouse's items and hands them to the base editor, which loads
 * the prices of the selected one. Items and project names come from m_GreenhouseConnection, object
 * names from the base class's m_ObjectConnection. Whichever way a project is chosen, the object
 * list is refilled first and ForgetObject then empties the records, the combo and the grid, so no
 * prices of the former project stay on show.
 */
#include "util/pricing/CPriceEditorByProject.h"

#include <unordered_set>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/pricing/CChoosers.h"
#include "util/shared/CHvUtilString.h"

CPriceEditorByProject::CPriceEditorByProject(PfWindow* parent) : CPriceGridEditor(parent, eKind::ByProject)
{
    try {
        m_GreenhouseConnection.SetDatabaseConnection(m_Settings.GetGreenhouseServer(), m_Settings.GetConnectionType());
        m_GreenhouseConnection.Open();
    } catch (const std::exception& e) {
        // A failed open is shown but does not stop the construction; the queries on this
        // connection sit in try blocks of their own and report again.
        ShowError(e);
    }
}

CPriceEditorByProject::~CPriceEditorByProject()
{
    m_GreenhouseConnection.Close();
}

void CPriceEditorByProject::OnInitDialog()
{
    CPriceGridEditor::OnInitDialog();
    FillObjectList(0);
    if (m_iDefaultGreenhouseID != -1)
        SetDefaultProject();
}

void CPriceEditorByProject::FillObjectList(int greenhouseID)
{
    m_objects.clear();
    try {
        struct Item {
            int objectID, priceID;
            std::string size;
        };
        // The items are copied out whole, so the greenhouse reader and its transaction have ended
        // before the object queries begin.
        std::vector<Item> items;
        {
            CSqlReadTransaction reading(m_GreenhouseConnection);
            CSqlCommand cmd(m_GreenhouseConnection);
            cmd.SetStatement("select ObjectID, Size, PriceID"
                             "  from GreenhouseItems"
                             " where GreenhouseID = @GreenhouseID");
            cmd.AddParameter("@GreenhouseID", greenhouseID);
            CSqlDataReader r = cmd.ExecuteQuery();
            while (r.Read())
                items.push_back({r.GetInt32(0), r.GetInt32(2), r.GetString(1)});
        }
        CSqlReadTransaction reading(m_ObjectConnection);
        CSqlCommand cmd(m_ObjectConnection);
        // The price rows listed so far: a project of many items stays quick.
        std::unordered_set<int> seen;
        for (Item& item : items) {
            // An item without an object ID takes the one of its price row; if that row does not
            // exist, the ID stays as it was.
            if (item.objectID <= 0) {
                cmd.SetStatement("select ObjectID"
                                 "  from Prices"
                                 " where PriceID = @PriceID");
                cmd.AddParameter("@PriceID", item.priceID);
                CSqlDataReader r = cmd.ExecuteQuery();
                if (r.Read())
                    item.objectID = r.GetInt32(0);
            }
            // Items with price IDs 7, 7 and 9 give two entries, and the first item's size is the
            // one shown for 7.
            if (!seen.insert(item.priceID).second)
                continue;
            cmd.SetStatement("select CommonName, BotanicalName, SpanishName, ObjectID"
                             "  from Objects"
                             " where ObjectID = @ObjectID");
            cmd.AddParameter("@ObjectID", item.objectID);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (!r.Read())
                continue;
            ObjectRow row;
            row.common = HvFirstCharacters(r.GetString(0), kListTextLimit);
            row.size = HvFirstCharacters(item.size, kListTextLimit);
            row.botanical = HvFirstCharacters(r.GetString(1), kListTextLimit);
            row.spanish = HvFirstCharacters(r.GetString(2), kListTextLimit);
            row.objectID = r.GetInt32(3);
            m_objects.push_back(std::move(row));
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void CPriceEditorByProject::ForgetObject()
{
    ClearRecords();
    // SetObject returns early for the current object, so without this reset choosing the same
    // object again would leave the grid empty.
    m_iCurrentObject = -1;
    m_comboSizes.clear();
    m_iComboSelection = -1;
    ReloadGrid();
}

void CPriceEditorByProject::SetDefaultProject()
{
    try {
        CSqlCommand cmd(m_GreenhouseConnection);
        cmd.SetStatement("select Name, GeneratedBy from Greenhouses where GreenhouseID = @GreenhouseID");
        cmd.AddParameter("@GreenhouseID", m_iDefaultGreenhouseID);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read()) {
            const std::string name = r.GetString(0);
            const int origin = r.GetInt32(1);
            // Name and origin are copied and the reader closed first, because FillObjectList
            // queries the same connection.
            r.Close();
            FillObjectList(m_iDefaultGreenhouseID);
            m_strProjectText =
                name + " " + HvUtilString(origin == 1 ? kHvUtilIdsImageEditorProject : kHvUtilIdsVozuruzProject);
        } else {
            FillObjectList(0);
            m_strProjectText.clear();
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    ForgetObject();
}

void CPriceEditorByProject::OnClickPickProject()
{
    // Stays 0 after a cancelled or failed chooser, which then empties the list and the project
    // text.
    int chosen = 0;
    std::string name;
    try {
        CChooseProject chooser(Owner());
        if (chooser.DoModal() == IDOK) {
            chosen = chooser.GetGreenhouseID();
            name = chooser.GetProjectName();
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    if (chosen != 0) {
        FillObjectList(chosen);
        m_strProjectText = name;
    } else {
        FillObjectList(0);
        m_strProjectText.clear();
    }
    ForgetObject();
}
