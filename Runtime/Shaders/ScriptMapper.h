#pragma once
// The global manager that maps names to assets: shader names to shader
// assets, text-script names to text assets, and the include names of each
// shader text. Shader fallbacks, use-passes, the scripts' shader search and
// materials made from names find shaders through it; the shaders renamed by
// earlier versions of the engine are still found under their old names.
// Context slot 4, loaded with the global managers. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

class Shader;
class TextAsset;
namespace DuvaveViz
{
class IntShader;
}

// A stored map from object to name, and the derived multimap from name to
// object rebuilt after every read.
template<class T, class ObjectToName>
class NameToObjectMap
{
public:
	typedef std::multimap<std::string, PPtr<T>> NameToObject;

	static const char* GetTypeString() { return "NameToObjectMap"; }
	template<class TransferFunction>
	void Transfer(TransferFunction& transfer)
	{
		transfer.Transfer(m_ObjectToName, "m_ObjectToName", kNoTransferMetaFlags);
		if (transfer.IsReading())
			Rebuild();
	}

	void Add(T* object, const std::string& name)
	{
		m_ObjectToName.insert(std::make_pair(PPtr<T>(object), name));
		m_NameToObject.insert(std::make_pair(name, PPtr<T>(object)));
	}

	// Every entry of the object, both ways; true when there was one.
	bool Remove(int instanceID)
	{
		bool removed = false;
		for (typename ObjectToName::iterator it = m_ObjectToName.begin(); it != m_ObjectToName.end();)
		{
			if (it->first.GetInstanceID() == instanceID)
			{
				it = m_ObjectToName.erase(it);
				removed = true;
			}
			else
				++it;
		}
		for (typename NameToObject::iterator it = m_NameToObject.begin(); it != m_NameToObject.end();)
		{
			if (it->second.GetInstanceID() == instanceID)
				it = m_NameToObject.erase(it);
			else
				++it;
		}
		return removed;
	}

	// The object recorded under name: among those that resolve, an object
	// hidden and not saved (hide flags 13) is taken only when nothing else
	// is; otherwise the last one in map order. Null when none resolves.
	T* Find(const std::string& name) const
	{
		T* chosen = nullptr;
		typedef typename NameToObject::const_iterator Iterator;
		const std::pair<Iterator, Iterator> range = m_NameToObject.equal_range(name);
		for (Iterator it = range.first; it != range.second; ++it)
		{
			T* object = it->second;
			if (object == nullptr)
				continue;
			if ((object->GetHideFlags() & 13) == 13 && chosen != nullptr)
				continue;
			chosen = object;
		}
		return chosen;
	}

	void FindAll(const T& object, std::vector<std::string>& names) const
	{
		typedef typename ObjectToName::const_iterator Iterator;
		const std::pair<Iterator, Iterator> range = m_ObjectToName.equal_range(PPtr<T>(&object));
		for (Iterator it = range.first; it != range.second; ++it)
			names.push_back(it->second);
	}

	void Rebuild()
	{
		m_NameToObject.clear();
		for (const auto& entry : m_ObjectToName)
			m_NameToObject.insert(std::make_pair(entry.second, entry.first));
	}

	const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

private:
	ObjectToName m_ObjectToName;
	NameToObject m_NameToObject;
};

class ScriptMapper : public GlobalGameManager
{
	REGISTER_DERIVED_CLASS(ScriptMapper, GlobalGameManager)
	DECLARE_OBJECT_SERIALIZE(ScriptMapper)

	explicit ScriptMapper(ObjectCreationMode mode);

	// The shader of that name, else the shader of the new name of a renamed
	// shader; null.
	Shader* GetShader(const std::string& name) const;
	void AddShader(Shader& shader, const std::string& name);
	// Removes every entry of the shader and marks the manager changed.
	void RemoveShader(Shader& shader);

	void AddTextScript(TextAsset& script, const std::string& name);
	void AddShaderInclude(TextAsset& script, const std::string& includeName);
	// Appends the text assets of every include name recorded for script.
	void GetIncludedScripts(TextAsset& script, std::vector<PPtr<TextAsset>>& out) const;

	typedef NameToObjectMap<Shader, std::map<PPtr<Shader>, std::string>> Shaders;
	typedef NameToObjectMap<TextAsset, std::map<PPtr<TextAsset>, std::string>> TextScripts;
	typedef NameToObjectMap<TextAsset, std::multimap<PPtr<TextAsset>, std::string>> ShaderIncludes;

	const Shaders& GetShaders() const { return m_Shaders; }

private:
	Shaders m_Shaders;
	TextScripts m_TextScripts;
	ShaderIncludes m_ShaderIncludes;
};

// The manager fields, then "m_Shaders", "m_TextScripts", "m_ShaderIncludes".
template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
	Super::Transfer(transfer);
	transfer.Transfer(m_Shaders, "m_Shaders", 0x20000);
	transfer.Transfer(m_TextScripts, "m_TextScripts", 0x20000);
	transfer.Transfer(m_ShaderIncludes, "m_ShaderIncludes", 0x20000);
}

// The manager in context slot 4; null when there is none.
ScriptMapper* GetScriptMapperPtr();
// The parsed form of the shader of that name (parsed now when its parse was
// dropped); null.
DuvaveViz::IntShader* FindDuvaveVizShader(const std::string& name);
