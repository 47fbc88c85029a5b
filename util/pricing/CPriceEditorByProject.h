#pragma once
// "Object Prices by Project" (dialog 8015): the price rows of the objects of
// one saved project (a greenhouse), chosen with the project picker; an
// object is listed once per price row its project's items name, with the
// item's size. Proposal's "Tools > Price List > By Project..." opens it
// without a project; the planner and the image editor open it on the
// project they have just saved.
#include <string>

#include "util/pricing/CPriceGridEditor.h"

class CPriceEditorByProject : public CPriceGridEditor {
public:
    enum : int { IDD = 8015 };
    explicit CPriceEditorByProject(PfWindow* parent);
    ~CPriceEditorByProject() override;

    // Before DoModal: the dialog opens on that project.
    void SetDefaultGreenhouseID(int greenhouseID) { m_iDefaultGreenhouseID = greenhouseID; }
    int GetDefaultGreenhouseID() const { return m_iDefaultGreenhouseID; }

    void OnInitDialog() override;
    // The project's objects; 0 (or no such project) empties the list.
    void FillObjectList(int greenhouseID);
    void SetDefaultProject();
    // A click on the project picker (its event 1): the project chooser.
    void OnClickPickProject();

    // The picker's text: the chosen project's name.
    std::string m_strProjectText;

private:
    // Records, current object, combo and grid emptied after a project choice.
    void ForgetObject();
    CSqlConnection m_GreenhouseConnection;
    int m_iDefaultGreenhouseID = -1;
};
