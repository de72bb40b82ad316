#pragma once
// Test helper: a fresh folder under /tmp for the lifetime of the object,
// removed with everything in it afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TemporaryFolder
{
public:
	TemporaryFolder()
	{
		char pattern[] = "/tmp/vorlan-test-XXXXXX";
		if (mkdtemp(pattern) != nullptr)
			m_Path = pattern;
		EXPECT_FALSE(m_Path.empty()) << "could not make a temporary folder";
	}
	~TemporaryFolder()
	{
		std::error_code ignored;
		if (!m_Path.empty())
			std::filesystem::remove_all(m_Path, ignored);
	}
	TemporaryFolder(const TemporaryFolder&) = delete;
	TemporaryFolder& operator=(const TemporaryFolder&) = delete;

	const std::string& Path() const { return m_Path; }
	std::string Path(const std::string& name) const { return m_Path + "/" + name; }

	// Writes the bytes to the named file in the folder and returns its path.
	std::string WriteFile(const std::string& name, const std::string& bytes) const
	{
		const std::string path = Path(name);
		std::ofstream out(path, std::ios::binary);
		out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
		EXPECT_TRUE(out.good()) << "could not write " << path;
		return path;
	}

private:
	std::string m_Path;
};
