list(APPEND VORLAN_ENGINE_SOURCES
  Runtime/Graphics/DrawUtil.cpp
  Runtime/Graphics/CubemapTexture.cpp
  Runtime/Graphics/DXTDecompression.cpp
  Runtime/Graphics/GameObjectBounds.cpp
  Runtime/Graphics/GeneratedTextures.cpp
  Runtime/Graphics/GraphicsClasses.cpp
  Runtime/Graphics/Image.cpp
  Runtime/Graphics/ImageConversion.cpp
  Runtime/Graphics/JpegMemorySource.cpp
  Runtime/Graphics/LightmapSettings.cpp
  Runtime/Graphics/RenderBufferManager.cpp
  Runtime/Graphics/RenderTexture.cpp
  Runtime/Graphics/Texture.cpp
  Runtime/Graphics/Texture2D.cpp
  Runtime/Graphics/Texture3D.cpp
  Runtime/Graphics/TextureFormat.cpp
  Runtime/Graphics/TexturePacker.cpp
  Runtime/Graphics/TextureRect.cpp
  Runtime/Graphics/TextureSettings.cpp
  Runtime/Graphics/Transform.cpp
)
list(APPEND VORLAN_CORE_ENGINE_TEST_SOURCES
  Runtime/Graphics/GameObjectBoundsTests.cpp
  Runtime/Graphics/TransformTests.cpp
)
list(APPEND VORLAN_RENDERING_TEST_SOURCES
  Runtime/Graphics/DXTDecompressionTests.cpp
  Runtime/Graphics/ImageTests.cpp
  Runtime/Graphics/TextureFormatTests.cpp
)
list(APPEND VORLAN_GFXDEVICE_TEST_SOURCES
  Runtime/Graphics/DrawUtilTests.cpp
  Runtime/Graphics/CubemapTextureTests.cpp
  Runtime/Graphics/GeneratedTexturesTests.cpp
  Runtime/Graphics/ImageConversionTests.cpp
  Runtime/Graphics/LightmapSettingsTests.cpp
  Runtime/Graphics/RenderBufferManagerTests.cpp
  Runtime/Graphics/RenderTextureTests.cpp
  Runtime/Graphics/Texture2DPixelTests.cpp
  Runtime/Graphics/Texture2DTests.cpp
  Runtime/Graphics/TexturePackerTests.cpp
  Runtime/Graphics/TextureTests.cpp
)
