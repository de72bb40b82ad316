#pragma once
// The engine's only lock type. Recursive: the owning thread may lock it again,
// and each Lock needs its Unlock.
#include <pthread.h>

class Mutex
{
public:
	Mutex();
	~Mutex();
	Mutex(const Mutex&) = delete;
	Mutex& operator=(const Mutex&) = delete;

	void Lock();
	void Unlock();

private:
	pthread_mutex_t m_Mutex;
};
