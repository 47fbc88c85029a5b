/*
 * Brings three databases, whose servers come from CRegistry, up to the tables and columns the
 * program expects, and fills what it adds from data already there. CheckDatabaseFields opens all
 * three connections, or changes nothing, and then runs the steps in a fixed order. Each step has
 * its own transaction on one connection, so a step that fails is undone while the following ones
 * still run. Names snapshots decide what is missing, which keeps a column from being filled again
 * at the next start. Order matters inside the steps too: price links come before costs, and
 * cleaned customer names before the display name built from them.
 */
#include "util/db/CheckDatabaseFields.h"
#include "util/db/HvCustomerName.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "util/db/HvDbLookups.h"
#include "util/db/HvDbSchema.h"

namespace {

std::string lower(std::string s)
{
    // The cast to unsigned char is needed because std::tolower is undefined for the negative
    // values a plain char can hold, such as the bytes of non-ASCII text.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The names of a table's columns (or of a database's tables), in lower case.
class Names {
public:
    // Reads the whole result once, so the set is a snapshot: a column added afterwards is still
    // reported as missing until a new Names is made. An empty result makes Has answer false for
    // every name.
    explicit Names(CSqlDataReader r, const char* column)
    {
        while (r.Read())
            m_names.insert(lower(r.GetString(column)));
    }
    // Both sides are lowered, so a database that stores "Rownumber" still answers true for
    // "RowNumber".
    bool Has(const std::string& name) const { return m_names.count(lower(name)) > 0; }

private:
    std::set<std::string> m_names;
};

Names columnsOf(CSqlConnection& c, const char* table)
{
    return Names(CSqlCommand(c).QueryColumns(table), "COLUMN_NAME");
}

Names tablesOf(CSqlConnection& c)
{
    return Names(CSqlCommand(c).QueryTables(), "TABLE_NAME");
}

// True only for a CSqlException whose first native error is the column-exists code. Any other
// exception type makes the cast null and the answer false, so it counts as a real failure.
bool isColumnExists(const std::exception& e)
{
    auto* sql = dynamic_cast<const CSqlException*>(&e);
    return sql && sql->GetNativeError(0) == CSqlException::kColumnExists;
}

// Chooses which errors step() shows. It affects the message only: a step that throws is rolled
// back under either value.
enum class Shown { AllButColumnExists, All };

// One step: a transaction that is committed when the step ends well and
// rolled back, with the error shown, when it does not.
void step(CSqlConnection& c, Shown shown, const std::function<void()>& work)
{
    try {
        // tx lives inside the try block. When work() throws, Commit is skipped and tx is destroyed
        // before the handler runs, so the step is already abandoned when the error is shown.
        CSqlTransaction tx(c);
        work();
        tx.Commit();
    } catch (const std::exception& e) {
        // The exception stops here, so the caller goes on to its next step. A later step therefore
        // can't take for granted that an earlier one succeeded.
        if (shown == Shown::All || !isColumnExists(e))
            DisplaySQLError(nullptr, e);
    }
}

// Adds a column inside a step; one that exists already (a step stopped
// half-way on an older program) is what was wanted.
void addColumn(CSqlConnection& c, const std::string& statement)
{
    // The inner transaction limits the damage of a failed ALTER: rolling it back leaves the work
    // the surrounding step has done so far in place. Without it, a column that exists already
    // could not be passed over in the middle of a step.
    CSqlTransaction sp(c);
    try {
        CSqlCommand(statement, c).ExecuteNonQuery();
    } catch (const std::exception& e) {
        // Other errors leave without the explicit Rollback and without a Commit, and they end the
        // whole surrounding step.
        if (!isColumnExists(e))
            throw;
        sp.Rollback();
        return;
    }
    sp.Commit();
}

// Runs a statement with no tolerance of its own: any exception goes up to the enclosing scope or
// step.
void exec(CSqlConnection& c, const std::string& statement)
{
    CSqlCommand(statement, c).ExecuteNonQuery();
}

// Result of findPrice. sku and size are filled even when found is false, so that callers can
// compare them with the row's own values and write back only what differs.
struct PriceHit {
    bool found = false;
    int priceID = 0;
    std::string sku, size;
};

// The price row of a proposal row's object: by SKU when the row has one,
// else by size, else (without SKU) the object's first price row.
PriceHit findPrice(CSqlConnection& object, int objectID, const std::string& sku, const std::string& size)
{
    // Example with SKU "A1" and size "2 gal": a price row with SKU A1 wins and the size is
    // returned unchanged. If there is none, but a row of that size has SKU "B7", the hit carries
    // B7 and the caller overwrites the proposal row's SKU. If neither matches, found stays false.
    // In each query the lowest PriceID wins, which keeps the choice repeatable.
    PriceHit hit;
    CSqlCommand cmd(object);
    if (!sku.empty()) {
        cmd.SetStatement("select PriceID from Prices where ObjectID = @ObjectID and SKU = @SKU order by PriceID");
        cmd.AddParameter("@ObjectID", objectID);
        cmd.AddParameter("@SKU", sku);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read()) {
            hit.found = true;
            hit.priceID = r.GetInt32(0);
            hit.sku = sku;
            hit.size = size;
            return hit;
        }
    }
    cmd.SetStatement("select PriceID, SKU from Prices where ObjectID = @ObjectID and SizeOrUnit = @SizeOrUnit order by PriceID");
    cmd.AddParameter("@ObjectID", objectID);
    cmd.AddParameter("@SizeOrUnit", size);
    {
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read()) {
            hit.found = true;
            hit.priceID = r.GetInt32(0);
            hit.sku = r.GetString(1);
            hit.size = size;
            return hit;
        }
    }
    // From here on a miss must look like "no change": with the given SKU and size in the hit, the
    // callers' comparisons find nothing to write back.
    hit.sku = sku;
    hit.size = size;
    // A row that names a SKU is never tied to an arbitrary price of its object. Only a row without
    // a SKU falls through to the object's first price.
    if (!sku.empty())
        return hit;
    cmd.SetStatement("select PriceID, SKU, SizeOrUnit from Prices where ObjectID = @ObjectID order by PriceID");
    cmd.AddParameter("@ObjectID", objectID);
    CSqlDataReader r = cmd.ExecuteQuery();
    if (r.Read()) {
        hit.found = true;
        hit.priceID = r.GetInt32(0);
        hit.sku = r.GetString(1);
        hit.size = r.GetString(2);
    }
    return hit;
}

