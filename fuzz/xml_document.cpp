// The XML document model under any bytes: a parse either fails with a reason
// and leaves an empty document, or gives a document whose text parses again
// to the same text.
#include "fuzz/support/FuzzSeeds.h"
#include "util/db/CXml.h"

#include <cstdlib>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Customers><Customer id=\"1\"><Company>A &amp; B</Company>"
        "</Customer></Customers>",
        "<a><b></a>",
        "<!DOCTYPE a [<!ENTITY x \"&x;&x;\">]><a>&x;</a>",
        "<a><![CDATA[text]]><!-- c --><?pi x?></a>",
        std::string("<a>\0</a>", 8),
        "",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXmlDocument doc;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!doc.Parse(text, &error)) {
        if (error.empty() || doc.GetRoot().IsValid())
            std::abort();
        return 0;
    }
    // Walk every node of the first two levels.
    for (CXmlNode n = doc.GetRoot().GetFirstChild(); n.IsValid(); n = n.GetNextSibling()) {
        (void)n.GetName();
        (void)n.GetText();
        for (CXmlNode m = n.GetFirstChild(); m.IsValid(); m = m.GetNextSibling())
            (void)m.GetText();
    }
    const std::string once = doc.ToText();
    CXmlDocument again;
    if (!again.Parse(once, &error) || again.ToText() != once)
        std::abort();
    return 0;
}
