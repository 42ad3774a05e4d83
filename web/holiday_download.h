// The holiday download of the web service.
#pragma once

// Fetches the holiday list from the web service (web operation 13) at most
// once per schedule kind and year span and hands the reply to
// parse_holiday_list. The web client is not built yet: no fetch is made,
// the list stays empty and 0 is returned (the built-in list is used).
int dl_holis();