// Adds a column to QuoteDetail and copies another column of the same row into it, row by row by
// ID. The source column must exist already. The names are joined into the SQL text, because a
// parameter can stand for a value but not for a column, so callers pass fixed names.
void copyAmount(CSqlConnection& quote, const char* column, const char* source, const char* param)
{
    addColumn(quote, std::string("ALTER TABLE QuoteDetail ADD COLUMN ") + column + " currency");
    CSqlDataReader r = CSqlCommand(std::string("select ID, ") + source + " from QuoteDetail", quote).ExecuteQuery();
    CSqlCommand cmd(quote);
    while (r.Read()) {
        cmd.SetStatement(std::string("update QuoteDetail set ") + column + " = @" + param + " where ID = @ID");
        cmd.AddParameter(param, r.GetDouble(1));
        cmd.AddParameter("@ID", r.GetInt32(0));
        cmd.ExecuteNonQuery();
    }
}

void stepProposalRows(CSqlConnection& quote, CSqlConnection& object)
{
    // Taken once, before any change. Every has.Has() below answers for the table as it was when
    // the step began, even after the column has been added.
    const Names has = columnsOf(quote, "QuoteDetail");
    struct Original {
        const char* column;
        const char* source;
        const char* param;
    };
    const Original originals[] = {
        {"OriginalCost", "Cost", "OriginalAmount"},
        {"OriginalLaborCharge", "LaborCharge", "OriginalAmount"},
        {"OriginalGuaranteeCharge", "GuaranteeCharge", "OriginalAmount"},
        {"OriginalInstallCharge", "InstallCharge", "OriginalAmount"},
        {"OriginalDeliveryCharge", "DeliveryCharge", "OriginalAmount"},
        {"OriginalNetPrice", "NetPrice", "OriginalAmount"},
        {"OriginalListPrice", "ListPrice", "OriginalListPrice"},
    };
    // The original cost is the cost the row first had: in a database older
    // than the Cost column, the one that column is filled with below.
    const bool costLater = !has.Has("Cost");
    // Runs before the sections below, which may add to or rewrite the rows. OriginalCost is left
    // out while Cost is missing, since copyAmount would select a column that isn't there yet.
    for (const Original& o : originals)
        if (!has.Has(o.column) && !(costLater && std::string(o.source) == "Cost"))
            copyAmount(quote, o.column, o.source, o.param);

    // Numbers the rows of each quote from 0 in ID order. Rows of quotes 7, 7, 9 get 0, 1, 0. This
    // depends on the sort by QuoteID first: the counter restarts whenever the quote changes, so
    // unsorted rows would receive repeated numbers.
    if (!has.Has("RowNumber")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN RowNumber int");
        CSqlDataReader r = CSqlCommand("SELECT ID, QuoteID FROM QuoteDetail ORDER BY QuoteID, ID", quote).ExecuteQuery();
        // IDs and numbers are collected first and written after the reading loop, so the updates
        // don't touch the table while its rows are still being fetched.
        std::vector<int> ids, numbers;
        int previous = 0, counter = 0;
        while (r.Read()) {
            const int quoteID = r.GetInt32(1);
            if (quoteID != previous)
                counter = 0;
            previous = quoteID;
            ids.push_back(r.GetInt32(0));
            numbers.push_back(counter++);
        }
        CSqlCommand cmd(quote);
        for (size_t i = 0; i < ids.size(); ++i) {
            cmd.SetStatement("update QuoteDetail set Rownumber = @RowNumber where ID = @ID");
            cmd.AddParameter("@RowNumber", numbers[i]);
            cmd.AddParameter("@ID", ids[i]);
            cmd.ExecuteNonQuery();
        }
    }

    // Links each proposal row to a price row of the catalogue. This must stand before the Cost
    // section, which looks up costs through PriceID. The column numbers used with r follow the
    // select list: 0 ObjectID, 1 SKU, 2 SizeOrUnit, 3 Description, 4 Classification, 5 PriceID.
    if (!has.Has("PriceID")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN PriceID int");
        CSqlDataReader r =
            CSqlCommand("SELECT ObjectID, SKU, SizeOrUnit, Description, Classification, PriceID FROM QuoteDetail", quote)
                .ExecuteUpdateableQuery();
        while (r.Read()) {
            const int objectID = r.GetInt32(0);
            const std::string sku = r.GetString(1);
            const std::string size = r.GetString(2);
            if (objectID != 0) {
                const PriceHit hit = findPrice(object, objectID, sku, size);
                if (hit.sku != sku)
                    r.SetString(1, hit.sku);
                if (hit.size != size)
                    r.SetString(2, hit.size);
                // 0 marks a row whose object is known but has no matching price. It differs from
                // the null left in rows for which no object could be found.
                r.SetInt32(5, hit.found ? hit.priceID : 0);
                r.Update();
                continue;
            }
            // A row without an object is matched by SKU alone. If the first price row with its SKU
            // belongs to object 512, the row takes 512 as its ObjectID along with that object's
            // name and classification, and findPrice then picks the price within object 512.
            CSqlCommand cmd("select ObjectID from Prices where SKU = @SKU order by PriceID", object);
            cmd.AddParameter("@SKU", sku);
            CSqlDataReader bySku = cmd.ExecuteQuery();
            // No price has this SKU, so the row stays as it is, without an object or a price link.
            if (!bySku.Read())
                continue;
            const int found = bySku.GetInt32(0);
            cmd.SetStatement("select CommonName, Classification from Objects where ObjectID = @ObjectID");
            cmd.AddParameter("@ObjectID", found);
            CSqlDataReader obj = cmd.ExecuteQuery();
            if (!obj.Read())
                continue;
            r.SetString(3, obj.GetString(0));
            r.SetString(4, obj.GetString(1));
            const PriceHit hit = findPrice(object, found, sku, size);
            if (hit.sku != sku)
                r.SetString(1, hit.sku);
            if (hit.size != size)
                r.SetString(2, hit.size);
            r.SetInt32(0, found);
            r.SetInt32(5, hit.found ? hit.priceID : 0);
            r.Update();
        }
    }

    // The flat rate starts as the row's labour charge; the 0 written first is what a row holds
    // until the loop reaches it.
    if (!has.Has("FlatRate")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN FlatRate money");
        exec(quote, "update QuoteDetail set FlatRate = 0");
        CSqlDataReader r = CSqlCommand("select LaborCharge, FlatRate  from QuoteDetail", quote).ExecuteUpdateableQuery();
        while (r.Read()) {
            r.SetDouble(1, r.GetDouble(0));
            r.Update();
        }
    }

    // Takes each row's cost from the price row it was linked to above. Rows with a null PriceID,
    // or with one that matches no price such as 0, keep the cost 0 set just before the loop.
    if (!has.Has("Cost")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN Cost money");
        exec(quote, "update QuoteDetail set Cost = 0");
        CSqlDataReader r = CSqlCommand("select PriceID, Cost  from QuoteDetail", quote).ExecuteUpdateableQuery();
        while (r.Read()) {
            if (r.IsDBNull(0))
                continue;
            CSqlCommand cmd("select Cost from Prices where PriceID = @PriceID", object);
            cmd.AddParameter("@PriceID", r.GetInt32(0));
            CSqlDataReader p = cmd.ExecuteQuery();
            if (p.Read()) {
                r.SetDouble(1, p.GetDouble(0));
                r.Update();
            }
        }
    }

    // The copy postponed above: Cost now exists and is filled. costLater is tested instead of has,
    // because the snapshot still says that Cost is missing. When Cost was there from the start,
    // the loop over originals has already dealt with OriginalCost.
    if (costLater && !has.Has("OriginalCost"))
        copyAmount(quote, "OriginalCost", "Cost", "OriginalAmount");

    if (!has.Has("Hours")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN Hours real");
        exec(quote, "update QuoteDetail set Hours = 0");
    }
    if (!has.Has("HourlyRate")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN HourlyRate money");
        exec(quote, "update QuoteDetail set HourlyRate = 0");
    }
    if (!has.Has("LaborType")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN LaborType int");
        exec(quote, "update QuoteDetail set LaborType = 0");
    }
    if (!has.Has("AccountListID"))
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN AccountListID varchar(128)");

    // CostMethod stands for both columns here. If it is missing, Multiplier is added as well, and
    // addColumn accepts a Multiplier that exists already.
    if (!has.Has("CostMethod")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN CostMethod int");
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN Multiplier double");
        // A catalogue older than its own price methods (they come in the
        // later steps) has only the values those steps give: method 0, multiplier 1.
        const Names objects = columnsOf(object, "Objects");
        const Names subcategories = columnsOf(object, "Subcategories");
        const bool catalogueHasMethods = objects.Has("CostMethod") && objects.Has("Multiplier") &&
                                         subcategories.Has("CostMethod") && subcategories.Has("Multiplier");
        CSqlDataReader r = CSqlCommand("select ID, ObjectID from QuoteDetail", quote).ExecuteQuery();
        CSqlCommand cmd(quote);
        while (r.Read()) {
            // These values stay for rows without an object, for an older catalogue, and for
            // objects the inner join doesn't return because their subcategory is missing.
            int method = 0;
            double multiplier = 1.0;
            const int objectID = r.GetInt32(1);
            if (objectID != 0 && catalogueHasMethods) {
                CSqlCommand look("select O.CostMethod as ObjectMethod,"
                                 "       O.Multiplier as ObjectMultiplier,"
                                 "       S.CostMethod as SMethod,"
                                 "       S.Multiplier as SMultiplier"
                                 "  from Objects as O"
                                 " inner join Subcategories as S on S.SubcategoryID = O.SubcategoryID"
                                 " where ObjectID = @ObjectID",
                                 object);
                look.AddParameter("@ObjectID", objectID);
                CSqlDataReader m = look.ExecuteQuery();
                if (m.Read()) {
                    // The object's own value goes before its subcategory's, for each field
                    // separately. An object with a null method and multiplier 1, in a subcategory
                    // with method 2 and multiplier 1.5, gives method 2 and multiplier 1.
                    method = m.IsDBNull(0) ? m.GetInt32(2) : m.GetInt32(0);
                    multiplier = m.IsDBNull(1) ? m.GetDouble(3) : m.GetDouble(1);
                }
            }
            cmd.SetStatement("update QuoteDetail set CostMethod = @CostMethod, Multiplier = @Multiplier where ID = @ID");
            cmd.AddParameter("@CostMethod", method);
            cmd.AddParameter("@Multiplier", multiplier);
            cmd.AddParameter("@ID", r.GetInt32(0));
            cmd.ExecuteNonQuery();
        }
    }

    // One test covers columns in two tables. Both are added in the same step and so are committed
    // together; a GreenhouseID already present in QuoteHeader is accepted.
    if (!has.Has("GreenhouseItemID")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN GreenhouseItemID int");
        addColumn(quote, "ALTER TABLE QuoteHeader ADD COLUMN GreenhouseID int");
    }

    // Always: each in a scope of its own, which drops the codes of a change
    // that is not needed.
    auto scoped = [&](const std::function<void()>& work) {
        // The same inner transaction as in addColumn, so that a statement the database refuses
        // doesn't undo the columns and values added above. Errors with native code 0 or the
        // column-exists code are dropped silently and others are shown, but in both cases the step
        // continues. An exception that is no CSqlException passes through and ends the step.
        CSqlTransaction sp(quote);
        try {
            work();
        } catch (const CSqlException& e) {
            sp.Rollback();
            if (e.GetNativeError(0) != CSqlException::kColumnExists && e.GetNativeError(0) != 0)
                DisplaySQLError(nullptr, e);
            return;
        }
        sp.Commit();
    };
    // 4294967295 is the unsigned reading of the 32-bit pattern of -1. It has to be replaced before
    // PriceID is altered to int at the end of this group, since a signed 32-bit int can't hold it.
    scoped([&] { exec(quote, "update QuoteDetail set PriceID = -1 where PriceID = 4294967295"); });
    scoped([&] { exec(quote, "alter table QuoteDetail alter column RowNumber int"); });
    scoped([&] {
        exec(quote, "alter table QuoteDetail alter column Quantity money");
        CSqlDataReader r = CSqlCommand("select ID, Quantity from QuoteDetail", quote).ExecuteQuery();
        // As with the row numbers, the values are gathered first and the updates follow. An error
        // in any of them rolls back the column change of this scope as well.
        std::vector<int> ids;
        std::vector<double> quantities;
        while (r.Read()) {
            ids.push_back(r.GetInt32(0));
            quantities.push_back(r.GetDouble(1));
        }
        CSqlCommand cmd(quote);
        for (size_t i = 0; i < ids.size(); ++i) {
            // This runs at every start: a quantity already at two decimals
            // stays, or a negative one would move by a cent each time.
            const double cents = quantities[i] * 100.0;
            // The tolerance is needed because a two-decimal value is rarely exact in binary: 0.29
            // * 100 gives 28.999999999999996, which has to count as 29 whole cents.
            if (std::fabs(cents - std::round(cents)) < 1e-6)
                continue;
            // Adds half a cent and cuts off the rest: 1.236 becomes 123.6, then 124.1, then 124,
            // and is stored as 1.24.
            const double rounded = std::trunc(cents + 0.5) / 100.0;
            cmd.SetStatement("update QuoteDetail set Quantity = @Quantity where ID = @QuoteDetailID");
            cmd.AddParameter("@Quantity", rounded);
            cmd.AddParameter("@QuoteDetailID", ids[i]);
            cmd.ExecuteNonQuery();
        }
    });
    scoped([&] { exec(quote, "alter table QuoteDetail alter column PriceID int"); });

    // Marks the rows whose whole description is the word "Discount" in any letter case. "DISCOUNT"
    // is marked, "Discount 10%" is not. The description is only consulted when the column is first
    // added.
    if (!has.Has("DiscountIndicator")) {
        addColumn(quote, "ALTER TABLE QuoteDetail ADD COLUMN DiscountIndicator Bit");
        CSqlDataReader r = CSqlCommand("select ID, Description from QuoteDetail order by QuoteID, ID", quote).ExecuteQuery();
        CSqlCommand cmd(quote);
        while (r.Read()) {
            cmd.SetStatement("update QuoteDetail set DiscountIndicator = @DiscountIndicator where ID = @ID");
            cmd.AddParameter("@DiscountIndicator", strcasecmp(r.GetString(1).c_str(), "Discount") == 0);
            cmd.AddParameter("@ID", r.GetInt32(0));
            cmd.ExecuteNonQuery();
        }
    }
}

