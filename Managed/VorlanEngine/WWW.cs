using System;
using System.Collections;
using System.Runtime.InteropServices;

namespace VorlanEngine
{
	// A web download (a GET, or a POST with a body and custom headers) that
	// runs in the background from its construction on. Poll isDone, progress
	// and error, or yield it from a coroutine, which resumes once it is done;
	// then read data (the bytes as text), bytes, texture or assetBundle.
	// Reading before it is done gives empty results and logs why.
	//
	// The handle holds the native request as its first field, zero once the
	// download was disposed: then every member raises a
	// NullReferenceException, except error, which reads "WWW request was
	// cancelled". Disposing a running download stops it.
	[StructLayout(LayoutKind.Sequential)]
	public partial class WWW : IDisposable
	{
#pragma warning disable 169, 649 // written by the engine
		internal IntPtr m_Ptr;
#pragma warning restore 169, 649

		// A handle without a download.
		internal WWW()
		{
		}

		// A GET of the URL.
		public WWW(string url)
		{
			INTERNAL_CALL_InitWWW(this, url, null, null);
		}

		// A POST of the body; a null body makes a GET, an empty one is
		// refused (error).
		public WWW(string url, byte[] postData)
		{
			INTERNAL_CALL_InitWWW(this, url, postData, null);
		}

		// A POST of the body with custom headers (names and values are
		// written with ToString); sent in byte-wise order of their names,
		// with "Content-Length" set to the body's length. A GET (null body)
		// with headers is refused (error).
		public WWW(string url, byte[] postData, Hashtable headers)
		{
			INTERNAL_CALL_InitWWW(this, url, postData, FlattenHeaders(headers));
		}

		// Name, value, name, value, ...; null for no headers.
		static string[] FlattenHeaders(Hashtable headers)
		{
			if (headers == null)
				return null;
			string[] flat = new string[headers.Count * 2];
			int i = 0;
			foreach (DictionaryEntry entry in headers)
			{
				flat[i++] = entry.Key.ToString();
				flat[i++] = entry.Value != null ? entry.Value.ToString() : null;
			}
			return flat;
		}

		// Stops a running download and lets go of it; nothing the second
		// time.
		public void Dispose()
		{
			INTERNAL_CALL_DestroyWWW(this);
		}

		~WWW()
		{
			INTERNAL_CALL_DestroyWWW(this);
		}

		// Replaces the texture's image with the downloaded JPEG or PNG
		// picture (the placeholder image for other bytes); nothing while the
		// download is not done.
		public void LoadImageIntoTexture(Texture2D tex)
		{
			INTERNAL_CALL_LoadImageIntoTexture(tex);
		}

		// Web files are only loaded by a web player: logs that, loads nothing.
		public void LoadVorlanWeb()
		{
			INTERNAL_CALL_LoadVorlanWeb();
		}

		// Downloads the URL, waiting until the transfer has ended, and gives
		// its bytes as text ("" when it failed).
		public static string GetURL(string url)
		{
			return INTERNAL_CALL_GetURL(url);
		}
	}
}
