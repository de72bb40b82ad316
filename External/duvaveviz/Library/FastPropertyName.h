#pragma once
// A shader property name turned into a small integer once, so that every
// later look-up compares integers. Names are registered on first use; the
// first name gets index 0, each new name the next index, and an index is
// never reused while the program runs. -1 means "not initialised".
namespace DuvaveViz
{
class FastPropertyName
{
public:
	FastPropertyName() = default;
	explicit FastPropertyName(const char* name) { Init(name); }

	// Takes the index of name, registering the name when it is new.
	void Init(const char* name);
	void SetName(const char* name) { Init(name); }
	// The registered text; "<noninit>" when the index is -1 or unknown.
	const char* GetName() const;

	bool IsValid() const { return index != -1; }
	bool operator==(const FastPropertyName& other) const { return index == other.index; }
	bool operator!=(const FastPropertyName& other) const { return index != other.index; }
	bool operator<(const FastPropertyName& other) const { return index < other.index; }

	int index = -1;
};

// Forgets every registered name (at the shader library's clean-up).
void CleanupFastPropertyNames();
}
