// vorlan-build DATA_FOLDER [SOUNDS_FOLDER]: builds every data file of the
// game from its content function and writes them into the data folder (made
// when missing); with a sounds folder (which must exist), also writes every
// sound of the game there as a WAV file and the music as MP3, for a person
// to listen to.
// Exit status 0 when every file was written, 1 when anything went wrong (an
// error or a failed assertion logged while building or writing: the data
// would not be what the content describes), 2 on a wrong command line.
#include <cstdio>

#include "Game/Content/Content.h"
#include "Game/Content/Sounds/GameSounds.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/DataBuilder/DataBuilder.h"

int main(int argc, char** argv)
{
	if (argc != 2 && argc != 3)
	{
		std::fprintf(stderr, "usage: vorlan-build DATA_FOLDER [SOUNDS_FOLDER]\n");
		return 2;
	}
	BuildErrorCounter errors;
	DataBuilder::InitializeEngine();
	DataBuilder builder;
	BuildAllGameContent(builder);
	if (errors.GetCount() != 0 || !builder.WriteAll(argv[1]) || (argc == 3 && !GameSounds::WriteListeningCopies(argv[2])) || errors.GetCount() != 0)
	{
		std::fprintf(stderr, "vorlan-build: the data was not written\n");
		return 1;
	}
	return 0;
}
