#pragma once
// The mechanism of seams (Service.h) and test hooks (TestHook.h): one
// borrowed implementation of an interface at a time, or the interface's own
// instance while none is installed. Use it through those two templates,
// which say what the interface's own bodies are.
//
// An implementation that lives for only part of the run (the managed
// runtime's, the persistent manager) is installed as a source instead: a
// function asked on each Get() for the implementation that answers now,
// null outside that part. An implementation installed with Install() (a
// test's stand-in) answers before the source.
template<class Interface>
class Installable
{
public:
	typedef Interface* (*Source)();

	static Interface& Get()
	{
		Interface* installed = ms_Installed;
		if (installed == nullptr && ms_Source != nullptr)
			installed = ms_Source();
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

	// Installs source (null: none); returns the one installed before.
	static Source InstallSource(Source source)
	{
		Source previous = ms_Source;
		ms_Source = source;
		return previous;
	}

	// True when an implementation or a source is installed (a source answers
	// as the default while its implementation does not live).
	static bool IsInstalled() { return ms_Installed != nullptr || ms_Source != nullptr; }

private:
	static Interface& Default()
	{
		static Interface instance;
		return instance;
	}

	static inline Interface* ms_Installed = nullptr;
	static inline Source ms_Source = nullptr;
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