// Creates the catalogue tables that are missing and, when Favorites is new, moves the old
// Favorites flags of Objects and Pictures into it. favoritesMissing is remembered from before the
// create, as it later decides whether that move is made.
void stepCatalogueTables(CSqlConnection& object)
{
    const Names tables = tablesOf(object);
    const bool favoritesMissing = !tables.Has("Favorites");
    if (favoritesMissing)
        exec(object, "create table Favorites (  FolderID COUNTER NOT NULL PRIMARY KEY,  ParentID int,"
                     "  Name varchar(120),  CreateDate datetime )");
    if (!tables.Has("Defaults"))
        exec(object, "create table Defaults (  [ID] COUNTER NOT NULL PRIMARY KEY,  [Index] SMALLINT,"
                     "  Type varchar(255),  Subtype varchar(255),  SubtypeValue varchar(255) )");
    if (!tables.Has("FavoritesDetail"))
        exec(object, "create table FavoritesDetail (  ItemID COUNTER NOT NULL PRIMARY KEY,  FolderID int,"
                     "  ObjectID int,  PictureID int,  CreateDate datetime )");
    // The starting rate is inserted only together with the table, so a user who deletes it doesn't
    // get it back at the next start.
    if (!tables.Has("LaborRate")) {
        exec(object, "create table LaborRate ( RateID COUNTER not null primary key,   Description varchar(255),"
                     "   Rate money )");
        exec(object, "insert into LaborRate  (Description, Rate)  values('Standard', 5.00)");
    }
    if (!tables.Has("Translation"))
        exec(object, "create table Translation (  TranslationID counter not null primary key,  InfoID int not null,"
                     "  LocaleID int not null,  DisplayValue varchar(255))");

    {
        // Lists without a row of InfoType 10 are taken as not seeded yet. The check runs at every
        // start and therefore has to stand before the early return below.
        CSqlDataReader r = CSqlCommand("select InfoType from Info where InfoType = 10", object).ExecuteQuery();
        if (!r.Read())
            HvDbSchema::SeedLookupLists(object);
    }

    // Moving the flags is a one-time job: repeated on an existing table, it would add a second
    // root folder and the same entries again.
    if (!favoritesMissing)
        return;
    CSqlCommand cmd("insert into Favorites (ParentID, Name, CreateDate) values (NULL, 'Favorites', @CreateDate)", object);
    cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
    cmd.ExecuteNonQuery();
    // Read straight after the insert, before cmd is given another statement. The entries made
    // below all go into this root folder.
    const int root = cmd.GetIdentity();

    cmd.SetStatement("select ObjectID from Objects where Favorites = @Favorites order by ObjectID");
    cmd.AddParameter("@Favorites", true);
    // The reader stays open while cmd is given new statements in the loop, so this code relies on
    // a reader being independent of the command that made it. The same holds for the pictures
    // below.
    CSqlDataReader objects = cmd.ExecuteQuery();
    while (objects.Read()) {
        cmd.SetStatement("insert into FavoritesDetail (FolderID, ObjectID, PictureID, CreateDate)"
                         " values (@FolderID, @ObjectID, NULL, @CreateDate)");
        cmd.AddParameter("@FolderID", root);
        cmd.AddParameter("@ObjectID", objects.GetInt32(0));
        cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
        cmd.ExecuteNonQuery();
    }
    cmd.SetStatement("select ObjectID, PictureID from Pictures where Favorites = @Favorites order by PictureID");
    cmd.AddParameter("@Favorites", true);
    CSqlDataReader pictures = cmd.ExecuteQuery();
    while (pictures.Read()) {
        const int objectID = pictures.GetInt32(0);
        const int pictureID = pictures.GetInt32(1);
        // A flagged picture first completes the entry its object already has. Say object 12 is
        // flagged together with its pictures 30 and 31: the entry with the null picture takes 30,
        // then no null entry is left and 31 gets a row of its own. This is why the objects have to
        // be entered before the pictures.
        cmd.SetStatement("select ItemID  from FavoritesDetail where ObjectID = @ObjectID   and PictureID is null order by ItemID");
        cmd.AddParameter("@ObjectID", objectID);
        CSqlDataReader entry = cmd.ExecuteQuery();
        if (entry.Read()) {
            cmd.SetStatement("update FavoritesDetail   set PictureID = @PictureID where ItemID = @ItemID");
            cmd.AddParameter("@PictureID", pictureID);
            cmd.AddParameter("@ItemID", entry.GetInt32(0));
        } else {
            cmd.SetStatement("insert into FavoritesDetail (FolderID, ObjectID, PictureID, CreateDate)"
                             " values (@FolderID, @ObjectID, @PictureID, @CreateDate)");
            cmd.AddParameter("@FolderID", root);
            cmd.AddParameter("@ObjectID", objectID);
            cmd.AddParameter("@PictureID", pictureID);
            cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
        }
        cmd.ExecuteNonQuery();
    }
}

