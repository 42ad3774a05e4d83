// What the printing tests share: a scratch folder that receives what the
// run prints (the PDF of the missing printer, the metafile), landscape
// Letter in colour, and the sample schedule opened from a copy.
#pragma once

#include "dialog_fixture.h"
#include "fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "../platform/dc_tools.h"
#include "panels/print_box.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "model/paths.h"
#include "support/files.h"
#include "views/print.h"
#include "../shell/shell_fixture.h"

struct PrintScratchTest : DialogTest {
    std::string dir;
    std::string old_tmp;
    const char *folder_name = "print_box";
    void SetUp() override {
        DialogTest::SetUp();
        msgbox_test_mode(1);
        dir = fx::use_temp_folder(folder_name);
        set_path(dir.c_str(), "Tarvex.wmf", &wmf_fn);
        const char *t = getenv("TMPDIR");
        old_tmp = t ? t : "";
        setenv("TMPDIR", dir.c_str(), 1);
        settings.print_portrait = 0;
        settings.paper_size = 0;
        settings.print_color = 1;
        print_device = {};
    }
    void TearDown() override {
        if (old_tmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_tmp.c_str(), 1);
        clear_schedule();
        DialogTest::TearDown();
        // TARVEX_KEEP_PRINTS keeps the files printed, to look at.
        std::error_code ec;
        if (!getenv("TARVEX_KEEP_PRINTS")) std::filesystem::remove_all(dir, ec);
    }
    void open_sample() {
        std::string doc = dir + "sample.sch";
        write_all(doc, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
        ASSERT_EQ(open_schedule(doc.c_str()), 1);
        ASSERT_NE(cpg, nullptr);
    }
    // A block page of 120 one-line rows: Ann Lee, Bo Chen, Res 003 to Res 120.
    static void show_long_page() {
        fx::block_set b = fx::small_block();
        for (int i = 0; i < 118; i++) {
            char name[20];
            snprintf(name, sizeof name, "Res %03d", i + 3);
            fx::person(name, b.pgy1->id);
        }
        fx::show(b.page1);
    }
    // The text pdftotext reads from a PDF of the scratch folder.
    std::string pdf_text(const char *name) {
        std::string pdf = dir + name, txt = pdf + ".txt";
        if (run_tool({"pdftotext", "-layout", pdf, txt}) != 0) return "";
        return read_file(txt);
    }
};
