// Linked schedules and the links of persons into them. See xsched.h.
//
// Cross-schedules are read with the program's own lists moved aside, so
// that the reader fills empty lists that then move into the record; the
// open schedule's lists and year values are put back whatever happens, and
// the download file is removed every time. A schedule name is fetched once
// a run. Every name from the peer is cut to its field.
#include "web/xsched.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/contacts.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/term.h"
#include "model/text.h"
#include "platform/system.h"
#include "schedfile/header.h"
#include "schedfile/other_year.h"
#include "schedfile/reader.h"
#include "model/paths.h"
#include "views/avail_marks.h"
#include "shell/messages.h"
#include "model/view_flags.h"
#include "panels/xwl_list.h"
#include "web/hosts.h"
#include "web/transport.h"

// Turns the schedule names a document carries into loaded cross-schedules, and its persons' link
// notes into pointers to persons there. get_xeschs splits the list of names, has fetch_one load
// each new one and then resolves everyone again; resolve_one keeps a person's hits as a list of
// nodes in the map resolved. The day queries and resolved_person_links read those nodes and
// convert day indexes with the schedule's day_shift. Nodes and their day tables point into records
// the cross-schedules own, so nodes must be freed before the schedules, as free_xscheds does.
xsched_rec *xsched_head;
// xsched_links, the open schedule's list of linked schedules, is kept with the staffing-link lists.
unsigned char xsched_loading;

// Where a linked person is on there, by day index there: for each day the
// names of the away service (at most one kind, first) and the lines, so
// that a painted cell asks in constant time. Made at the node's first use;
// a cross-schedule does not change once read.
struct xsched_day_table {
    std::vector<uint32_t> begin;     // day j's names are names[begin[j]] up to names[begin[j + 1]]
    std::vector<uint16_t> away;      // of them, the away services first
    std::vector<const char *> names; // record names of the cross-schedule
};

namespace {

// What a person's links resolved to, kept beside the record.
struct person_links {
    // The hit of the last note that resolved in the latest pass. After resolve_one, person and xs
    // are null exactly when nodes is.
    staff_rec *person = nullptr;
    xsched_rec *xs = nullptr;
    xsched_link_node *nodes = nullptr;
};
// Keyed by record address, so an entry must go when its person is freed; otherwise a new record at
// the same address would inherit the old links.
std::unordered_map<const staff_rec *, person_links> resolved;

enum { HAND_LINKS = 64 };
// Copies of the callers' links, matched by person id and unid rather than by pointer; only the
// first hand_count entries are valid.
xsched_link_rec hand[HAND_LINKS];
int hand_count;

// Copies at most size - 1 bytes and always terminates, so size must be at least 1. A negative len
// gives an empty string. With size 30, a 40-byte source keeps its first 29 bytes.
void cut_copy(char *dst, int size, const char *src, int len) {
    if (len > size - 1) len = size - 1;
    if (len < 0) len = 0;
    memcpy(dst, src, (size_t)len);
    dst[len] = 0;
}

// The day table goes with its node; the person and the cross-schedule are only pointed to and
// stay.
void free_node(xsched_link_node *n) {
    delete n->days;
    delete n;
}

void free_nodes(person_links &pl) {
    // The next pointer is read before the node is freed.
    for (xsched_link_node *n = pl.nodes, *next; n; n = next) {
        next = n->next;
        free_node(n);
    }
    pl.nodes = nullptr;
}

// A person of the open schedule going away (or the whole document) takes
// its links along; a cross-schedule's own records are not in the map.
void forget_person(obj_rec *r, int kind, int event) {
    if (event == DOCUMENT_CLEARED) {
        for (auto &e : resolved) free_nodes(e.second);
        resolved.clear();
        return;
    }
    if (event != RECORD_FREED || kind != OBJ_STAFF) return;
    auto it = resolved.find((const staff_rec *)r);
    if (it == resolved.end()) return;
    free_nodes(it->second);
    resolved.erase(it);
}

} // namespace

// ---- The links the rules and views read ----------------------------------------