// Changes the greenhouse database but reads pictures from the catalogue, so both connections must
// be open. The step's transaction covers only the greenhouse side.
void stepGreenhouseItems(CSqlConnection& greenhouse, CSqlConnection& object)
{
    const Names has = columnsOf(greenhouse, "GreenhouseItems");
    if (!has.Has("PictureID")) {
        addColumn(greenhouse, "ALTER TABLE GreenhouseItems add PictureID int");
        CSqlDataReader r = CSqlCommand("select ObjectID, PictureID from GreenhouseItems", greenhouse).ExecuteUpdateableQuery();
        while (r.Read()) {
            // An item without an object gets 0. An item whose object has no picture with index 1
            // is not updated at all and keeps null.
            if (r.IsDBNull(0)) {
                r.SetInt32(1, 0);
                r.Update();
                continue;
            }
            CSqlCommand cmd("select PictureID from Pictures where ObjectID = @ObjectID and PictureIndex = 1 order by PictureID", object);
            cmd.AddParameter("@ObjectID", r.GetInt32(0));
            CSqlDataReader p = cmd.ExecuteQuery();
            if (p.Read()) {
                r.SetInt32(1, p.GetInt32(0));
                r.Update();
            }
        }
    }
    if (!has.Has("PKKit"))
        addColumn(greenhouse, "ALTER TABLE GreenhouseItems add PKKit int");
    if (!has.Has("PKLocation"))
        addColumn(greenhouse, "ALTER TABLE GreenhouseItems add PKLocation varchar(8)");
    // A drawing's greenhouse is keyed by the drawing file's full path; rows
    // from before have none and are found by their name.
    if (!columnsOf(greenhouse, "Greenhouses").Has("SourcePath"))
        addColumn(greenhouse, "ALTER TABLE Greenhouses add SourcePath text");
}

