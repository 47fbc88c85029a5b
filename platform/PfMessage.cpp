#include "platform/PfMessage.h"

#include <cstdio>
#include <utility>

namespace {

PfMessageSink& sink()
{
    static PfMessageSink s;
    return s;
}

PfMessageAnswer toStderr(const PfMessageRequest& r)
{
    static const char* const kinds[] = {"Information", "Warning", "Error", "Question"};
    std::fprintf(stderr, "%s: %s\n", kinds[static_cast<int>(r.kind)], r.text.c_str());
    return r.yesNo ? PfMessageAnswer::No : PfMessageAnswer::Ok;
}

} // namespace

PfMessageSink PfSetMessageSink(PfMessageSink s)
{
    return std::exchange(sink(), std::move(s));
}

PfMessageAnswer PfMessageBox(const PfMessageRequest& request)
{
    // A copy: the sink may install another one while its dialog is up, which
    // would destroy the one running.
    const PfMessageSink s = sink();
    return s ? s(request) : toStderr(request);
}

PfMessageAnswer PfMessageBox(const std::string& text, PfMessageKind kind)
{
    PfMessageRequest r;
    r.text = text;
    r.kind = kind;
    return PfMessageBox(r);
}
