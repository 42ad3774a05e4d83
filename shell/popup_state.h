// Popup-menu state that other parts read.
#pragma once

// Toggled by the M key of a popup list: text lookups skip the plain-name pass.
extern unsigned char loose_match;