// Adds each missing column of a table, in order, with the statements that fill it.
struct Addition {
    const char* column;
    std::vector<const char*> statements;
};

void addMissing(CSqlConnection& c, const char* table, const std::vector<Addition>& additions)
{
    // Read once per call, so the table is queried a single time however many additions are listed.
    const Names has = columnsOf(c, table);
    for (const Addition& a : additions) {
        // Skips the fill statements along with the ALTER. Otherwise each start would reset values
        // that users have changed since, such as a tax rate back to 0.
        if (has.Has(a.column))
            continue;
        addColumn(c, a.statements.front());
        for (size_t i = 1; i < a.statements.size(); ++i)
            exec(c, a.statements[i]);
    }
}

// Rewrites the four name columns of each customer through NormalizeName. It selects MiddleName, so
// that column has to exist before the call.
void cleanCustomerNames(CSqlConnection& quote)
{
    CSqlDataReader r = CSqlCommand("select CustomerID, Company, FirstName, MiddleName, LastName  from Customers", quote).ExecuteQuery();
    CSqlCommand cmd(quote);
    while (r.Read()) {
        cmd.SetStatement("update Customers   set Company = @Company,       FirstName = @FirstName,"
                         "       MiddleName = @MiddleName,       LastName = @LastName where CustomerID = @CustomerID");
        cmd.AddParameter("@Company", NormalizeName(r.GetString(1)));
        cmd.AddParameter("@FirstName", NormalizeName(r.GetString(2)));
        cmd.AddParameter("@MiddleName", NormalizeName(r.GetString(3)));
        cmd.AddParameter("@LastName", NormalizeName(r.GetString(4)));
        cmd.AddParameter("@CustomerID", r.GetInt32(0));
        cmd.ExecuteNonQuery();
    }
}

