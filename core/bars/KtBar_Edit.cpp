/*
 * Runs the bar on which a command shows its controls and edits one entity through them.
 * BeginControlSet forgets the previous entity and EndControlSet readies the new controls, switches
 * the entity's controls on or off and lays them out. SetEntity stores a handle that GetEntity
 * resolves at each call, so callers must be ready for null. A change made by a control belongs
 * between BeginTransaction and EndTransaction, while TakeControls and GiveControls carry the
 * handle along when commands are stacked. The window's events are bound in Create and end in the
 * On... methods.
 */
#include "core/bars/KtBar_Edit.h"

#include <pango/pangocairo.h>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/window.h>

#include <memory>

#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtAppResources.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/KtBarFont.h"
#include "core/bars/KtBarWx.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtTblDrawing.h"
#include "platform/PfDrawTarget.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The drawing a drawing's entity host belongs to.
KtDwg* DrawingOf(KtDbDrawing* host)
{
    // A null host, or one that is not a KtDwgEntityHost, gives null, so callers test the result
    // before using it.
    auto* entityHost = dynamic_cast<KtDwgEntityHost*>(host);
    return entityHost ? &entityHost->Drawing() : nullptr;
}

// text on one line, right-aligned at right and centred between top and
// bottom, in colour with no background.
void DrawRightAligned(PfDrawTarget& dc, const std::string& text, const PfRect& rect, PfColorRef colour)
{
    if (text.empty() || rect.width <= 0 || rect.height <= 0)
        return;
    cairo_t* cr = dc.Cairo();
    // The clip set next would stay on the target for later drawing without this save and the
    // restore at the end.
    cairo_save(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = KtBarPangoFont();
    pango_layout_set_font_description(layout, font);
    // Pango copies the description into the layout, so this one can be freed at once.
    pango_font_description_free(font);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_set_source_rgb(cr, PfRefRed(colour) / 255.0, PfRefGreen(colour) / 255.0, PfRefBlue(colour) / 255.0);
    // Text wider than the rectangle starts left of it and loses its beginning to the clip, keeping
    // its end. With x 0, width 390 and a text 60 wide it starts at 330.
    cairo_move_to(cr, rect.x + rect.width - w, rect.y + (rect.height - h) / 2);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_restore(cr);
    dc.Touched();
}

} // namespace

KtBar_Edit::KtBar_Edit() : KtBar_Control("Edit", kEditBarIndex)
{
    SetName(kIdsEdit);
    SetCapacity(kEditBarCapacity);
    PfPoint floating{ 100, 100 };
    PfPoint dock{ kEditBarDockX, kEditBarDockY };
    // Only the two points are new here: width, dock bar and visibility are handed back as the bar
    // already holds them.
    SetDefaults(floating, dock, GetMruWidth(), GetDockBarId(), IsVisible());
}

KtBar_Edit::~KtBar_Edit()
{
    // The face is cleared only while it is still this bar, so destroying an older bar does not
    // unhook one created after it.
    if (KtEditBarFace() == this)
        KtSetEditBarFace(nullptr);
}

// The caller's styles are ignored in favour of the edit bar's own. When the base fails, 0 is
// returned and neither the face nor the event bindings are set. The handlers capture this, so the
// bar must outlive the events of its window.
int KtBar_Edit::Create(wxWindow* parent, uint32_t /*style*/, uint32_t /*dockStyle*/)
{
    if (!KtBar_Control::Create(parent, kEditBarStyle, kCbrsAlignTop | kCbrsAlignBottom))
        return 0;
    // The folders below reach the program's edit bar through its face.
    KtSetEditBarFace(this);
    if (wxWindow* window = GetWindowHandle()) {
        window->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            OnSetFocus();
        });
        // A command button of the set posts its command to the bar: it runs
        // as the user's command. The button's own code is no code of the
        // command road (its 3 would read as the start-up's there).
        window->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            // Toolkit ids can be negative, and the mask keeps the low word as the command number:
            // -2 becomes 65534. The high word stays 0, so no notification code travels with it.
            OnCommand(static_cast<uint32_t>(event.GetId()) & 0xFFFFu, 0);
        });
        // A click the edit bar takes does not reach the base bar.
        window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            const wxPoint at = event.GetPosition();
            if (OnLButtonDown(PfPoint{ at.x, at.y }))
                event.Skip();
        });
    }
    return 1;
}

bool KtBar_Edit::BeginControlSet(int commandId)
{
    if (!KtBar_Control::BeginControlSet(commandId))
        return false;
    // The entity is dropped only once the base has accepted the new set; a refused set leaves the
    // binding as it was.
    m_entityDrawing = nullptr;
    m_entityUid = 0;
    m_unlisted = nullptr;
    return true;
}

bool KtBar_Edit::EndControlSet()
{
    if (!InitAllControls())
        return false;
    // Binding the same entity again looks redundant, but SetEntity also sets the enabled state of
    // the controls, and those added since the last call have not had it set. An entity that has
    // vanished resolves to null here and switches them off.
    SetEntity(GetEntity());
    return SizeAllControls();
}

