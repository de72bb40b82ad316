#pragma once
// The engine's built-in resource file, which the player finds beside the
// game's data as kDefaultResourceFileName and knows as kResourcePath.
class ContentFile;

// The built-in resources at their fixed file IDs.
void BuildBuiltinResources(ContentFile& file);