int resolved_person_links(const staff_rec *s, xsched_link_rec *out, int max) {
    // Hand-made links come first, so when max is small they crowd out the resolved ones. A null
    // person gives 0, and the result never exceeds max.
    int n = 0;
    if (!s) return 0;
    for (int i = 0; i < hand_count && n < max; i++)
        if (hand[i].person_id == s->id && hand[i].person_unid == s->unid) out[n++] = hand[i];
    auto it = resolved.find(s);
    if (it == resolved.end()) return n;
    for (xsched_link_node *k = it->second.nodes; k && n < max; k = k->next) {
        xsched_link_rec &l = out[n++];
        l.person_id = s->id, l.person_unid = s->unid, l.other = k->person;
        // day_shift is here minus there, and the offset is its negative: the amount to add to an
        // index here to get the one there. A shift of 7 gives -7, so day 100 here is day 93 there.
        l.day_offset = -k->xs->day_shift;
        // This is the first section name used for the schedule, not the name it was fetched by.
        l.sched_name = k->xs->names[0];
        l.services = k->xs->lists[OBJ_SERVICE], l.lines = k->xs->lists[OBJ_LINE];
    }
    return n;
}

int add_xsched_link(const xsched_link_rec *link) {
    // A person id must be positive and the other person given; the 65th link is refused, as the
    // table holds 64.
    if (!link || link->person_id <= 0 || !link->other || hand_count >= HAND_LINKS) return -1;
    hand[hand_count++] = *link;
    return 0;
}

void clear_xsched_links() {
    hand_count = 0;
}

obj_rec *xsched_list(const xsched_rec *xs, int kind) {
    return xs && kind >= 0 && kind < OBJ_KINDS ? xs->lists[kind] : nullptr;
}

// ---- Link notes ------------------------------------------------------------------------

int is_link_note(const char *text) {
    return text && !strncmp(text, "LinkTo", 6);
}

namespace {

// A link note's person and section, cut to the staffing-link fields.
struct link_note {
    char name[sizeof(xwl_link_rec::xwls)];
    char section[sizeof(xwl_link_rec::xwld)];
};

int split_link_note(const char *label, const char *value, char *name, int name_size, char *section,
                    int section_size) {
    if (!is_link_note(label) || !value) return 0;
    // The first " in " splits the value, whatever its case, so "Ann in Day in ER" gives the name
    // "Ann" and the section "Day in ER". Skipping 4 characters steps over the separator with both
    // its blanks.
    const char *in = strcasestr(value, " in ");
    if (!in) return 0;
    cut_copy(name, name_size, value, (int)(in - value));
    cut_copy(section, section_size, in + 4, (int)strlen(in + 4));
    // Trimming matters because names and sections are later compared whole.
    str_trim(name);
    str_trim(section);
    return 1;
}

// Runs fn on each link note among the person's contact entries, up to the
// first empty slot.
template <class F> void for_each_link_note(const staff_rec *p, F fn) {
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
        char label[CONTACT_LABEL_MAX + 2], value[CONTACT_VALUE_MAX + 2], flag[2];
        split_contact_entry(label, value, flag, p->contacts[i]);
        link_note n;
        if (split_link_note(label, value, n.name, sizeof n.name, n.section, sizeof n.section)) fn(n);
    }
}

} // namespace

// The person's link fields are overwritten only when the note splits; otherwise they keep what
// they had.
int parse_link_note(const char *label, const char *value, staff_rec *s) {
    return s &&
           split_link_note(label, value, s->xwl.xwls, sizeof s->xwl.xwls, s->xwl.xwld, sizeof s->xwl.xwld);
}

int xsched_link_state(const staff_rec *s) {
    // Bit 1 says both link fields are filled, bit 4 that a person and schedule were found. The two
    // are independent: filled and resolved gives 5, filled but not found gives 1.
    int state = s && s->xwl.xwld[0] && s->xwl.xwls[0] ? 1 : 0;
    auto it = s ? resolved.find(s) : resolved.end();
    if (it != resolved.end() && it->second.person && it->second.xs) state |= 4;
    return state;
}

int is_xsched_linked(const staff_rec *s) {
    return xsched_link_state(s) & 4;
}

// ---- Resolving ---------------------------------------------------------------------------------

