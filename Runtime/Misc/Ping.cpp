/*
 * Implements Ping's accessors: each holds the ping's mutex through a scoped Lock for the whole
 * read or write, and a getter returns its value copied while the lock is held.
 */
#include "Runtime/Misc/Ping.h"

namespace
{
// Holds a mutex for the scope.
class Lock
{
public:
	// Unlocking in the destructor releases the mutex on every return path. Copying is deleted so
	// that one lock cannot unlock twice.
	explicit Lock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
	~Lock() { m_Mutex.Unlock(); }
	Lock(const Lock&) = delete;
	Lock& operator=(const Lock&) = delete;

private:
	Mutex& m_Mutex;
};
}

void Ping::SetIP(const std::string& ip)
{
	Lock lock(m_Mutex);
	m_IP = ip;
}

std::string Ping::GetIP()
{
	Lock lock(m_Mutex);
	return m_IP;
}

void Ping::SetTime(int time)
{
	Lock lock(m_Mutex);
	m_Time = time;
}

int Ping::GetTime()
{
	Lock lock(m_Mutex);
	return m_Time;
}

void Ping::SetIsDone(bool done)
{
	Lock lock(m_Mutex);
	m_IsDone = done;
}

bool Ping::GetIsDone()
{
	Lock lock(m_Mutex);
	return m_IsDone;
}
