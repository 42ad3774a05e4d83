// The staffing-link box on a person (an alter-ego link to another group's
// schedule): the link typed in is kept in the person's "LinkTo" contact
// entry, "x" takes link and entry away, and a box opened on a person whose
// link is only in the entry reads it from there.
#include "dialog_fixture.h"

#include <string>

#include "fixture.h"
#include "model/contacts.h"
#include "panels/pending_boxes.h"
#include "panels/xwl_box.h"
#include "platform/control.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "web/xsched.h"

namespace {

struct XwlBox : DialogTest {
    fx::block_set b;
    int (*parser_was)(const char *, const char *, staff_rec *) = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        settings.skill_level = 0;
        parser_was = link_note_parser;
        link_note_parser = parse_link_note;
        b = fx::small_block();
        fx::show(b.page1);
        count_page_rows();
        cursor_row = 1; // Ann's row
        cursor_col = 1;
        link_entry_index = -1;
    }
    void TearDown() override {
        close_xwl_box();
        link_note_parser = parser_was;
        DialogTest::TearDown();
    }
    // A text typed (told as an edit) or left (told as the focus leaving).
    void type(int id, const char *text, unsigned code = COMBO_EDITCHANGE) {
        set_dlg_item_text(xwl_hwnd, id, text);
        send_message(xwl_hwnd, MSG_COMMAND, (uintptr_t)id | (uintptr_t)code << 16, 0);
    }
    std::string contact(int i) { return b.ann->contacts[i] ? b.ann->contacts[i] : ""; }
};

TEST_F(XwlBox, APersonsLinkLivesInItsContactEntry) {
    str_set("pager\t555-0101\t", &b.ann->contacts[0]);
    ASSERT_TRUE(show_xwl());
    pump();
    ASSERT_TRUE(xwl_ego_mode);
    ASSERT_EQ(xwl_staff, b.ann);
    type(XWL_SCHEDULE, "Cardiology 2025");
    type(XWL_TARGET, "Fellows");
    EXPECT_STREQ(b.ann->xwl.xwld, "Cardiology 2025");
    EXPECT_STREQ(b.ann->xwl.xwls, "Fellows");
    EXPECT_EQ(b.ann->xwl.xwly, 'E');
    EXPECT_EQ(contact(1), "LinkTo\tFellows in Cardiology 2025\t");
    type(XWL_TARGET, "Residents", COMBO_KILLFOCUS);
    EXPECT_EQ(contact(1), "LinkTo\tResidents in Cardiology 2025\t") << "the same entry, rewritten";
    EXPECT_EQ(contact(2), "");
    send_message(xwl_hwnd, MSG_COMMAND, XWL_DELETE, 0);
    EXPECT_STREQ(b.ann->xwl.xwld, "");
    EXPECT_STREQ(b.ann->xwl.xwls, "");
    EXPECT_EQ(contact(0), "pager\t555-0101\t");
    EXPECT_EQ(contact(1), "") << "the link's entry went with it";
}

TEST_F(XwlBox, OpeningOnAPersonReadsTheLinkFromTheEntry) {
    str_set("LinkTo\tFellows in Cardiology 2025\t", &b.ann->contacts[0]);
    ASSERT_TRUE(show_xwl());
    pump();
    EXPECT_STREQ(b.ann->xwl.xwld, "Cardiology 2025");
    EXPECT_STREQ(b.ann->xwl.xwls, "Fellows");
    EXPECT_EQ(link_entry_index, 0) << "the entry is the one the box edits";
    char shown[80] = "";
    get_dlg_item_text(xwl_hwnd, XWL_TARGET, shown, sizeof shown);
    EXPECT_STREQ(shown, "Fellows");
}

} // namespace
