// A requests packet's body read through the schedule reader in its
// packet-merge mode: the rows and notes reach their readers (a row's body
// lines with them), the other lines are read as before, and what was
// dropped is told once the body has been read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "panels/note_ops.h"
#include "platform/msgbox.h"
#include "reader_helpers.h"
#include "rules/request_rows.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"

namespace {

TEST(PacketBody, RowsAndNotesMergeAndTheDroppedAreTold) {
    fx::call_month_set m = fx::call_month();
    sch_hdr.avail_optin = 0;
    request_rows_dropped = request_notes_dropped = 0;
    char packet[400];
    snprintf(
        packet, sizeof packet,
        "WPIN=%d %d 3 2\n1 1\nUPNO=%d 0 %d 1 1 {} Back at noon\nWPIN=999 %d 3 0\nUPNO=999 0 5 1 1 {} x\n",
        m.cy->id, fx::jan(6), m.cy->id, fx::jan(9), fx::jan(6));
    msgbox_clear();
    load_mode = 'o';
    load_from_string(packet);
    load_mode = 0;
    EXPECT_EQ(fx::day(m.cy, fx::jan(6)), 2);
    EXPECT_EQ(fx::day(m.cy, fx::jan(7)), 1) << "the body line reached the row";
    EXPECT_EQ(fx::day(m.cy, fx::jan(8)), 2);
    note_rec *n = note_at_day(m.cy, fx::jan(9));
    ASSERT_NE(n, nullptr);
    bool told = false;
    for (int i = 0; i < msgbox_shown_count(); i++)
        told =
            told || strstr(msgbox_shown_text(i), "1 request row and 1 note from the web could not be merged");
    EXPECT_TRUE(told) << "the dropped row and note are told";
    EXPECT_EQ(request_rows_dropped + request_notes_dropped, 0) << "and the counts start again";
}

} // namespace