KtDbEntity* KtBar_Edit::GetEntity() const
{
    // An unlisted entity is returned without any check, so its owner must unbind it from the bar
    // before destroying it.
    if (m_unlisted)
        return m_unlisted;
    if (!m_entityDrawing || !m_entityUid)
        return nullptr;
    // The drawing must still be the active one: a closed drawing's host is
    // never asked.
    KtDwg* active = ActiveDrawing();
    // Only the pointers are compared, and the stored one is not followed unless they match. The
    // handle is kept on a mismatch, so the entity is found again when its drawing becomes active
    // once more.
    if (!active || active->EntityHost() != m_entityDrawing)
        return nullptr;
    return m_entityDrawing->FindEntityByUID(m_entityUid);
}

void KtBar_Edit::SetEntity(KtDbEntity* entity)
{
    m_entityDrawing = nullptr;
    m_entityUid = 0;
    m_unlisted = nullptr;
    if (entity) {
        KtDbDrawing* drawing = entity->GetDwg();
        // The look-up must return this very object. A working copy that carries the number of a
        // listed entity fails the test and is held by pointer; holding it by number would make
        // GetEntity return the listed one instead.
        if (drawing && entity->GetUID() && drawing->FindEntityByUID(entity->GetUID()) == entity) {
            m_entityDrawing = drawing;
            m_entityUid = entity->GetUID();
        } else {
            // An entity of no drawing belongs to the command that shows it.
            m_unlisted = entity;
        }
    }
    const bool on = entity != nullptr;
    for (int i = 0; i < GetControlCount(); ++i) {
        KtCtl* control = GetControl(i);
        if (!control)
            continue;
        const uint32_t style = control->GetStyleWord();
        // Controls marked kBarCtlEntity follow the presence of an entity, unless they also carry
        // kBarCtlSameX; all others keep their state.
        if ((style & kBarCtlEntity) && !(style & kBarCtlSameX)) {
            control->Enable(on);
            control->OnEnable(on);
            control->Repaint();
        }
    }
}

// Call this before the entity is changed: the erase needs the shape now on screen, and the undo
// step has to be open when the change is made. A drawing given but not backed by a KtDwgEntityHost
// is not replaced by the active one; nothing is done then.
void KtBar_Edit::BeginTransaction(KtDbEntity* entity, KtDbDrawing* drawing)
{
    KtDwg* dwg = drawing ? DrawingOf(drawing) : ActiveDrawing();
    if (!dwg)
        return;
    if (KtDbDrawing* host = dwg->EntityHost())
        host->SetDrawingModifiedFlag(true);
    // Only a drawing that does not redraw by itself needs its grips taken off and the old picture
    // of the entity erased.
    if (!dwg->AutoRedraw()) {
        if (KtGrips* grips = KtDwgGrips(dwg)) {
            grips->Unrubberband();
            grips->SetEnabled(0);
        }
        if (entity && dwg->Entities())
            dwg->Entities()->Erase(entity);
    }
    dwg->UndoOpen(kEditBarUndoStep);
}

void KtBar_Edit::EndTransaction(KtDbEntity* entity, KtDbDrawing* drawing)
{
    KtDwg* dwg = drawing ? DrawingOf(drawing) : ActiveDrawing();
    // The entity is regenerated before it is rendered, and even when no drawing was found, so its
    // geometry matches its new values in either case.
    if (entity)
        entity->Regen();
    if (dwg) {
        // A drawing that redraws by itself draws its panes anew from the
        // drawing, so that they show the entity only as it now is.
        if (!dwg->AutoRedraw() && entity && dwg->Entities())
            dwg->Entities()->Render(entity);
        // Unlike in BeginTransaction this does not depend on AutoRedraw: the grips are enabled and
        // updated in both modes.
        if (KtGrips* grips = KtDwgGrips(dwg)) {
            grips->SetEnabled(1);
            grips->Update(1, 0);
        }
    }
    NotifyOfChange();
}

void KtBar_Edit::DisplayCommandControls(KtCmd& command)
{
    KtBar_Control::DisplayCommandControls(command);
}

KtControlSet KtBar_Edit::TakeControls()
{
    // The handle is read before the base call, so nothing the base does to the bar while giving up
    // its controls can lose it.
    const KtControlSetEntity entity{ m_entityDrawing, m_entityUid, m_unlisted };
    KtControlSet set = KtBar_Control::TakeControls();
    set.entity = entity;
    return set;
}

void KtBar_Edit::GiveControls(KtControlSet set, int count, int current)
{
    // The entity must be copied out first because set is moved from on the next line. The members
    // are then written directly and not through SetEntity, which would change the enabled state of
    // the controls just given back.
    const KtControlSetEntity entity = set.entity;
    KtBar_Control::GiveControls(std::move(set), count, current);
    // Found again at each use: an entity deleted or undone meanwhile is none.
    m_entityDrawing = entity.drawing;
    m_entityUid = entity.uid;
    m_unlisted = entity.unlisted;
}

