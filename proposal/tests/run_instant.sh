#!/usr/bin/env bash
# Starts the built Proposal on private folders with "/instant:C:G" for a
# project saved in the greenhouse database: the program opens, the quote
# database then holds the new proposal's header and rows, its Pricing page is
# shown and the screenshot has more than two colours, the main window's title
# names the proposal, and the program closes cleanly.
set -euo pipefail
exe="$1"
shot_out="${2:-}"
source "$(dirname "$0")/proposal_test_folders.sh"

wait_window() {
    for _ in $(seq 1 120); do
        if xwininfo -root -tree 2>/dev/null | grep -q '"Verdigo Proposal'; then return 0; fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}

# The first start makes the three databases; Company Setup then stores the
# company, without which the next start would open Company Setup again.
"$exe" &
pid=$!
wait_window || { echo "no window \"Verdigo Proposal\" appeared"; exit 1; }
ends_on_request "the first start"
sqlite3 "$db/Verdigo-Quote.mdb" "update Company set CompanyName = 'Lee Landscapes';"

sqlite3 "$db/Verdigo-Object.mdb" "
insert into Objects (ObjectID, SubcategoryID, Classification, CommonName, BotanicalName, IncludeInQuote,
                     IncludeInPlantList, IncludeInSupplyForm, LaborType)
    values (9001, 1, 'Shrub', 'Boxwood', 'Buxus', 1, 1, 1, 0);
insert into Prices (PriceID, ObjectID, SKU, SizeOrUnit, ListPrice, Cost, Discount, Taxable, DeliveryCharge,
                    InstallationCharge, GuaranteeCharge, LaborCharge, LaborHours)
    values (9101, 9001, 'BX-1', '1 Gal', 12.5, 5, 0, 1, 0, 2, 0, 3, 0);"
customer="$(sqlite3 "$db/Verdigo-Quote.mdb" "
insert into Customers (CustomerNumber, FirstName, LastName, TaxExempt, CompanyID) values ('1', 'Ann', 'Lee', 0, 1);
select last_insert_rowid();")"
project="$(sqlite3 "$db/Verdigo-Greenhouse.mdb" "
insert into Greenhouses ([Name], GeneratedBy) values ('Lee Garden', 0);
select last_insert_rowid();")"
sqlite3 "$db/Verdigo-Greenhouse.mdb" "
insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Layer) values ($project, 9001, 9101, 'Plants');
insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Layer) values ($project, 9001, 9101, 'Plants');
insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Layer) values ($project, 9001, 9101, 'Plants');
insert into GreenhouseItems (GreenhouseID, PriceID, Layer, Perimeter, Type)
    values ($project, 9101, 'Edging', 240, 'Steel Edging');"

"$exe" "/instant:$customer:$project" &
pid=$!
wait_window || { echo "no window \"Verdigo Proposal\" appeared for the instant proposal"; exit 1; }
rows=""
for _ in $(seq 1 80); do
    rows="$(sqlite3 "$db/Verdigo-Quote.mdb" "select count(*) from QuoteDetail d join QuoteHeader h on h.QuoteID = d.QuoteID where h.QuoteName = 'Lee Garden';" 2>/dev/null || true)"
    [ "$rows" = "2" ] && break
    sleep 0.25
done
[ "$rows" = "2" ] || { echo "the quote database holds $rows rows of the new proposal, not 2"; exit 1; }
header="$(sqlite3 -separator '|' "$db/Verdigo-Quote.mdb" "select CustomerID, GreenhouseID, ProjectName, CoverPageTitle from QuoteHeader where QuoteName = 'Lee Garden';")"
[ "$header" = "$customer|$project|Lee Garden|Custom Landscape Proposal for Ann Lee" ] || { echo "header: $header"; exit 1; }
quantities="$(sqlite3 "$db/Verdigo-Quote.mdb" "select Quantity from QuoteDetail order by RowNumber;" | tr '\n' ' ')"
[ "$quantities" = "3.0 20.0 " ] || [ "$quantities" = "3 20 " ] || { echo "quantities: $quantities"; exit 1; }
sleep 2
# The main window's title names the active proposal window.
window=""
for _ in $(seq 1 40); do
    window="$(xdotool search --name '^Verdigo Proposal - Proposal - Lee Garden$' | head -n 1)"
    [ -n "$window" ] && break
    sleep 0.25
done
[ -n "$window" ] || { echo "the title does not name the proposal: $(xdotool search --name '^Verdigo Proposal' getwindowname %@)"; exit 1; }
# The Pricing page of the new window: its tab is the second of the window's
# own tab row, found by its place under the window's title tab.
xdotool mousemove --window "$window" 128 81 click 1
sleep 1
import -window root "$work/shot.png"
colours="$(convert "$work/shot.png" -format %k info:)"
echo "screenshot colours: $colours"
[ "$colours" -gt 2 ] || { echo "the screenshot has $colours colours"; exit 1; }
if [ -n "$shot_out" ]; then cp "$work/shot.png" "$shot_out"; fi
ends_on_request "the instant proposal"
echo "Proposal made the instant proposal of project $project for customer $customer and showed it"