static xsched_rec *xsched_by_section(const char *section) {
    // Section names compare with case, unlike person names, and the newest schedule wins when
    // several carry the same section.
    for (xsched_rec *x = xsched_head; x; x = x->next)
        for (int i = 0; i < x->name_count; i++)
            if (!strcmp(x->names[i], section)) return x;
    return nullptr;
}

static staff_rec *person_there(const xsched_rec *xs, int target, const char *name) {
    obj_rec *list = xs->lists[OBJ_STAFF];
    // A nonzero target decides by unid alone: the first pass prefers a record whose name fits too,
    // the second accepts any name. It never falls back to a name search, so a target that is not
    // there gives null.
    if (target) {
        for (obj_rec *r = list; r; r = r->next)
            if (r->unid == target && !strcasecmp(r->name, name)) return (staff_rec *)r;
        for (obj_rec *r = list; r; r = r->next)
            if (r->unid == target) return (staff_rec *)r;
        return nullptr;
    }
    for (obj_rec *r = list; r; r = r->next)
        if (!strcasecmp(r->name, name)) return (staff_rec *)r;
    return nullptr;
}

static void resolve_one(staff_rec *p, int single) {
    add_record_hook(forget_person);
    // This creates an entry even for a person without notes, so finding an entry does not mean
    // there is a link; readers must also look at its fields or nodes. The reference stays valid
    // because nothing else is inserted during the pass.
    person_links &pl = resolved[p];
    // All nodes are unmarked, those that a note still leads to are marked again, and the rest are
    // removed below. A surviving node keeps the day table it has already built.
    for (xsched_link_node *n = pl.nodes; n; n = n->next) n->keep = 0;
    // A person without a link of its own takes its first link note's.
    if (!single && (!p->xwl.xwld[0] || !p->xwl.xwls[0])) {
        bool taken = false;
        for_each_link_note(p, [&](const link_note &n) {
            if (taken) return;
            taken = true;
            // Whole arrays can be copied because link_note takes its sizes from these very fields.
            memcpy(p->xwl.xwls, n.name, sizeof n.name);
            memcpy(p->xwl.xwld, n.section, sizeof n.section);
        });
    }
    for_each_link_note(p, [&](const link_note &note) {
        xsched_rec *xs = xsched_by_section(note.section);
        // The same xwli applies to each of the person's notes; when it is 0 the note's name
        // decides.
        staff_rec *there = xs ? person_there(xs, p->xwl.xwli, note.name) : nullptr;
        if (!there) return;
        pl.person = there, pl.xs = xs;
        // Two notes leading to the same person in the same schedule share one node, so that
        // person's lines are not counted twice.
        xsched_link_node *n = pl.nodes;
        while (n && !(n->person == there && n->xs == xs)) n = n->next;
        if (!n) {
            n = new xsched_link_node{pl.nodes, there, xs, 0, nullptr};
            pl.nodes = n;
        }
        n->keep = 1;
    });
    // Walking by the address of the link lets the head be removed like any other node; at moves on
    // only past a node that stays.
    for (xsched_link_node **at = &pl.nodes; *at;) {
        if ((*at)->keep) {
            at = &(*at)->next;
            continue;
        }
        xsched_link_node *gone = *at;
        *at = gone->next;
        free_node(gone);
    }
    if (!pl.nodes) pl.person = nullptr, pl.xs = nullptr;
}

void resolve_xsched_links(staff_rec *rec) {
    if (rec) {
        resolve_one(rec, 1);
        return;
    }
    // Everyone starts from nothing, so all day tables are dropped too and are built again on
    // demand.
    for (auto &e : resolved) free_nodes(e.second);
    resolved.clear();
    for (obj_rec *r = staff_list; r; r = r->next) resolve_one((staff_rec *)r, 0);
}

int resolve_xsched_link(staff_rec *rec) {
    if (!rec) return 0;
    // Fetching comes before the lookup, because get_xeschs rebuilds the map and would leave an
    // earlier iterator dangling.
    if (xsched_links) get_xeschs(rec);
    auto it = resolved.find(rec);
    staff_rec *was_p = it != resolved.end() ? it->second.person : nullptr;
    xsched_rec *was_x = it != resolved.end() ? it->second.xs : nullptr;
    // Clearing the target makes the resolve below go by name instead of by the unid held so far.
    rec->xwl.xwli = 0;
    resolve_one(rec, 1);
    person_links &pl = resolved[rec];
    return pl.person != was_p || pl.xs != was_x;
}

