// View configurations of page logins. See view_config.h.
#include "schedfile/view_config.h"

#include <cctype>
#include <cstring>

#include <cstdio>

#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "shell/settings.h"

// Turns view settings into short texts of named number groups, such as " Jd{5 7}", and applies
// such texts to pages and shared settings again. Building formats a page's values into a local
// buffer and replaces the text held by a page or site only when it differs. Applying picks the
// text by login slot, or by page type for a site, and hands each group it knows to its fields.
// Both directions depend on the same group names and number order, so a change to one needs the
// other changed too.
enum { CONFIG_NUMS = 100, CONFIG_TEXT_MAX = 1200 };

// Copies up to n numbers of a group into dst.
static void copy_group(int32_t *dst, int n, const int32_t *v, int count) {
    // A group with fewer numbers than dst has room for leaves the remaining elements as they were;
    // surplus numbers are ignored.
    for (int i = 0; i < n && i < count; i++) dst[i] = v[i];
}

// Returns the page id from the Cmy group, or -1 when there is none. Groups with other names are
// passed over, and groups applied before a malformed end stay applied.
int apply_config_text(page_rec *page, const char *text, int slot) {
    if (!page || !text) return -1;
    int answer = -1;
    // Slot 10, for example, gives cose[0] = 2 and cose[2] = 1. This happens before parsing, so it
    // holds even for a text without groups.
    sch_hdr.cose[0] = slot % 8;
    sch_hdr.cose[2] = slot / 8;
    const char *p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\\' || *p == '\n' || *p == '\r') p++;
        if (!*p) break;
        const char *open = strchr(p, '{');
        if (!open) break;
        const char *close = strchr(open, '}');
        // A last group without its "}", as a text cut to its buffer can have, is dropped whole
        // rather than applied in part.
        if (!close) break;
        // The group's name is the run of letters and digits before "{"; what
        // stands before it (" Scr:3 4" of the writer) belongs to no group.
        const char *from = open;
        while (from > p && (isalnum((unsigned char)from[-1]))) from--;
        // The zero fill ends the copied name. A name of 8 characters or more stays empty and so
        // matches no group below.
        char name[8] = {};
        int len = (int)(open - from);
        if (len > 0 && len < (int)sizeof name) memcpy(name, from, len);
        char nums_text[1024];
        int nlen = (int)(close - open - 1);
        if (nlen >= (int)sizeof nums_text) nlen = sizeof nums_text - 1;
        memcpy(nums_text, open + 1, nlen);
        nums_text[nlen] = 0;
        int32_t v[CONFIG_NUMS] = {};
        int n = parse_int_list(nums_text, v, CONFIG_NUMS);
        if (!strcmp(name, "Cmy") && n > 0) {
            answer = v[0];
            // Cmy names its own page by id, so the view mode can go to a page other than the one
            // passed in; the other groups always go to the passed page.
            page_rec *shown = (page_rec *)find_obj(OBJ_PAGE, v[0]);
            if (!shown) shown = page;
            if (n > 1) shown->view_mode = v[1] ? VIEW_CALENDAR : VIEW_TABLE;
            if (n > 2) person_view = v[2] != 0;
            if (n > 3) person_table_view = (unsigned char)(v[3] != 0);
        } else if (!strcmp(name, "Cx")) {
            copy_group(page->slot_cur_col, VIEW_SLOTS, v, n);
        } else if (!strcmp(name, "Cy")) {
            copy_group(page->slot_cur_row, VIEW_SLOTS, v, n);
        } else if (!strcmp(name, "Cw")) {
            copy_group(page->col_width, VIEW_SLOTS, v, n);
        } else if (!strcmp(name, "Cw1")) {
            copy_group(page->name_width, VIEW_SLOTS, v, n);
        } else if (!strcmp(name, "Rh")) {
            copy_group(page->row_height, VIEW_SLOTS, v, n);
        } else if (!strcmp(name, "Rh1")) {
            copy_group(page->head_height, VIEW_SLOTS, v, n);
        } else if (!strcmp(name, "Fj")) {
            copy_group(settings.fill_range, 2, v, n);
        } else if (!strcmp(name, "Jd")) {
            if (n > 0) page->jd = v[0];
            if (n > 1) page->ndays = v[1];
        } else if (!strcmp(name, "Pj")) {
            if (n > 0) page->publ = v[0];
            if (n > 1) page->puba = v[1];
        }
        p = close + 1;
    }
    return answer;
}

// The first page of a type (block pages) or of the call or shift types.
static page_rec *first_page(bool block) {
    for (obj_rec *r = page_list; r; r = r->next) {
        int t = r->kind_field;
        if (block ? t == PAGE_BLOCK : (t == PAGE_CALL || t == PAGE_SHIFT)) return (page_rec *)r;
    }
    return nullptr;
}

// Logins count from 1 and slots from 0; with mioe set, slot 0 serves every login. A site takes
// precedence over page, and with neither given each page that has a text for the slot is applied.
int apply_view_config(page_rec *page, site_rec *site, int index) {
    if (sch_hdr.page_login <= 0) return -1;
    int slot = sch_hdr.mioe ? 0 : sch_hdr.page_login - 1;
    if (slot < 0 || slot >= PAGE_PASSWORDS) return -1;
    if (site) {
        if (index < 0 || index >= SITE_SLOTS) return -1;
        // Index 0 is for the first call or shift page, any other index for the first block page.
        page_rec *target = first_page(index != 0);
        return target ? apply_config_text(target, site->cfpg[index], slot) : -1;
    }
    if (page) return apply_config_text(page, page->cfpg[slot], slot);
    int answer = -1;
    for (obj_rec *r = page_list; r; r = r->next) {
        page_rec *p = (page_rec *)r;
        if (!p->cfpg[slot]) continue;
        int a = apply_config_text(p, p->cfpg[slot], slot);
        // The last page whose text gives an id decides the answer. The person view and fill range
        // are shared too, so later pages overwrite what earlier ones set.
        if (a >= 0) answer = a;
    }
    return answer;
}

