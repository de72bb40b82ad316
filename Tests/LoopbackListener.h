#pragma once
// Test helper: the listening socket of the loopback servers.

// A TCP socket listening on 127.0.0.1 at a port the system picks (close on
// exec), with the given backlog; its port is stored in *port. -1 when no
// socket could be opened.
int OpenLoopbackListener(int backlog, int* port);
