// The start-up check of the seams the player needs names exactly the seams
// left out: all of them before any registration, the shell's after the
// engine's, and any withheld on purpose. That the player's own start passes
// the check is shown by every test that starts the player.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatformDependent/LinuxPlayer/EntryPoints.h"
#include "Runtime/Audio/AudioInterface.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/GUI/GUIInterface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/RequiredServices.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptHostInterface.h"
#include "Runtime/Utilities/Service.h"

namespace
{
// Takes out what is installed for Interface (implementation and source);
// the result puts it back.
template<class Interface>
std::function<void()> Withhold()
{
	Interface* previous = Service<Interface>::Install(nullptr);
	typename Service<Interface>::Source previousSource = Service<Interface>::InstallSource(nullptr);
	return [previous, previousSource] {
		Service<Interface>::Install(previous);
		Service<Interface>::InstallSource(previousSource);
	};
}

std::vector<std::string> AllRequiredNames()
{
	std::vector<std::string> names;
	for (const RequiredService& service : GetRequiredServices())
		names.push_back(service.name);
	return names;
}

TEST(RequiredServicesTest, NamesExactlyTheSeamsLeftOut)
{
	// The registrations happen once per process: this test has its process
	// to itself.
	const std::vector<std::string> all = AllRequiredNames();
	ASSERT_FALSE(all.empty());
	EXPECT_EQ(all, FindMissingRequiredServices()) << "before any registration";

	RegisterAllClasses();
	const std::vector<std::string> shell = {"GfxShellInterface", "PlayerGraphicsInterface", "OpenURLInterface"};
	EXPECT_EQ(shell, FindMissingRequiredServices()) << "after the engine's registration";
	RegisterShellServices();
	// Also the seams of the managed runtime and the persistent manager, though
	// neither lives yet.
	EXPECT_TRUE(FindMissingRequiredServices().empty()) << "after the shell's registration";
	EXPECT_EQ("", DescribeMissingRequiredServices());

	// Seams withheld on purpose, in any order: named in the list's order.
	struct Case
	{
		std::vector<std::function<void()> (*)()> withhold;
		std::vector<std::string> missing;
		std::string line;
	};
	const Case cases[] = {
		{{&Withhold<ContactMessageConverter>}, {"ContactMessageConverter"}, "Required engine service not installed: ContactMessageConverter\n"},
		{{&Withhold<AudioInterface>, &Withhold<GUIInterface>}, {"GUIInterface", "AudioInterface"},
			"Required engine services not installed: GUIInterface, AudioInterface\n"},
		{{&Withhold<ScriptHostInterface>, &Withhold<GfxShellInterface>, &Withhold<Vorlan::NotificationSender>},
			{"Vorlan::NotificationSender", "GfxShellInterface", "ScriptHostInterface"},
			"Required engine services not installed: Vorlan::NotificationSender, GfxShellInterface, ScriptHostInterface\n"},
		{{&Withhold<PersistentManagerInterface>}, {"PersistentManagerInterface"}, "Required engine service not installed: PersistentManagerInterface\n"},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.line);
		std::vector<std::function<void()>> restore;
		for (std::function<void()> (*withhold)() : test.withhold)
			restore.push_back(withhold());
		EXPECT_EQ(test.missing, FindMissingRequiredServices());
		EXPECT_EQ(test.line, DescribeMissingRequiredServices());
		for (auto it = restore.rbegin(); it != restore.rend(); ++it)
			(*it)();
		EXPECT_TRUE(FindMissingRequiredServices().empty());
	}
}
}
