// The hosted edition: a session under the application-virtualisation host.
#include "web/hosted.h"

unsigned char hosted_app = 0;
