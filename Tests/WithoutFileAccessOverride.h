#pragma once
// Test helper: while alive, the calling thread is refused files that its
// permission bits refuse, also when the tests run as root. It takes the two
// capabilities that override file permissions (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH) out of the thread's effective set and puts them back
// when destroyed. A user without them is refused such files anyway: then it
// changes nothing.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutFileAccessOverride
{
public:
	WithoutFileAccessOverride()
	{
		if (syscall(SYS_capget, &m_Header, m_Saved) != 0)
			return;
		m_Changed = true;
		__user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
		reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
		syscall(SYS_capset, &m_Header, reduced);
	}
	~WithoutFileAccessOverride()
	{
		if (m_Changed)
			syscall(SYS_capset, &m_Header, m_Saved);
	}
	WithoutFileAccessOverride(const WithoutFileAccessOverride&) = delete;
	WithoutFileAccessOverride& operator=(const WithoutFileAccessOverride&) = delete;

private:
	__user_cap_header_struct m_Header {_LINUX_CAPABILITY_VERSION_3, 0};
	__user_cap_data_struct m_Saved[2] {};
	bool m_Changed = false;
};
