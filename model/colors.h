// Colour coding: staff types, sites and cross-cover "From" rotations get
// colours from small palettes, spread so that each slot is used as evenly
// as the records allow; shift lines take their site's colour.
//
// A record may carry a slot the user chose (`group`, negative for
// automatic); automatic records take the least used slot so far, the
// lowest on a tie, in list order. Cross-cover rotations keep their slot in
// `xccu`, which the schedule file saves.
#pragma once

#include <cstdint>

struct service_rec;
struct site_rec;

enum {
    TYPE_COLOR_IDS = 250,  // staff type ids with a place in a type colour table
    TYPE_COLOR_EXTRA = 10, // staff type ids above those, remembered apart
    TYPE_COLOR_SLOTS = 12, // the group palette
    SITE_COLOR_SLOTS = 4,
    SITE_COLOR_IDS = 260, // sites whose colour is noted by id
    XC_COLOR_SLOTS = 20,  // cross-cover slots 1..20
    COLOR_PLAIN = 15,     // black text: no colour of its own
    COLOR_NO_SITE = 7,    // the site "no site" (id -1)
    COLOR_COMBINED = 9,   // a line of a combined service
};

// A staff type's colour by id (15 for ids without one), for the painters.
extern uint8_t type_color_table[TYPE_COLOR_IDS];
// Staff type ids above 249 with their colours.
struct type_color_pair {
    int32_t id;
    uint8_t color;
};
extern type_color_pair type_color_extra[TYPE_COLOR_EXTRA];
extern int type_color_extra_count;
// The four site colours: 40, 18, 41, 42 in call and shift schedules.
extern uint8_t site_palette[SITE_COLOR_SLOTS];

// Chooses the site palette by the document kind: block schedules 13, 9, 4,
// 40; call and shift schedules 40, 18, 41, 42.
void choose_site_palette(int block_schedule);
// Gives every staff type a colour; fills the table (250 bytes) when given.
void assign_type_colors(uint8_t *table);
// The colour of a staff type id: table[id] for ids up to 249 (15 without a
// table), the remembered colour above, else 15.
int color_of_id(int id, const uint8_t *table);
// Gives every site a colour and copies the site colours to the rotations
// (block schedules) or the lines (call schedules). keep_slots makes an
// automatic site keep its slot while change tracking is on.
void assign_site_colors(int keep_slots);
// The colour noted for a site id by the last assign_site_colors (15 for
// id 0 and ids never noted).
int site_color_of(int site_id);
// Gives cross-cover "From" rotations their slots 1..20; returns how many
// slots were given.
int assign_color_slots();
// Clears the marks that painters set on the records they drew (the legend
// bytes of rotations and lines); nothing during a print run's painted pass.
void clear_shown_marks();
// The colour of a shift line: 9 for a line of a combined service, else its
// site's colour, else 15.
int shift_color(const service_rec *line);
// The site of a line's master service (of the record itself without one);
// null when there is none.
site_rec *line_site(const service_rec *line);
