// Printing to a PDF in the running program, straight from the print
// command as a command line or a timer reaches it, outside any window
// procedure. The printed view refreshes the window's caption, a message
// sent to the main window; the end of that message must leave the sheet's
// drawing target to the print job, or the rest of the sheet draws on the
// screen and the PDF comes out blank.
#include <filesystem>
#include <string>
#include <vector>

#include "../dialogs/print_fixture.h"
#include "../fixture.h"
#include "../platform/dc_tools.h"
#include "model/calendar.h"
#include "shell/settings.h"
#include "panels/print_box.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "views/draw.h"
#include "views/print.h"
#include "running_fixture.h"

namespace {

struct PrintRoad : RunningProgram {
    void SetUp() override {
        RunningProgram::SetUp();
        set_env("TMPDIR", dir.c_str());
        msgbox_test_mode(1);
        msgbox_clear();
        settings.print_portrait = 1;
        settings.paper_size = 0;
        settings.print_color = 1;
    }
    void TearDown() override {
        print_device = {};
        msgbox_test_mode(0);
        RunningProgram::TearDown();
    }
    // The texts pdftotext reads from the sheets one print wrote, which it
    // then removes for the next print.
    std::vector<std::string> printed_sheets(int sheets) {
        std::vector<std::string> texts;
        for (int s = 1; s <= sheets; s++) {
            char name[32];
            snprintf(name, sizeof name, s == 1 ? "Tarvex.pdf" : "Tarvex-%d.pdf", s);
            std::string pdf = dir + name, txt = pdf + ".txt";
            texts.push_back(run_tool({"pdftotext", "-layout", pdf, txt}) == 0 ? read_file(txt) : "");
            std::filesystem::remove(pdf);
        }
        return texts;
    }
};

void open_sample_copy(const std::string &dir) {
    std::string doc = dir + "sample.sch";
    write_all(doc, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
    ASSERT_EQ(open_schedule(doc.c_str()), 1);
}

// Every sheet of a block page, a call page and a page of several sheets
// holds the date stamp of its heading, and the sheets together its people.
TEST_F(PrintRoad, EverySheetPrintedToAPdfHoldsItsPage) {
    char stamp[80];
    date_stamp(stamp, sizeof stamp);
    const std::string month(stamp, 3);
    struct page_case {
        const char *name;
        int min_sheets;
        std::vector<std::string> want;
    };
    const page_case cases[] = {
        {"block page", 1, {"PGY1 Block Schedule", "Ann Lee", "Wards"}},
        {"call page", 1, {"Med call", "Surg call"}},
        {"several sheets", 3, {"Ann Lee", "Res 060", "Res 120"}},
    };
    for (const page_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        if (name == "block page")
            open_sample_copy(dir);
        else if (name == "call page")
            fx::show(fx::small_call().calls);
        else
            PrintScratchTest::show_long_page(); // portrait Letter divides it
        ASSERT_NE(cpg, nullptr);
        snprintf(print_device.name, sizeof print_device.name, "%s", pdf_printer);
        int printed = print_command(1);
        EXPECT_GE(printed, c.min_sheets);
        EXPECT_EQ(msgbox_shown_count(), 0) << msgbox_shown_text(0);
        std::string all;
        for (const std::string &t : printed_sheets(printed)) {
            EXPECT_NE(t.find(month), std::string::npos) << "a sheet without its date stamp\n" << t;
            all += t;
        }
        for (const std::string &want : c.want)
            EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
        EXPECT_EQ(draw_depth, 0) << "the print gives the screen back its drawing target";
    }
}

} // namespace
