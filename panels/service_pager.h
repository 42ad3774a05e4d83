// The pager number of a service: asked in a small prompt and kept with the
// service (its SPGR text).
#pragma once

struct service_rec;

// Asks for the service's pager number (the cursor's service when null),
// starting from its present one; unless cancelled the text is kept, the
// InfoBox follows and the staffing-link box is refreshed. A second call
// while one asks returns at once. Returns non-zero when nothing was kept.
int ask_service_pager(service_rec *service = nullptr);
