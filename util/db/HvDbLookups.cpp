/*
 * Reads names, translated words and labour rates from the catalogue, on a connection opened from
 * the shared settings. The overloads come in layers: the short forms open a connection and pass
 * the work to the form that takes one, and GetRateAndType goes one layer further, to the form with
 * an HvRateLookups cache, which runs the statements. Depending on the overload, a database error
 * reaches the caller as an exception or is shown and answered with false. NormalizeName and
 * GetObjectName run no statement.
 */
#include "util/db/HvDbLookups.h"

#include <cctype>
#include <cstring>

#include "util/sql/CRegistry.h"

CSqlConnection OpenCatalogueConnection()
{
    CRegistry reg;
    CSqlConnection c;
    c.SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
    c.Open();
    return c;
}

std::string NormalizeName(std::string name)
{
    // The copy without these characters only decides whether anything is left; the result is cut
    // from the untouched name. " (Rosa) " leaves "Rosa" in the copy and answers "(Rosa)", while "
    // - " leaves nothing and answers empty.
    static const char kRemoved[] = ". ,'\"-_+{}[]()`~!@#$%^&*<>:;/\\";
    std::string copy;
    // strchr also finds the terminating zero of the list, so a zero character in the name needs
    // its own test to be kept.
    for (char c : name)
        if (!std::strchr(kRemoved, c) || c == '\0')
            copy += c;
    if (copy.empty())
        return {};
    size_t b = 0, e = name.size();
    while (b < e && std::isspace(static_cast<unsigned char>(name[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(name[e - 1])))
        --e;
    return name.substr(b, e - b);
}

std::string GetObjectName(int kind, const std::string& common, const std::string& botanical, const std::string& spanish)
{
    const int s = CRegistry().GetShowSymbolAs();
    // The two fallbacks differ: orCommon puts the common name in place of an empty one, orNA the
    // text N\A. With common "Oak", botanical "Quercus" and no Spanish name, setting 2 gives "Oak"
    // for kind 1 and "Quercus (N\A)" for kind 3.
    auto orCommon = [&](const std::string& n) { return n.empty() ? common : n; };
    auto orNA = [](const std::string& n) { return n.empty() ? std::string("N\\A") : n; };
    auto shown = [&]() -> std::string {
        switch (s) {
        case 0: return common;
        case 1: return orCommon(botanical);
        case 2: return orCommon(spanish);
        default: return {};
        }
    };
    switch (kind) {
    case 0: return shown();
    case 1:
        switch (s) {
        case 0: return orCommon(botanical);
        case 1: return common;
        case 2: return orCommon(spanish);
        default: return {};
        }
    case 2: return (s >= 0 && s <= 2 ? shown() : std::string()) + " (" + orNA(botanical) + ")";
    case 3:
        switch (s) {
        case 0: return orCommon(botanical) + " (" + common + ")";
        case 1: return orCommon(botanical) + " (" + orNA(botanical) + ")";
        case 2: return orCommon(botanical) + " (" + orNA(spanish) + ")";
        default: return orCommon(botanical) + " ()";
        }
    default: return {};
    }
}

std::string GetCurrentLocaleString(CSqlConnection& catalogue, int kind, const std::string& name)
{
    CSqlCommand cmd("select T.DisplayValue  from (Translation as T inner join Info as I on I.InfoID = T.InfoID)"
                    " where I.InfoType = @InfoType and I.InfoName = @InfoName and T.LocaleID = @LocaleID",
                    catalogue);
    cmd.AddParameter("@InfoType", kind);
    cmd.AddParameter("@InfoName", name);
    cmd.AddParameter("@LocaleID", CRegistry().GetLocale());
    CSqlDataReader r = cmd.ExecuteQuery();
    std::string text = r.Read() ? r.GetString(0) : std::string();
    return text.empty() ? name : text;
}

bool GetCurrentLocaleString(int kind, const std::string& name, std::string& text)
{
    // Set before anything can throw, so the caller has a usable text when opening or reading
    // fails.
    text = name;
    try {
        CSqlConnection c = OpenCatalogueConnection();
        text = GetCurrentLocaleString(c, kind, name);
        return true;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}

bool GetRateAndType(int objectID, int& laborType, double& rate)
{
    laborType = -1;
    rate = 0.0;
    try {
        CSqlConnection c = OpenCatalogueConnection();
        return GetRateAndType(c, objectID, laborType, rate);
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}

bool GetRateAndType(CSqlConnection& c, int objectID, int& laborType, double& rate)
{
    // A cache for this one call: the labour type and the rate may both ask for the subcategory,
    // and its row is still read at most once.
    HvRateLookups once;
    return GetRateAndType(c, objectID, laborType, rate, once);
}

bool GetRateAndType(CSqlConnection& c, int objectID, int& laborType, double& rate, HvRateLookups& run)
{
    laborType = -1;
    rate = 0.0;
    try {
        int sub = -1;
        int rateID = -1;
        bool haveRate = false;
        CSqlCommand cmd(c);
        auto object = run.objects.find(objectID);
        // An object without a row is remembered too, with found false, so asking for it again does
        // not repeat this statement.
        if (object == run.objects.end()) {
            HvRateLookups::Object facts;
            cmd.SetStatement("select RateID, LaborType, SubcategoryID"
                             "  from Objects"
                             " where ObjectID = @ObjectID");
            cmd.AddParameter("@ObjectID", objectID);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read()) {
                facts.found = true;
                if (!r.IsDBNull(0))
                    facts.rateID = r.GetInt32(0);
                if (!r.IsDBNull(1))
                    facts.laborType = r.GetInt32(1);
                if (!r.IsDBNull(2))
                    facts.subcategoryID = r.GetInt32(2);
            }
            object = run.objects.emplace(objectID, facts).first;
        }
        if (object->second.found) {
            sub = object->second.subcategoryID.value_or(-1);
            if (object->second.laborType)
                laborType = *object->second.laborType;
            if (object->second.rateID) {
                rateID = *object->second.rateID;
                haveRate = true;
            }
        }
        // The subcategory's labour type and rate, for what the object lacks.
        auto subcategory = [&]() -> const HvRateLookups::Subcategory& {
            // Runs on demand, so an object with both values of its own never reads its
            // subcategory. References into a std::map stay valid when entries are added, which
            // lets the callers hold the result by reference.
            auto it = run.subcategories.find(sub);
            if (it != run.subcategories.end())
                return it->second;
            HvRateLookups::Subcategory facts;
            cmd.SetStatement("select LaborType, RateID"
                             "  from Subcategories"
                             " where SubcategoryID = @SubcategoryID");
            cmd.AddParameter("@SubcategoryID", sub);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read()) {
                facts.found = true;
                if (!r.IsDBNull(0))
                    facts.laborType = r.GetInt32(0);
                if (!r.IsDBNull(1))
                    facts.rateID = r.GetInt32(1);
            }
            return run.subcategories.emplace(sub, facts).first->second;
        };
        // Here -1 means not known yet, so a stored -1 is also replaced by the subcategory's value;
        // when that gives nothing, the type becomes 0.
        if (laborType == -1) {
            if (const HvRateLookups::Subcategory& s = subcategory(); s.laborType)
                laborType = *s.laborType;
            if (laborType == -1)
                laborType = 0;
        }
        // An object with LaborType 2 and no RateID, in a subcategory with RateID 7, keeps type 2
        // and takes the amount of rate 7. With no RateID on either, the answer is true with a rate
        // of 0.0.
        if (!haveRate) {
            if (const HvRateLookups::Subcategory& s = subcategory(); s.rateID) {
                rateID = *s.rateID;
                haveRate = true;
            }
            if (!haveRate)
                return true;
        }
        auto known = run.rates.find(rateID);
        if (known == run.rates.end()) {
            cmd.SetStatement("select Rate"
                             "  from LaborRate"
                             " where RateID = @RateID");
            cmd.AddParameter("@RateID", rateID);
            CSqlDataReader r = cmd.ExecuteQuery();
            known = run.rates.emplace(rateID, r.Read() ? std::optional<double>(r.GetDouble(0)) : std::nullopt).first;
        }
        if (known->second)
            rate = *known->second;
        return true;
    } catch (const CSqlException& e) {
        // This one error is not shown, but the call still fails. The labour type may be filled in
        // by then, so the outputs count only after true.
        if (e.GetNativeError(0) != CSqlException::kColumnExists)
            DisplaySQLError(nullptr, e);
        return false;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}
