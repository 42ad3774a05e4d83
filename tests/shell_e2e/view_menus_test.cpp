// Every item of the View and Reports menus, of both menu bars, is in the
// program: each reaches a handler or opens its box
// (a command without a handler, or a box without its opener).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/menu.h"
#include "shell/dispatch.h"

namespace {

// The menu of the bar whose title (without "&") is the text, or null.
menu_rec *bar_menu(menu_rec *bar, const char *title) {
    for (int i = 0; i < get_menu_item_count(bar); i++) {
        char text[80];
        get_menu_string(bar, (unsigned)i, text, sizeof text, MENU_BYPOSITION);
        std::string t;
        for (const char *p = text; *p; p++)
            if (*p != '&') t += *p;
        if (t == title) return get_sub_menu(bar, i);
    }
    return nullptr;
}

// Every command id of a menu and its submenus is built. Returns how many
// items it looked at.
int expect_built(menu_rec *m, const std::string &where) {
    int items = 0;
    for (int i = 0; i < get_menu_item_count(m); i++) {
        char text[120] = "";
        get_menu_string(m, (unsigned)i, text, sizeof text, MENU_BYPOSITION);
        if (menu_rec *sub = get_sub_menu(m, i)) {
            items += expect_built(sub, where + " > " + text);
            continue;
        }
        int id = get_menu_item_id(m, i);
        if (id <= 0) continue; // a separator
        EXPECT_TRUE(command_is_built((unsigned)id)) << where << " > " << text << " (" << id << ")";
        items++;
    }
    return items;
}

TEST(ViewMenus, EveryViewAndReportsItemIsInTheProgram) {
    for (const char *name : {"RSMENU", "GPMENU"}) {
        menu_rec *bar = load_menu(name);
        ASSERT_NE(bar, nullptr) << name;
        int items = 0;
        for (const char *title : {"View", "Reports"})
            if (menu_rec *m = bar_menu(bar, title)) items += expect_built(m, std::string(name) + " " + title);
        EXPECT_GT(items, 10) << name << ": the items of its View and Reports menus";
        printf("%s: %d View and Reports items\n", name, items);
        destroy_menu(bar);
    }
}

} // namespace
