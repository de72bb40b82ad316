#pragma once
// The store behind the preferences: typed values (int, float, string) by key.
// This class keeps them in memory for the run; the application shell
// installs a store that also keeps them on disk (Service<PreferencesStore>),
// by overriding Changed and Sync.
#include <map>
#include <string>

#include "Runtime/Utilities/Service.h"

class PreferencesStore
{
public:
	enum ValueType
	{
		kIntValue,
		kFloatValue,
		kStringValue,
	};

	struct Value
	{
		ValueType type = kIntValue;
		int intValue = 0;
		float floatValue = 0.0F;
		std::string stringValue;

		bool operator==(const Value& other) const;
	};
	typedef std::map<std::string, Value> Values;

	PreferencesStore() = default;
	virtual ~PreferencesStore() {}
	PreferencesStore(const PreferencesStore&) = delete;
	PreferencesStore& operator=(const PreferencesStore&) = delete;

	// The value under the key, or null.
	const Value* Find(const std::string& key) const;
	const Values& GetValues() const { return m_Values; }

	// Each change replaces the key's value (whatever its type was).
	void SetInt(const std::string& key, int value);
	void SetFloat(const std::string& key, float value);
	void SetString(const std::string& key, const std::string& value);
	void DeleteKey(const std::string& key);
	void DeleteAll();

	// Makes sure every change has been kept; true when it has. A store in
	// memory has nothing to do.
	virtual bool Sync() { return true; }

	// A value's decimal text: an int in decimal, a float as the shortest text
	// that reads back to the same float ("3.7", "2", "1e+20"), a string as it
	// is.
	static std::string GetValueText(const Value& value);

protected:
	// Called after every change of the values.
	virtual void Changed() {}

	Values m_Values;
};