void stepCustomers(CSqlConnection& quote)
{
    const Names has = columnsOf(quote, "Customers");
    if (!has.Has("Country")) {
        addColumn(quote, "alter table Customers add Country varchar(128)");
        exec(quote, "update Customers set Country = 'United States'");
    }
    if (!has.Has("QBID"))
        addColumn(quote, "alter table Customers add QBID varchar(128)");
    if (!has.Has("Terms"))
        addColumn(quote, "alter table Customers add Terms varchar(128)");
    // QBID is cleared as well, even if it was there before, so that no customer is left with a
    // QBID but no EditSequence to go with it.
    if (!has.Has("EditSequence")) {
        addColumn(quote, "alter table Customers add EditSequence varchar(16)");
        exec(quote, "update Customers set QBID = NULL");
        exec(quote, "update Customers set EditSequence = NULL");
    }
    // Has to come before CustomerName: RestackCustomers reads MiddleName, and it should build the
    // display name from names that are already normalized.
    if (!has.Has("MiddleName")) {
        addColumn(quote, "alter table Customers add MiddleName varchar(25)");
        cleanCustomerNames(quote);
    }
    if (!has.Has("CustomerName")) {
        addColumn(quote, "alter table Customers add CustomerName varchar(41)");
        RestackCustomers(quote);
    }
    if (!has.Has("CompanyID")) {
        addColumn(quote, "alter table Customers add CompanyID int");
        exec(quote, "update Customers set CompanyID = 1");
    }

    const Names company = columnsOf(quote, "Company");
    if (!company.Has("CompanyLogo"))
        addColumn(quote, "alter table Company add CompanyLogo image");
    if (!company.Has("LogoFileName")) {
        addColumn(quote, "alter table Company add LogoFileName varchar(128)");
        // There is no where clause, so each Company row receives the logo name kept in the
        // registry settings.
        CSqlCommand cmd("update Company set LogoFileName = @LogoFileName", quote);
        cmd.AddParameter("@LogoFileName", CRegistry().GetCompanyLogo(), true);
        cmd.ExecuteNonQuery();
    }
    addMissing(quote, "Company",
               {{"Country", {"alter table Company add Country varchar(128)", "update Company set Country = 'United States'"}},
                {"GSTRate", {"alter table Company add GSTRate real", "update Company set GSTRate = 0"}},
                {"PSTRate", {"alter table Company add PSTRate real", "update Company set PSTRate = 0"}},
                {"HSTRateActive", {"alter table Company add HSTRateActive bit", "update Company set HSTRateActive = 1"}},
                {"GSTRateActive", {"alter table Company add GSTRateActive bit", "update Company set GSTRateActive = 0"}},
                {"PSTRateActive", {"alter table Company add PSTRateActive bit", "update Company set PSTRateActive = 0"}},
                {"Rounding", {"alter table Company add Rounding int", "update Company set Rounding = 0"}}});
}

