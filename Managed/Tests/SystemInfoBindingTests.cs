using VorlanEngine;

namespace VorlanTests
{
	// Scripts are told that this device renders into no texture: no render
	// textures, no render-texture format, no image effects, no shadows.
	public static class SystemInfoBindingTests
	{
		[Test]
		public static void ThisDeviceOffersNoRenderTexturesImageEffectsOrShadows()
		{
			Assert.IsFalse(SystemInfo.supportsRenderTextures, "render textures");
			Assert.IsFalse(SystemInfo.supportsImageEffects, "image effects");
			Assert.IsFalse(SystemInfo.supportsShadows, "shadows");
		}

		[Test]
		public static void TheDeviceIsDescribedByItsFixedValues()
		{
			Assert.AreEqual("OS X", SystemInfo.operatingSystem);
			Assert.AreEqual("ARMv6", SystemInfo.processorType);
			Assert.AreEqual(1, SystemInfo.processorCount);
			Assert.AreEqual(64, SystemInfo.systemMemorySize);
			Assert.AreEqual(24, SystemInfo.graphicsMemorySize);
			Assert.AreEqual("OpenGLES", SystemInfo.graphicsDeviceName);
			Assert.AreEqual("POWERVR", SystemInfo.graphicsDeviceVendor);
			Assert.AreEqual("MBXlite", SystemInfo.graphicsDeviceVersion);
			Assert.IsFalse(SystemInfo.supportsVertexPrograms, "vertex programs");
		}

		[Test]
		public static void NoRenderTextureFormatIsSupportedAndUnknownFormatsAreRefused()
		{
			int[] formats = { 0, 1, 2, 6, -1, int.MaxValue, int.MinValue };
			foreach (int format in formats)
				Assert.IsFalse(SystemInfo.INTERNAL_CALL_SupportsRenderTextureFormat(format), "format " + format);
		}
	}
}