// Does nothing for a real drawing. With null the controls, the entity and the open disable pairs
// all go together: a RestoreBarControls that comes later finds depth 0 and leaves the next
// controls alone.
void KtBar_Edit::UpdateDrawing(KtDwg* drawing)
{
    if (drawing)
        return;
    DestroyControls();
    m_entityDrawing = nullptr;
    m_entityUid = 0;
    m_unlisted = nullptr;
    m_disableDepth = 0;
    m_disabledCount = 0;
    m_disabled.fill(false);
}

bool KtBar_Edit::OnCommand(uint32_t wParam, intptr_t lParam)
{
    return KtBar_Control::OnCommand(wParam, lParam);
}

void KtBar_Edit::DisableBarControls()
{
    // The depth is tested before it is raised. Two disables and two restores take it through 1, 2,
    // 1 and 0, and only the first and the last call touch the controls.
    if (m_disableDepth++ > 0)
        return;
    m_disabledCount = GetControlCount();
    m_disabled.fill(false);
    for (int i = 0; i < m_disabledCount && i < kBarControlSlots; ++i) {
        KtCtl* control = GetControl(i);
        // A control that is already off is not marked, so the restore does not switch it on by
        // mistake.
        if (control && control->IsVisible() && control->GetWindow() && control->IsEnabled()) {
            control->Enable(false);
            control->OnEnable(false);
            control->Repaint();
            m_disabled[static_cast<size_t>(i)] = true;
        }
    }
}

void KtBar_Edit::RestoreBarControls()
{
    // A restore without its disable changes nothing.
    if (m_disableDepth <= 0)
        return;
    if (--m_disableDepth > 0)
        return;
    // The marks are kept by index, so the loop stops at the smallest of the count at disable time,
    // the count now and the size of the array. Controls added in between at higher indexes are not
    // touched.
    for (int i = 0; i < m_disabledCount && i < GetControlCount() && i < kBarControlSlots; ++i) {
        KtCtl* control = GetControl(i);
        if (control && m_disabled[static_cast<size_t>(i)]) {
            control->Enable(true);
            control->OnEnable(true);
            control->Repaint();
        }
    }
    m_disabledCount = 0;
    m_disabled.fill(false);
}

void KtBar_Edit::OnSize(bool minimized)
{
    if (!minimized)
        SizeAllControls();
}

void KtBar_Edit::OnSetFocus()
{
    if (!ActiveDrawing())
        return;
    if (KtCtl* control = GetControl(GetCurrentControl()))
        control->SetFocus();
}

bool KtBar_Edit::OnLButtonDown(PfPoint client)
{
    // While a message box is up or a spawned program is awaited, the click is swallowed before it
    // can hide a tip or show help.
    if (AppState() & (kAppStateMessageBox | kAppStateSpawnWait))
        return false;
    HideTip();
    // Help mode looks only for disabled controls under the point. The right and bottom edges are
    // outside: a control from 10 to 60 is hit at x 10 but not at 60.
    if (HelpMode()) {
        for (int i = 0; i < GetControlCount(); ++i) {
            KtCtl* control = GetControl(i);
            if (!control || control->IsEnabled())
                continue;
            const CRect r = control->GetControlRect();
            if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) {
                ShowHelp(control->GetControlID());
                return false;
            }
        }
    }
    return true;
}

void KtBar_Edit::Paint(PfDrawTarget& dc, const PfRect& client)
{
    dc.FillRect(client, KtAppBarMetrics().faceColor);
    // All the landscape bits must be set; a program with only some of them gets no caption.
    if ((ProgramFlags() & kAppFlags2LandscapeBits) != kAppFlags2LandscapeBits)
        return;
    PfRect room = client;
    // A client 400 wide leaves 390, where the caption ends. One of 10 or less leaves no room, and
    // DrawRightAligned then draws nothing.
    room.width -= kEditBarCaptionRight;
    DrawRightAligned(dc, CaptionText(), room, kEditBarCaptionColour);
}

void KtBar_Edit::PaintClient(wxDC& dc, const wxRect& inside)
{
    if (inside.width <= 0 || inside.height <= 0)
        return;
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(inside.width, inside.height);
    if (!target)
        return;
    // The image has its own origin, so the bar paints from 0, 0 and the finished picture is then
    // placed at the inside corner of the window.
    Paint(*target, PfRect{ 0, 0, inside.width, inside.height });
    KtBarDrawPicture(dc, *target, inside.x, inside.y);
}

uint32_t KtBar_Edit::AppState() const
{
    KtApp* app = KtGetApp();
    return app ? app->m_state : 0;
}

bool KtBar_Edit::HelpMode() const
{
    return CAD_HelpModeCursor() != 0;
}

void KtBar_Edit::ShowHelp(int controlId)
{
    CAD_HelpShow(controlId, 0, 0);
}

KtDwg* KtBar_Edit::ActiveDrawing() const
{
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

std::string KtBar_Edit::CaptionText() const
{
    return KtApp::LoadStringA(kIdsEditBar, nullptr);
}
