// Refreshing the outside-system ids box when the schedule changes.
#pragma once

// Removes the selection of the OTSIDS list; 0 while the box is closed.
int clear_otsids_selection();
