#pragma once

// Counts the heap allocations made through the global operator new between
// BeginCountingAllocations() and EndCountingAllocations(), so that a test can
// show that a steady-state frame allocates nothing. Only a test program that
// links Tests/AllocationCounting.cpp (it replaces the global allocation
// operators) may call these.
void BeginCountingAllocations();
long EndCountingAllocations();
