// Pools: groups of services, shift lines or clinics that stay symmetric,
// every member listing all the others. On shift pages a pool is a set of
// shifts tallied as a group, whose members share their staffing
// requirements.
#pragma once

#include "model/records.h"

// Toggles rec's membership of owner's pool (owner is always a member):
// every member's pool becomes the list of the other members, in the order
// of the records' list. With share_req (shift pages) the members' staffing
// requirements are copied from owner, and a record that left has the first
// entry of each requirement row cleared; a record that joined is dropped
// by every other record that lists it without being listed back.
// Returns 1 when rec is now a member.
int toggle_pool_member(service_rec *owner, service_rec *rec, int share_req);
// Whether b stands in a's pool.
int in_pool(const service_rec *a, const service_rec *b);
// Copies the line's requirement entries (types and the three rows, not the
// block rows) to every other record of its pool.
void copy_req_to_pool(service_rec *line);
