// Refreshing the tool boxes of the panels that are not built yet: each is closed.
// (The clinic, staffing-link and pending-requests boxes refresh in their own files.)
// (The InfoBox's update_infobox lives with the box, panels/infobox.cpp.)
#include "panels/refresh_boxes.h"
