#!/usr/bin/env bash
# A request to end (SIGTERM) while a box or a modal dialog is open: the
# program answers the box, closes its windows in order and ends with status 0,
# with no report of the address or undefined-behaviour checks. Three cases on
# private folders: the first start's Company Setup box, the customer list of
# "/customer" on a company that is set up, and the customer editor and a box
# over that list.
set -euo pipefail
exe="$1"
source "$(dirname "$0")/proposal_test_folders.sh"

# The number of mapped windows with exactly this title.
windows_titled() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}
wait_for() { # title count
    for _ in $(seq 1 160); do
        [ "$(windows_titled "$1")" -ge "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}
# Lets the box stand a moment, then asks the program to end.
end_cleanly() { # what
    sleep 0.5
    ends_on_request "$1"
    echo "$1: ended cleanly"
}

# 1. A first start: the main window and the Company Setup box over it.
"$exe" 2>"$work/stderr" &
pid=$!
wait_for "Verdigo Proposal" 2 || { echo "the first start showed no Company Setup box"; exit 1; }
end_cleanly "the first start's box"

# 2. A company that is set up, started with "/customer": the customer list.
sqlite3 "$db/Verdigo-Quote.mdb" "update Company set CompanyName = 'Lee Landscapes';
insert into Customers (CustomerNumber, FirstName, LastName, TaxExempt, CompanyID) values ('1', 'Ann', 'Lee', 0, 1);"
"$exe" /customer 2>"$work/stderr" &
pid=$!
wait_for "Customer List" 1 || { echo "the customer list did not open"; exit 1; }
[ "$(windows_titled "Verdigo Proposal")" -eq 1 ] || { echo "a box came up with the customer list"; exit 1; }
end_cleanly "the customer list"

# 3. The customer list with a window of its own over it, opened by a click on
# the icons beside the list: Add opens the customer editor (a dialog of the
# program), Delete without a chosen customer a box of the toolkit.
over_the_list() { # title of the window the click opens
    "$exe" /customer 2>"$work/stderr" &
    pid=$!
    wait_for "Customer List" 1 || { echo "the customer list did not open"; exit 1; }
    local list
    list="$(xdotool search --onlyvisible --name '^Customer List$' | head -n 1)"
    eval "$(xdotool getwindowgeometry --shell "$list")"
    local y
    for y in 80 100 120 140 160 180; do
        xdotool mousemove --window "$list" $((WIDTH - 24)) "$y" click 1
        sleep 1
        [ "$(windows_titled "$1")" -ge 1 ] && break
        # Another icon's window: put it away and try the next place.
        if [ "$(windows_titled "Error - No Selection")" -ge 1 ] || [ "$(windows_titled "Add New Customer")" -ge 1 ]; then
            xdotool key Escape
            sleep 1
        fi
    done
    [ "$(windows_titled "$1")" -ge 1 ] || { echo "no \"$1\" came up over the customer list"; exit 1; }
    end_cleanly "\"$1\" over the customer list"
}
over_the_list "Add New Customer"
over_the_list "Error - No Selection"
echo "Proposal ends cleanly on SIGTERM with a box or a modal dialog open"
