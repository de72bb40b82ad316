#include "Runtime/Misc/PlayerGraphicsInterface.h"

#include "Runtime/Graphics/ImageConversion.h"

bool PlayerGraphicsInterface::WritePNG(const std::string& path, const ImageReference& image)
{
	return ConvertImageToPNGFile(image, path);
}
