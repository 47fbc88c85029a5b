// The content view's placing of catalogue objects on the editing view and
// its information tip.
#include "photo/cataloguewx/CContentView.h"

namespace pictavo {

void CContentView::OnDblClk() {}

void CContentView::OnClick() {}

void CContentView::PlaceSelectedObject(bool, int) {}

void CContentView::ShowInfoTip() {}

void CContentView::DestroyInfoTip() {}

} // namespace pictavo