// Opens all three connections or reports failure. The caller stops on false because some steps
// write to one database while reading another: proposal rows and greenhouse items both need the
// catalogue.
bool openAll(CSqlConnection& quote, CSqlConnection& object, CSqlConnection& greenhouse)
{
    CRegistry reg;
    try {
        quote.SetDatabaseConnection(reg.GetQuoteServer(), reg.GetConnectionType());
        quote.Open();
        object.SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
        object.Open();
        greenhouse.SetDatabaseConnection(reg.GetGreenhouseServer(), reg.GetConnectionType());
        greenhouse.Open();
        return true;
    } catch (const std::exception& e) {
        DisplaySQLError(nullptr, e);
        return false;
    }
}

} // namespace

std::string CustomerDisplayName(const std::string& company, const std::string& first, const std::string& middle,
                                const std::string& last)
{
    // The list rule names the customer; the stored copy only orders lists
    // and is cut to the column's 41 characters at a character boundary.
    const std::string name = GetCustomerName(company, first, middle, last);
    // Counts characters, not bytes. In UTF-8 a continuation byte has the form 10xxxxxx, so only
    // bytes that don't match it start a character. The loop stops at the first byte of the 42nd
    // character, and i is then the length in bytes of the first 41. A name of 45 ASCII letters is
    // cut at 41 bytes, while 41 two-byte letters keep all 82.
    size_t chars = 0, i = 0;
    for (; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && chars++ == 41)
            break;
    }
    return name.substr(0, i);
}

// Rebuilds the stored CustomerName of every customer from the name columns. The order of the
// select list matches the parameters of CustomerDisplayName, so the two have to be changed
// together. MiddleName and CustomerName must both exist. Running it again on unchanged names gives
// the same result.
void RestackCustomers(CSqlConnection& quote)
{
    CSqlDataReader r =
        CSqlCommand("select CustomerID, Company, FirstName, MiddleName, LastName from Customers", quote).ExecuteQuery();
    CSqlCommand cmd(quote);
    while (r.Read()) {
        cmd.SetStatement("update Customers set CustomerName = @CustomerName where CustomerID = @CustomerID");
        cmd.AddParameter("@CustomerName",
                         CustomerDisplayName(r.GetString(1), r.GetString(2), r.GetString(3), r.GetString(4)));
        cmd.AddParameter("@CustomerID", r.GetInt32(0));
        cmd.ExecuteNonQuery();
    }
}