// ---- Fetching ------------------------------------------------------------------------------------

static xsched_rec *xsched_by_name(const char *name) {
    for (xsched_rec *x = xsched_head; x; x = x->next)
        if (!strcmp(x->sched_name, name)) return x;
    return nullptr;
}

static void add_section(xsched_rec *x, const char *section) {
    // An empty or already listed section changes nothing, and once XSCHED_NAMES sections are held
    // further ones are dropped.
    if (!section[0]) return;
    for (int i = 0; i < x->name_count; i++)
        if (!strcmp(x->names[i], section)) return;
    if (x->name_count >= XSCHED_NAMES) return;
    cut_copy(x->names[x->name_count++], XSCHED_NAME_SIZE, section, (int)strlen(section));
}

// Downloads and reads one schedule into the (empty) lists; a record or null.
static xsched_rec *fetch_one(const char *name, const char *section, int today_here) {
    char path[PATH_SIZE];
    // The process id in the file name keeps two running programs from writing the same download
    // file.
    snprintf(path, sizeof path, "%sxefi_%ld.sch", data_dir ? data_dir : "", plat_process_id());
    term_printf("get_xeschs: %s  ... svto:  %s\n", name, service_host());
    dl_fp = fopen(path, "wb");
    if (!dl_fp) return nullptr;
    char v[200], q[260];
    std::string file = std::string(name) + ".sch";
    query_escape(file.c_str(), v, sizeof v);
    snprintf(q, sizeof q, "Gets=%s", v);
    int failed = Sock_send(nullptr, 0, nullptr, q, nullptr, "Getting linked schedule...");
    // The file must be closed before load_xes opens it by path, or buffered bytes could be
    // missing. The shared pointer is tested again after the call and then nulled.
    if (dl_fp) fclose(dl_fp), dl_fp = nullptr;
    xsched_rec *x = nullptr;
    // A file that reads without yielding a page is not kept either.
    if (!failed && load_xes(path) && page_list) {
        x = (xsched_rec *)local_alloc(sizeof(xsched_rec));
        if (x) {
            memset(x, 0, sizeof *x);
            x->sched_year = sched_year, x->first_year = first_year, x->last_year = last_year;
            x->doc_kind = acad_sched ? 1 : 0;
            // The year values are now those of the schedule just read, so day_index counts in its
            // calendar, while today_here was taken before loading. With today at 200 here and 193
            // there, the shift is 7. This must be done before get_xeschs restores the years.
            x->day_shift = today_here - day_index(today_jd);
            cut_copy(x->sched_name, XSCHED_SCHED_SIZE, name, (int)strlen(name));
            add_section(x, section);
            // Link note names are trimmed as well, and person_there compares whole names.
            for (obj_rec *r = staff_list; r; r = r->next) str_trim(r->name);
            for (int k = 0; k < OBJ_KINDS; k++) {
                if (!obj_lists[k]) continue;
                // The record takes over the list; clearing the program's head keeps the cleanup
                // below from freeing it.
                x->lists[k] = *obj_lists[k];
                *obj_lists[k] = nullptr;
            }
        }
    }
    // Whatever was read and not kept goes.
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k] && *obj_lists[k]) free_obj_list(k);
    remove(path);
    return x;
}

