// The marks the web client lends the page painters, the lists and the
// schedule writer: changed request days, where a person is on in the linked
// schedules, the outside-id markers, and the linked sections of the file.
#pragma once

// Sets the painters' and the writer's hooks; called once at start.
void install_web_view_marks();
