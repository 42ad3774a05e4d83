// The hosted edition: a session under the application-virtualisation host.
#pragma once

// 1 while the program runs as a hosted session.
extern unsigned char hosted_app;
