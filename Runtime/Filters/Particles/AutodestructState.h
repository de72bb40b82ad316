#pragma once
// The autodestruct setting of particle animators and trails: a state kept
// in memory (0 off; 1 on, waiting; 2 on, the condition to wait for seen),
// stored as a bool.

// Writes state != 0 under name; reading false turns it off, reading true
// turns an off state on (1) and keeps one that is on already.
template<class TransferFunction>
void TransferAutodestruct(TransferFunction& transfer, int& state, const char* name)
{
	bool on = state != 0;
	transfer.Transfer(on, name);
	if (transfer.IsReading())
		state = !on ? 0 : (state == 0 ? 1 : state);
}
