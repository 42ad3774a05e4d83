// Old-style metafiles: recorded by a device context of the metafile kind,
// kept as their bytes, and written as plain or placeable metafile files.
//
// A metafile is an 18-byte header and then records of 16-bit words, each
// record its size in words (32 bits), its function number and its
// parameters, all little-endian, ended by an end record. The placeable form
// puts a 22-byte header in front (magic 0x9AC6CDD7, the bounding box, the
// units per inch, a checksum), so that other programs know its size.
#pragma once

#include "platform/dc.h"

#include <cstdint>

struct metafile_rec; // a finished metafile's bytes

enum { METAFILE_UNITS_PER_INCH = 576 };

// A context that records metafile records in memory. Text is measured in
// logical units, with a font's height taken as logical units.
dc_rec *dc_create_metafile();
// Ends the recording and frees the context; returns the metafile (null when
// dc is not a metafile context).
metafile_rec *dc_close_metafile(dc_rec *dc);
void metafile_delete(metafile_rec *mf);
// The bytes of the metafile and their number.
const uint8_t *metafile_bits(const metafile_rec *mf, int *size);

// Writes the plain metafile to a file; 1 on success, 0 when the file can't
// be written.
int metafile_write_file(const metafile_rec *mf, const char *path);

// The 22-byte placeable header for a bounding box in metafile units.
void placeable_header(int left, int top, int right, int bottom, uint8_t out[22]);
// Writes the placeable file: the header for the box, then the metafile with
// its first two records, when they are the window origin and the window
// extent, set to the box's top-left corner and its size. 1 on success.
int metafile_write_placeable(const metafile_rec *mf, const char *path, int left, int top, int right,
                             int bottom);