// Meant to be repeatable: on a database that is up to date, most of the work is reading column and
// table names. Each change to a table belongs in a step on the connection that owns the table,
// because only that connection's transaction can undo it.
void CheckDatabaseFields()
{
    CSqlConnection quote, object, greenhouse;
    if (!openAll(quote, object, greenhouse))
        return;
    using S = Shown;

    // Runs before the catalogue gets its own new columns, so it can't count on them and checks the
    // catalogue's columns itself where it needs them.
    step(quote, S::AllButColumnExists, [&] { stepProposalRows(quote, object); });

    step(object, S::AllButColumnExists, [&] {
        // Only the pictures with index 1 become the default, and only when the column is new, so a
        // default chosen later is not overwritten.
        if (!columnsOf(object, "Pictures").Has("Default")) {
            addColumn(object, "ALTER TABLE Pictures ADD COLUMN Default bit");
            exec(object, "update Pictures set Default = 1 where PictureIndex = 1");
        }
    });

    step(object, S::All, [&] { stepCatalogueTables(object); });

    step(greenhouse, S::AllButColumnExists, [&] { stepGreenhouseItems(greenhouse, object); });

    step(quote, S::AllButColumnExists, [&] { stepCustomers(quote); });

    step(quote, S::AllButColumnExists, [&] {
        addMissing(quote, "QuoteHeader",
                   {{"CoverPageTitle", {"alter table QuoteHeader add CoverPageTitle varchar(255)"}},
                    {"CompanyID", {"alter table QuoteHeader add CompanyID int", "update QuoteHeader set CompanyID = 1"}},
                    {"HST", {"alter table QuoteHeader add HST double", "update QuoteHeader set HST = 0"}},
                    {"GST", {"alter table QuoteHeader add GST double", "update QuoteHeader set GST = 0"}},
                    {"PST", {"alter table QuoteHeader add PST double", "update QuoteHeader set PST = 0"}},
                    {"ActiveTaxCode", {"alter table QuoteHeader add ActiveTaxCode int", "update QuoteHeader set ActiveTaxCode = 0"}},
                    {"QuoteTotal", {"alter table QuoteHeader add QuoteTotal double", "update QuoteHeader set QuoteTotal = 0"}}});
    });

    step(object, S::AllButColumnExists, [&] {
        addMissing(object, "Categories",
                   {{"DisplayName", {"alter table Categories add DisplayName varchar(50)"}},
                    {"Updateable", {"alter table Categories add Updateable bit", "update Categories set Updateable = false"}}});
        // Updateable has no column default here, unlike in Subcategories below, so the two updates
        // give a value only to the objects present now: ObjectID 6251 gets false, 6252 gets true.
        addMissing(object, "Objects",
                   {{"Updateable",
                     {"alter table Objects add Updateable bit", "update Objects set Updateable = false where ObjectID <= 6251",
                      "update Objects set Updateable = true where ObjectID > 6251"}},
                    {"SpanishName", {"alter table Objects add SpanishName varchar(50)"}},
                    {"LaborType", {"alter table Objects add LaborType int", "update Objects set LaborType = null"}},
                    {"RateID", {"alter table Objects add RateID int", "update Objects set RateID = null"}},
                    {"CostMethod", {"alter table Objects add CostMethod int", "update Objects set CostMethod = NULL"}},
                    {"Multiplier", {"alter table Objects add Multiplier double", "update Objects set Multiplier = 1"}}});
    });

    step(object, S::AllButColumnExists, [&] {
        addMissing(object, "Prices",
                   {{"LaborHours", {"alter table Prices add LaborHours real", "update Prices set LaborHours = 0"}}});
    });

    step(object, S::AllButColumnExists, [&] {
        addMissing(object, "Subcategories",
                   {{"Updateable",
                     // With a default for the subcategories added later: they are
                     // updateable; the two updates give the rows there are now theirs.
                     {"alter table Subcategories add Updateable bit DEFAULT 1",
                      "update Subcategories set Updateable = false where SubcategoryID <= 67",
                      "update Subcategories set Updateable = true where SubcategoryID > 67"}},
                    {"LaborType", {"alter table Subcategories add LaborType int", "update Subcategories set LaborType = 0"}},
                    {"RateID", {"alter table Subcategories add RateID int", "update Subcategories set RateID = null"}},
                    {"DisplayName",
                     {"alter table Subcategories add DisplayName varchar(50)", "update Subcategories set DisplayName = null"}},
                    {"SubcategoryPathName",
                     {"alter table Subcategories add SubcategoryPathName varchar(230)",
                      "update Subcategories set SubcategoryPathName = null"}},
                    {"CostMethod", {"alter table Subcategories add CostMethod int", "update Subcategories set CostMethod = 0"}},
                    {"Multiplier", {"alter table Subcategories add Multiplier double", "update Subcategories set Multiplier = 1"}}});
    });

    step(object, S::AllButColumnExists, [&] {
        addMissing(object, "Render",
                   {{"ColoredPencilImage",
                     {"alter table Render add ColoredPencilImage varchar(32)", "update Render set ColoredPencilImage = NULL"}},
                    {"StylizedImage", {"alter table Render add StylizedImage varchar(32)", "update Render set StylizedImage = NULL"}}});
    });

    // The display names of the newer lookup lists: shown and gone on like the others.
    step(object, S::All, [&] { HvDbSchema::CopyEnglishDisplayNames(object); });

    // The indexes of the searches, after every step that makes a table.
    step(object, S::All, [&] { HvDbSchema::CreateIndexes(object, HvDbSchema::eDatabase::Object); });

    // The table is looked up first because exec, unlike addColumn, lets every error through.
    step(quote, S::AllButColumnExists, [&] {
        if (!tablesOf(quote).Has("PKQuoteDetails"))
            exec(quote, "create table PKQuoteDetails( ItemID COUNTER NOT NULL PRIMARY KEY, QuoteID int NOT NULL,"
                        " SKU varchar(50) NULL, SizeOrUnit varchar(50) NULL, Description varchar(255), ObjectID int,"
                        " PriceID int, PKKit int, PKLocation varchar(8))");
    });

    quote.Close();
    object.Close();
    greenhouse.Close();
}
