#pragma once

// Counts the heap allocations made through the global operator new between
// BeginCountingAllocations() and EndCountingAllocations(), so that a test can
// show that a steady-state frame allocates nothing. Only a test program that
// links Tests/AllocationCounting.cpp (it replaces the global allocation
// operators) may call these.
// With callingThreadOnly, only the allocations of the thread that calls
// Begin are counted: a player frame's own, apart from what the managed
// runtime's finalizer thread does meanwhile at times of the collector's
// choosing.
void BeginCountingAllocations(bool callingThreadOnly = false);
long EndCountingAllocations();
