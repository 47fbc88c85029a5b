// The texts a project's items and the customer list bring from the databases:
// layer and type texts through the kind table and the category rule, stored
// measures through the measured quantity, and customer numbers and names
// through the next number, the letter pages and the cut to a field's limit.
#include "fuzz/support/FuzzSeeds.h"
#include "proposal/items/ProjectItemRules.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/customers/CDlgCustomerData.h"

#include <cmath>
#include <cstdlib>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "Edging//Edging Patterns\n150",
        "Weed Barrier//Wall Patterns\n1000",
        "Plants [type:Shrub]\n0",
        "Mulch\n46656",
        "Lighting\n1e300",
        "Paver\n-12",
        "Grass\nnan",
        "zzzzzzzzzzzzzzzzzzzz\n9",
        "A99\n-",
        std::string("%_'\0\xff\xc3", 6) + "\n1e-320",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    const std::string first = text.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);

    using namespace proposal;
    for (eKindForm form : {eKindForm::Project, eKindForm::Wizard}) {
        const ItemKindRule* rule = FindKindRule(first, form);
        if ((rule == nullptr) != (ClassifyCategory(first, form) == eItemKind::Counted))
            std::abort();
        if (NeedsClassificationLookup(first, 0, form))
            std::abort();
        for (const ItemKindRule& r : ItemKindTable(form)) {
            const std::optional<double> q = MeasuredQuantity(r, second);
            if (q && (!std::isfinite(*q) || *q < 0))
                std::abort();
            if (q && TextNumber(second) <= 0)
                std::abort();
        }
    }
    if (!std::isfinite(TextNumber(first)))
        std::abort();

    if (first.size() <= 64) {
        const std::string next = CDlgChooseCustomer::IncrementCustomerNumber(first);
        if (next.size() < first.size() || next.size() > first.size() + 1)
            std::abort();
        const std::optional<std::string> proposed = CDlgChooseCustomer::NextCustomerNumber({first, second});
        if (proposed && (proposed->size() > CDlgChooseCustomer::kNumberLimit || *proposed == first || *proposed == second))
            std::abort();
    }
    const std::string page = CDlgChooseCustomer::PageOfFirstName(first);
    if (page.size() > 4 || (!first.empty() && page.empty()))
        std::abort();
    const CDlgChooseCustomer::PageQuery query = CDlgChooseCustomer::LetterPageQuery(page, "FirstName");
    // The letter travels only as a parameter: the statement never holds it.
    if (query.sql.find("@") == std::string::npos || query.parameters.empty())
        std::abort();
    for (size_t limit : {0, 1, 10, 25}) {
        const std::string shortened = CutToCharacters(text, limit);
        if (shortened.size() > text.size() || text.compare(0, shortened.size(), shortened) != 0)
            std::abort();
    }
    return 0;
}
