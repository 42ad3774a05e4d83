// The hosted edition: a session under the application-virtualisation host.
#pragma once

// 1 while the program runs as a hosted session.
extern unsigned char hosted_app;

// hosted_app's values for how a session is ending.
enum { HOSTED_SESSION_END = 7, HOSTED_IDLE_END = 8 };

// Timings of a hosted session; kind 2: the seconds the shutdown's save
// question waits before it answers itself. Other kinds come back unchanged.
int session_timing(int kind);
