#pragma once
// The mechanism of seams (Service.h) and test hooks (TestHook.h): one
// borrowed implementation of an interface at a time, or the interface's own
// instance while none is installed. Use it through those two templates,
// which say what the interface's own bodies are.
template<class Interface>
class Installable
{
public:
	static Interface& Get()
	{
		Interface* installed = ms_Installed;
		return installed != nullptr ? *installed : Default();
	}

	// Installs implementation (null: the default again); returns the one
	// installed before (null when that was the default).
	static Interface* Install(Interface* implementation)
	{
		Interface* previous = ms_Installed;
		ms_Installed = implementation;
		return previous;
	}

	static bool IsInstalled() { return ms_Installed != nullptr; }

private:
	static Interface& Default()
	{
		static Interface instance;
		return instance;
	}

	static inline Interface* ms_Installed = nullptr;
};

// Installs an implementation through Holder (a Service or TestHook of
// Interface) for the lifetime of the scope and puts back what was installed
// before.
template<class Holder, class Interface>
class ScopedInstallation
{
public:
	explicit ScopedInstallation(Interface* implementation) : m_Previous(Holder::Install(implementation)) {}
	~ScopedInstallation() { Holder::Install(m_Previous); }
	ScopedInstallation(const ScopedInstallation&) = delete;
	ScopedInstallation& operator=(const ScopedInstallation&) = delete;

private:
	Interface* m_Previous;
};
