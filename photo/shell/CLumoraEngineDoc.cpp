#include "photo/shell/CLumoraEngineDoc.h"

namespace pictavo {

wxIMPLEMENT_DYNAMIC_CLASS(CLumoraEngineDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CLumoraEngineView, wxView);

} // namespace pictavo