// ---- Building the texts ----------------------------------------------------

// Appends " name{v v ...}" of n values to the text at *at.
static void put_config_group(char *out, int size, int *at, const char *name, const int32_t *v, int n) {
    *at += snprintf(out + *at, size - *at, " %s{", name);
    // snprintf returns the length it wanted, so *at can pass size when the text is cut. Testing it
    // before each call keeps size - *at from going negative and turning into a huge size_t. The
    // caller must likewise enter with *at below size.
    for (int i = 0; i < n && *at < size; i++) *at += snprintf(out + *at, size - *at, i ? " %d" : "%d", v[i]);
    if (*at < size) *at += snprintf(out + *at, size - *at, "}");
}

// Returns the length of the text in out, which is size - 1 when it had to be cut.
int view_config_text(const page_rec *page, char *out, int size) {
    if (!page || !out || size <= 0) return 0;
    int at = snprintf(out, size, " Cmy{%d %d %d %d %d}", page->id, page->view_mode, person_view ? 1 : 0,
                      person_table_view, away_picker_mode);
    int32_t pairs[3][2] = {
        {settings.fill_range[0], settings.fill_range[1]}, {page->jd, page->ndays}, {page->publ, page->puba}};
    static const char *const pair_names[3] = {"Fj", "Jd", "Pj"};
    for (int k = 0; k < 3 && at < size; k++) put_config_group(out, size, &at, pair_names[k], pairs[k], 2);
    if (at < size) put_config_group(out, size, &at, "Cx", page->slot_cur_col, VIEW_SLOTS);
    if (at < size) put_config_group(out, size, &at, "Cy", page->slot_cur_row, VIEW_SLOTS);
    // The stored line goes on after " Scr:": the sizes follow on a line of
    // their own, which the file writes after a backslash.
    if (at < size) at += snprintf(out + at, size - at, " Scr:%d %d\n\t", page->scrlx, page->scrly);
    if (at < size) put_config_group(out, size, &at, "Cw", page->col_width, VIEW_SLOTS);
    if (at < size) put_config_group(out, size, &at, "Cw1", page->name_width, VIEW_SLOTS);
    if (at < size) put_config_group(out, size, &at, "Rh", page->row_height, VIEW_SLOTS);
    if (at < size) put_config_group(out, size, &at, "Rh1", page->head_height, VIEW_SLOTS);
    return at < size ? at : size - 1;
}

// Stores text in *slot, logging where it differs from the text held.
static void store_config_text(const char *text, char **slot) {
    // A null slot counts as an empty text, so storing "" there changes nothing.
    const char *old = *slot ? *slot : "";
    if (!strcmp(old, text)) return;
    // Ends as the index of the first difference: "Jd{5 7}" against "Jd{5 9}" gives 5. The texts
    // are known to differ here, so the loop stops at the latest where the shorter one ends.
    int d = 0;
    while (old[d] && old[d] == text[d]) d++;
    term_printf("New_cfpg_str:  [%s]\n  [%s]\n", old, text);
    term_printf("Diff at:  %d  %c %c [%s]\n", d, old[d] ? old[d] : ' ', text[d] ? text[d] : ' ', text + d);
    str_set(text, slot);
}

void build_view_config(page_rec *page, int slot) {
    if (!page || slot < 0 || slot >= PAGE_PASSWORDS) return;
    char text[CONFIG_TEXT_MAX];
    view_config_text(page, text, sizeof text);
    store_config_text(text, &page->cfpg[slot]);
}

// The last page of a type (block pages) or of the call or shift types.
static page_rec *last_page(bool block) {
    page_rec *last = nullptr;
    for (obj_rec *r = page_list; r; r = r->next) {
        int t = r->kind_field;
        if (block ? t == PAGE_BLOCK : (t == PAGE_CALL || t == PAGE_SHIFT)) last = (page_rec *)r;
    }
    return last;
}

void build_extract_view_configs(int extract) {
    // extract counts from 1, so the pages' slot is extract - 1. With mioe set the page texts are
    // left alone and only the sites' are built.
    if (extract <= 0) return;
    if (!sch_hdr.mioe)
        for (obj_rec *r = page_list; r; r = r->next) build_view_config((page_rec *)r, extract - 1);
    char text[CONFIG_TEXT_MAX];
    for (obj_rec *r = site_list; r; r = r->next) {
        if (r->id == -1) continue;
        site_rec *site = (site_rec *)r;
        term_printf("Sv site:  %d  %s\n", r->id, r->name);
        for (int k = 0; k < 2; k++) {
            // k matches the index apply_view_config takes: 0 for call or shift pages, 1 for block
            // pages. Without such a page the site keeps the text it has.
            page_rec *from = last_page(k == 1);
            if (!from) continue;
            view_config_text(from, text, sizeof text);
            store_config_text(text, &site->cfpg[k]);
        }
    }
}