int get_xeschs(staff_rec *rec) {
    // The header's text is moved, not copied: with xefl emptied and xsched_links freed at the end,
    // a later call finds nothing to fetch again.
    if (!xsched_links && sch_hdr.xefl[0]) {
        str_set(sch_hdr.xefl, &xsched_links);
        sch_hdr.xefl[0] = 0;
    }
    if (!xsched_links || !xsched_links[0]) return 0;
    term_printf("xeli:  %s\n", xsched_links); // only while the log is on
    // The names stay in xsched_links here, so a later call can still fetch them. The flag turns
    // away a call made while another schedule is being read, when the lists are not those of the
    // open one.
    if (load_mode == 'o' || xsched_loading) return 0;
    xsched_loading = 1;
    int today_here = day_index(today_jd);
    page_rec *keep_page = cpg;
    int keep_year = sched_year, keep_first = first_year, keep_last = last_year, keep_count = year_count;
    unsigned char keep_acad = acad_sched;
    obj_rec *saved[OBJ_KINDS];
    swap_obj_lists(saved, nullptr);
    // Each change of lists is followed by this call, so that no index made over one set is used on
    // another.
    obj_index_forget_all();
    int loaded = 0;
    std::string links = xsched_links;
    // Position 0 holds the leading bar. In "|ICU^north|ER^south" the first entry runs from 1 up to
    // the bar at 10, giving section "ICU" and name "north", and the next starts at 11. An entry
    // without a caret is skipped.
    size_t at = 1;
    while (at < links.size()) {
        size_t bar = links.find('|', at);
        std::string entry = links.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        at = bar == std::string::npos ? links.size() : bar + 1;
        size_t caret = entry.find('^');
        if (caret == std::string::npos) continue;
        std::string section = entry.substr(0, caret), name = entry.substr(caret + 1);
        if (section.empty() && rec) section = rec->xwl.xwld;
        // Both parts are cut to their field sizes before any comparison, since the stored copies
        // are cut the same way; a longer name would never match its own record and would be
        // fetched again.
        if (section.size() >= XSCHED_NAME_SIZE) section.resize(XSCHED_NAME_SIZE - 1);
        if (name.size() >= XSCHED_SCHED_SIZE) name.resize(XSCHED_SCHED_SIZE - 1);
        // A schedule already held only gains the section as another name for it.
        if (xsched_rec *x = xsched_by_name(name.c_str())) {
            add_section(x, section.c_str());
            continue;
        }
        if (name.empty()) continue;
        if (xsched_rec *x = fetch_one(name.c_str(), section.c_str(), today_here)) {
            x->next = xsched_head;
            xsched_head = x;
            loaded++;
        }
        obj_index_forget_all();
    }
    swap_obj_lists(nullptr, saved);
    obj_index_forget_all();
    acad_sched = keep_acad;
    first_year = keep_first, last_year = keep_last, year_count = keep_count;
    year_setup(keep_year);
    cpg = keep_page;
    xsched_loading = 0;
    // Resolving walks staff_list, so it has to wait until the open schedule's lists are back. It
    // runs even when nothing was loaded, as a known schedule may have gained a section.
    resolve_xsched_links(nullptr);
    str_free(&xsched_links);
    return loaded;
}

// ---- Who is on where --------------------------------------------------------------------------

static const xsched_day_table &day_table(xsched_link_node *k) {
    if (k->days) return *k->days;
    auto *t = new xsched_day_table;
    // One entry more than there are day indexes, so that begin[j + 1] also exists for the last
    // day.
    t->begin.assign(DAY_LAST_INDEX + 2, 0);
    t->away.assign(DAY_LAST_INDEX + 1, 0);
    const staff_rec *p = k->person;
    for (int j = 1; j <= DAY_LAST_INDEX; j++) {
        t->begin[j] = (uint32_t)t->names.size();
        // The low 4 bits are the kind and the upper 12 the id: 87 is 5 * 16 + 7, so it names
        // service 5. A person without days counts as 0 throughout.
        int v = p->days ? (uint16_t)p->days->v[j] : 0;
        if ((v & 15) == 7)
            for (obj_rec *s = k->xs->lists[OBJ_SERVICE]; s; s = s->next)
                if (s->id == v >> 4) t->names.push_back(s->name), t->away[j]++;
        for (obj_rec *l = k->xs->lists[OBJ_LINE]; l; l = l->next)
            if (l->days && l->days->v[j] == p->id) t->names.push_back(l->name);
    }
    t->begin[DAY_LAST_INDEX + 1] = (uint32_t)t->names.size();
    k->days = t;
    return *t;
}

