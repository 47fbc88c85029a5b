/*
 * Keeps two tables of slot rows that a drawing program's test appends to the rows it passes in:
 * one of filled slots with what fills them, one of slots still waiting with what they wait for.
 * Both functions take the program's rows by value, put the shared rows behind them and return the
 * joined list, so a caller's vector is left alone unless it is moved in. No slot stands in both
 * tables: one that the shared services begin to fill has to leave the waiting table and enter the
 * filled one.
 */
#pragma once
// The service slots every drawing program fills alike once the drawing core's
// services and the drawing windows' front are installed, and the slots all of
// them still leave empty, so that each program's check lists only its own.
#include <iterator>
#include <vector>

#include "tests/support/platform/PfTestServiceReport.h"

// The program's own slots, then those of the drawing windows' front and of
// the drawing core's services.
inline std::vector<PfTestFilledSlot> KtTestDrawingProgramSlots(std::vector<PfTestFilledSlot> own)
{
    // The first text names the slot and occurs once in this table, while the second tells what
    // fills it and may recur: KtBar_Edit fills both "edit bar" and "edit bar of the lower
    // folders", and many rows say just "call". A row belongs here only if every drawing program
    // fills the slot the same way; one that differs between programs goes in the caller's own
    // list.
    static const PfTestFilledSlot kShared[] = {
        // The drawing windows' front.
        {"command host", "KtViewsCmdHost"},
        {"active view of input events", "call"},
        {"active view of the view UCS", "call"},
        {"background painter", "call"},
        {"command names", "call"},
        {"command road", "KtViewsRoadHost"},
        {"drawing context application", "KtViewsDCApp"},
        {"idle painting of views", "KtViewsPaintViews"},
        {"command sources", "KtViewsDrawingSource"},
        {"menu builder", "KtMenuAppBuilder"},
        {"main frame menus", "call"},
        {"dialog host", "KtAppDlgHost"},
        {"view application", "KtViewsViewApp"},
        // The drawing core's services.
        {"application bar layer", "KtBarsAppLayer"},
        {"frame bars", "KtBarsFrame"},
        {"property bar", "KtBar_Property"},
        {"edit bar", "KtBar_Edit"},
        {"edit bar of the lower folders", "KtBar_Edit"},
        {"status bar readout", "KtStatusBarReadout"},
        {"application tables", "KtTables"},
        {"viewport entity of the viewport command", "KtDbViewportFace"},
        {"text services", "KtDwgTextServices"},
        {"entity aids and marker table", "KtViewsAidsHost"},
        {"marker shapes of the marker table", "call"},
        {"palette colour dialog", "KtDlgPalettePicker"},
        {"tooltip and grips of opening dialogs", "call"},
        {"palette colour mixing", "call"},
        {"control windows", "call"},
        {"typed value fields", "call"},
        {"table drop-down lists", "call"},
        {"table control rows", "call"},
        {"movie windows of animation controls", "call"},
        {"command icons of the drop-down lists", "call"},
        {"tips of the drop-down lists", "call"},
        {"selection sets of the set-XYZ list", "KtSetsTableQuery"},
        {"texture rows", "call"},
        {"current properties", "KtTblCurrentTarget"},
        {"property bar of the current properties", "KtPropBarCurrent"},
        {"text entity host", "KtDwgTextHost"},
        {"entity field answers", "KtFieldsAnswers"},
        {"text edit host", "KtDrawTextEditHost"},
        {"entity type table", "EntityTypeRows"},
        {"curve services", "KtEditCurveServices"},
        {"polyline entity maker", "KtPolyMaker"},
        {"polyline emitter", "KtDwgPolyEmitter"},
        {"file services", "KtFilterServices"},
        {"document host", "KtFilterCatalogue"},
        {"file filters", "call"},
        {"native file filter", "call"},
        {"native drawing file", "call"},
        {"DXF import", "call"},
        {"DXF export", "call"},
        {"dialogs of the layers below the toolkit", "call"},
        {"editing and inquiry windows", "call"},
        {"pages of the dimension format sheet", "call"},
        {"inquiry result dialogs", "call"},
        {"list tool bars of class dialogs", "call"},
        {"text editor window", "call"},
        {"plain text editor window", "call"},
        {"drawing database library start", "call"},
        {"font character sets", "call"},
        {"macro host factory", "call"},
        {"drawing selection sets", "call"},
        {"snap engine", "KtSnapFindEngine"},
        {"snap finders", "KtEditSnapFinders"},
        {"selection commands of the command road", "call"},
        {"library symbols of inserts", "call"},
        {"current library's symbols of drawings", "call"},
        {"current library's names of the symbol table", "call"},
        {"symbol explorer of the drawings", "call"},
        {"application calls of the symbol explorer", "call"},
        {"application calls of symbol creation", "call"},
        {"content bar's symbol pages of a current library", "call"},
    };
    // Nothing is sorted or merged, so a slot that is also in own comes out twice. With two own
    // rows, "command host" stands at index 2; with an empty list it stands at index 0.
    own.insert(own.end(), std::begin(kShared), std::end(kShared));
    return own;
}

// The program's own waiting slots, then those that wait in every drawing
// program.
inline std::vector<PfTestWaitingSlot> KtTestDrawingProgramWaiting(std::vector<PfTestWaitingSlot> own)
{
    // The second text says which piece of work the slot waits for, not a class as in many of the
    // filled rows. Once a program fills one of these slots by itself, the row no longer holds for
    // all programs and has to move into the own lists of those that still wait.
    static const PfTestWaitingSlot kShared[] = {
        {"document templates", "the drawing programs' document templates"},
        {"edit host", "the point and entity input of the drawing windows"},
        {"entity operations host", "the selection, bars and grips of the drawing windows"},
        {"new-drawing wizard rows", "the new-drawing wizards"},
    };
    // Joined as in the filled list: three own rows and these four give seven, the program's first.
    own.insert(own.end(), std::begin(kShared), std::end(kShared));
    return own;
}
