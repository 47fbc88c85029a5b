/*
 * Keeps one replaceable host behind the text controls and falls back to a plain KtTextEditHost,
 * whose answers mean no editor and no variables, while none is installed.
 */
#include "core/entities/KtTextEditHost.h"

namespace {

KtTextEditHost g_none;
KtTextEditHost* g_host = nullptr;

} // namespace

KtDbText* KtTextEditHost::EditorText(bool) { return nullptr; }
void KtTextEditHost::ShowCaret(int) {}
bool KtTextEditHost::TextFont(std::int32_t&) { return false; }
void KtTextEditHost::SetTextFont(std::int32_t) {}
bool KtTextEditHost::TextHeight(double&) { return false; }
void KtTextEditHost::SetTextHeight(double) {}
bool KtTextEditHost::TextAngle(double&) { return false; }
void KtTextEditHost::SetTextAngle(double) {}
bool KtTextEditHost::TextAlign(std::int32_t&) { return false; }
void KtTextEditHost::SetTextAlign(std::int32_t) {}
bool KtTextEditHost::TextStyle(std::uint32_t&) { return false; }
void KtTextEditHost::SetTextStyle(std::uint32_t) {}
bool KtTextEditHost::TextIsFormula(bool&) { return false; }
void KtTextEditHost::SetTextIsFormula(bool) {}
bool KtTextEditHost::TextBorder(bool&) { return false; }
void KtTextEditHost::SetTextBorder(bool) {}

// The pointer is only stored, never deleted: the caller keeps ownership and must install another
// host, or null, before this one dies. Putting the answer back later restores the earlier host.
KtTextEditHost* KtSetTextEditHost(KtTextEditHost* host)
{
    KtTextEditHost* before = g_host;
    g_host = host;
    return before;
}

KtTextEditHost& KtGetTextEditHost() { return g_host ? *g_host : g_none; }
