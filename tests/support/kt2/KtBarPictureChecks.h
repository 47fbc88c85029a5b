#pragma once
// What the programs' bar picture tests share: the picture the bars paint for
// a picture id, command 100's face they fall back on, the pictures a control
// shows once initialised as the bar does, and the walks over every control
// an application's factory makes and over each drop-down's table rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace kt2_tests {

// The command buttons the drawing core's control sets add by hand, by the
// set that shows them.
inline const std::map<std::string, std::vector<int>>& CoreSetCommands()
{
    static const std::map<std::string, std::vector<int>> sets = {
        {"UCS bar", {kCmdCommand1604, kCmdCommand1618, kCmdCommand1619, kCmdUcs3Point, kCmdUcsEntity, kCmdUcsEntity2,
                     kCmdViewPlanUcs}},
        {"guide bar", {kCmdViewSettings, kCmdGuideLineHorizontal, kCmdGuideLineVertical, kCmdGuideLine2Points,
                       kCmdGuideLineRotated, kCmdGuideCircleCenterSide, kCmdGuideCircleSideSide,
                       kCmdGuideCircle3Points, kCmdGuideCircleCenterRadius, kCmdGuideDelete, kCmdCommand477}},
        {"grid bar", {333, 449}},
        {"selection summary", {kCmdCommand149, kCmdCommand91, kCmdCommand92, kCmdExplode, kCmdCommand595}},
        {"camera bar", {kCmdCommand1656, kCmdViewRecall, kCmdViewSetPerspective, kCmdViewSetParallel,
                        kCmdViewSetOblique}},
        {"property dropper", {kCmdTakeLayer, 312, 313, 314, 315}},
        {"entity", {341, kCmdExplode, 285}},
        {"picture entity", {456, 993, 457, 458}},
        {"poly vertices", {85, 57, 81, 84, 66, 82, 83, 599, kCmdSegmentMove}},
    };
    return sets;
}

// An icon id that stands for no picture: the control paints none.
inline bool NoBarPicture(int icon) { return icon == 0 || icon == kCtlNoId; }

// The picture of icon at size as the bar paints it, the user's own files
// left out.
inline std::vector<uint8_t> BarPicture(int icon, int size)
{
    bool fromFile = false;
    const KtButtonImage image = CAD_CmdButtonBitmap(icon, size, fromFile, false);
    return image ? *image : std::vector<uint8_t>();
}

// Command 100's face as the bar falls back on it at size.
inline std::vector<uint8_t> BarFallbackFace(KtApp& app, int size)
{
    const auto face = app.GetButtonBitmap(kCmdCommand100, KtFallbackSizeCode(size));
    return face ? *face : std::vector<uint8_t>();
}

inline void ExpectOwnBarPicture(KtApp& app, int icon, const std::string& where)
{
    for (int size : {16, 24, 32, 48}) {
        const std::vector<uint8_t> picture = BarPicture(icon, size);
        EXPECT_FALSE(picture.empty()) << where << ": picture " << icon << " at " << size;
        EXPECT_NE(picture, BarFallbackFace(app, size))
            << where << ": picture " << icon << " at " << size << " is command 100's face";
    }
}

// The pictures an initialised control may show: its own, a check box's two
// states, a command button's command, a linked field's chain.
inline std::set<int> ControlPictures(KtCtl& control)
{
    std::set<int> icons{control.GetControlIcon()};
    if (auto* box = dynamic_cast<KtCtlCheckBox*>(&control))
        icons.insert({box->GetIconOn(), box->GetIconOff()});
    if (auto* command = dynamic_cast<KtCtlCommand*>(&control))
        icons.insert(command->GetCommand());
    if (auto* data = dynamic_cast<KtCtlData*>(&control); data && (data->GetControlStyle() & kCtlDataStyleConstrainIcon))
        icons.insert({kCtlLinkedIcon, kCtlUnlinkedIcon});
    return icons;
}

// Every control app's factory makes, initialised as the bar does at the end
// of a set, shows its own pictures; the ids made.
inline std::set<int> ExpectFactoryControlsShowOwnPictures(KtApp& app)
{
    std::set<int> made;
    for (int id = 1; id < 10000; ++id) {
        std::unique_ptr<KtCtl> control(app.GetControlObject(id));
        if (!control)
            continue;
        made.insert(id);
        control->Init(0, 0);
        for (int icon : ControlPictures(*control))
            if (!NoBarPicture(icon))
                ExpectOwnBarPicture(app, icon, "control " + std::to_string(id));
    }
    return made;
}

// A drop-down shows its current row's picture on the bar and each row's in
// its list: every row of the table (in drawing) of each drop-down app's
// factory makes shows its own picture; the tables walked.
inline std::set<int> ExpectDropDownRowsShowOwnPictures(KtApp& app, KtTables& tables, KtTblDrawing& drawing)
{
    std::set<int> walked;
    for (int id = 1; id < 10000; ++id) {
        std::unique_ptr<KtCtl> control(app.GetControlObject(id));
        auto* box = dynamic_cast<KtCtlTable*>(control.get());
        if (!box)
            continue;
        box->Init(0, 0);
        KtTbl* table = box->GetTable() >= 0 ? tables.GetTablePtr(box->GetTable(), &drawing) : nullptr;
        if (!table || !walked.insert(box->GetTable()).second)
            continue;
        int first = 0;
        unsigned count = 0;
        table->GetRange(&first, &count);
        for (unsigned i = 0; i < count && i < 4096; ++i) {
            const int row = first + static_cast<int>(i);
            const int icon = table->MapRowToID(row);
            char name[256] = {};
            table->GetRowName(row, name, sizeof name);
            if (!NoBarPicture(icon))
                ExpectOwnBarPicture(app, icon, "control " + std::to_string(id) + " table "
                                                   + std::to_string(box->GetTable()) + " row " + std::to_string(row)
                                                   + " \"" + name + "\"");
        }
    }
    return walked;
}

} // namespace kt2_tests
