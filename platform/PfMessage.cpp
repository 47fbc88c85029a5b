#include "platform/PfMessage.h"

#include "platform/PfUi.h"

PfMessageAnswer PfDefaultAnswer(PfMessageButtons buttons)
{
    const bool asksYesOrNo = buttons == PfMessageButtons::YesNo || buttons == PfMessageButtons::YesNoCancel;
    return asksYesOrNo ? PfMessageAnswer::No : PfMessageAnswer::Ok;
}

PfMessageAnswer PfMessageBox(const PfMessageRequest& request)
{
    return PfGetUi().MessageBox(request);
}

PfMessageAnswer PfMessageBox(const std::string& text, PfMessageKind kind)
{
    PfMessageRequest r;
    r.text = text;
    r.kind = kind;
    return PfMessageBox(r);
}
