// The holiday download; the web client is not built yet, so nothing is
// fetched.
#include "web/holiday_download.h"

int dl_holis() {
    return 0;
}
