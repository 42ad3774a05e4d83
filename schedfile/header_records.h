// Header lines computed from the records (the header table's writers).
#pragma once

#include "schedfile/tags.h"

void put_ldpg(const void *, const tag_row *);
void put_psum(const void *, const tag_row *);
void put_poby(const void *, const tag_row *);
void put_alst(const void *, const tag_row *);
void put_ncok(const void *, const tag_row *);
void put_fdoc(const void *, const tag_row *);
// Number of person records.
int count_persons();
