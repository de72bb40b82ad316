#pragma once
// An installable service: how a lower layer reaches code of a higher layer
// (or of a subsystem not built yet) without including it.
//
// The lower layer declares the interface as a class whose virtual functions
// all have bodies that do nothing, or the least that keeps callers working:
//
//     class PhysicsInterface { public: virtual ~PhysicsInterface() {} virtual void FixedUpdate() {} };
//
// and callers reach it through this template: Service<PhysicsInterface>::Get().
// The rules, the same for every service:
// - Get() is never null: until something is installed it answers with a
//   default instance of the interface class itself (its do-nothing bodies).
// - Install(implementation) borrows the implementation: the installer keeps
//   it alive while it is installed and installs null (the default again), or
//   what was installed before, before it goes away. ScopedService does both
//   for a scope.
// - Main thread only, like the engine objects the services work on.
template<class Interface>
class Service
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

// Installs an implementation of Interface for the lifetime of the scope and
// puts back what was installed before.
template<class Interface>
class ScopedService
{
public:
	explicit ScopedService(Interface* implementation) : m_Previous(Service<Interface>::Install(implementation)) {}
	~ScopedService() { Service<Interface>::Install(m_Previous); }
	ScopedService(const ScopedService&) = delete;
	ScopedService& operator=(const ScopedService&) = delete;

private:
	Interface* m_Previous;
};
