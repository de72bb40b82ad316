#pragma once
// The record behind a script's ping of an address. Nothing in this player
// sends pings, so a ping made by a script stays not done with time -1. Every
// accessor holds the ping's own lock.
#include <string>

#include "Runtime/Utilities/Mutex.h"

class Ping
{
public:
	// Time 0, not done, no address.
	Ping() = default;
	Ping(const Ping&) = delete;
	Ping& operator=(const Ping&) = delete;

	void SetIP(const std::string& ip);
	std::string GetIP();
	void SetTime(int time);
	int GetTime();
	void SetIsDone(bool done);
	bool GetIsDone();

private:
	int m_Time = 0;
	bool m_IsDone = false;
	std::string m_IP;
	Mutex m_Mutex;
};