// The count depends on text: without it, the number of linked schedules where the person has a
// line that day; with it, the number of lines in all of them. Away services are written into the
// text but counted in neither case.
int linked_whos_on_text(const staff_rec *rec, int index, char *text, int size) {
    if (text && size > 0) text[0] = 0;
    auto it = rec ? resolved.find(rec) : resolved.end();
    if (it == resolved.end()) return 0;
    int count = 0;
    // "On <name> in <section>" lines, CR between them, none added once the
    // text is past 400 characters.
    char out[400 + 1 + NAME_SIZE + XSCHED_NAME_SIZE + 16];
    int len = 0;
    for (xsched_link_node *k = it->second.nodes; k; k = k->next) {
        // The index is converted to the other calendar: day 210 here with a shift of 7 is 203
        // there. A day outside that schedule's range adds nothing.
        int j = index - k->xs->day_shift;
        if (j < 1 || j > DAY_LAST_INDEX) continue;
        const xsched_day_table &t = day_table(k);
        // With begin at 4 and 7 and one away service, 3 names are held and 2 of them are lines.
        int from = (int)t.begin[j], to = (int)t.begin[j + 1], lines = to - from - t.away[j];
        if (!text) {
            count += lines > 0;
            continue;
        }
        count += lines;
        for (int i = from; i < to && len <= 400; i++) {
            int n = snprintf(out + len, sizeof out - (size_t)len, "%sOn %s in %s", len ? "\r" : "",
                             t.names[i], k->xs->names[0]);
            // snprintf returns the length it wanted, not what it wrote, and a negative value on
            // error; the clamp keeps len inside the buffer.
            len = std::min(len + std::max(n, 0), (int)sizeof out - 1);
        }
    }
    // The precision limits reading to len bytes, which matters when no line was added and out was
    // never filled.
    if (text && size > 0) snprintf(text, (size_t)size, "%.*s", len, out);
    return count;
}

int linked_whos_on(const staff_rec *rec, int index, int x, int y) {
    // An x of 0 asks for the count alone and draws nothing.
    if (!x) return linked_whos_on_text(rec, index, nullptr, 0);
    char text[480];
    if (!linked_whos_on_text(rec, index, text, sizeof text)) return 0;
    draw_other_sch_tip(x + 4, y - 4, main_hwnd, text, nullptr, nullptr);
    return 8;
}

// ---- The linked sections in the file ----------------------------------------------------------

void write_xepl(FILE *fp) {
    std::string out;
    auto add = [&](const char *xwld) {
        if (!xwld[0]) return;
        size_t n = strlen(xwld);
        for (size_t p = out.find('|'); p != std::string::npos; p = out.find('|', p + 1))
            if (!out.compare(p + 1, n, xwld)) return;
        // A section that would take the text past XEPL_MAX is left out whole rather than cut; a
        // shorter one after it may still fit.
        if (out.size() + 1 + n <= XEPL_MAX) out += std::string("|") + xwld;
    };
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *p = (staff_rec *)r;
        // A person whose own link is incomplete is passed over, link notes included.
        if (!p->xwl.xwld[0] || !p->xwl.xwls[0]) continue;
        add(p->xwl.xwld);
        for_each_link_note(p, [&](const link_note &n) { add(n.section); });
    }
    // The header is set even when there are no sections, which clears an earlier value; the file
    // then gets no line.
    snprintf(sch_hdr.xepl, sizeof sch_hdr.xepl, "%s", out.c_str());
    if (fp && !out.empty()) fprintf(fp, "XEPL=%s\n", out.c_str());
}

void free_xscheds() {
    for (auto &e : resolved) free_nodes(e.second);
    resolved.clear();
    obj_rec *saved[OBJ_KINDS];
    while (xsched_rec *x = xsched_head) {
        xsched_head = x->next;
        // free_obj_list works on the program's current lists, so each schedule's lists are swapped
        // in, freed there, and the open schedule's put back before the next round.
        swap_obj_lists(saved, x->lists);
        obj_index_forget_all();
        for (int k = 0; k < OBJ_KINDS; k++)
            if (obj_lists[k] && *obj_lists[k]) free_obj_list(k);
        swap_obj_lists(nullptr, saved);
        obj_index_forget_all();
        local_free(x);
    }
    str_free(&xsched_links);
}
