using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;
using System.Threading;
using VorlanEngine;

namespace VorlanTests
{
	// The managed WWW against the test host's loopback server (its paths are
	// listed at Native.ServerUrl): GET and POST, progress, errors, the retry,
	// misbehaving servers, disposal, coroutines waiting for a download, and
	// what the bytes become: text, byte arrays, textures and asset bundles.
	// Frames keep running while downloads are under way: polling never waits
	// for the network.
	public static class WWWBindingTests
	{
		const double kPatienceSeconds = 30.0;

		// Polls (sleeping a millisecond between tries) until done holds;
		// fails after the patience ran out.
		static void WaitUntil(Func<bool> done, string what)
		{
			DateTime deadline = DateTime.UtcNow.AddSeconds(kPatienceSeconds);
			while (!done())
			{
				if (DateTime.UtcNow > deadline)
					Assert.Fail("Still waiting for " + what);
				Thread.Sleep(1);
			}
		}

		// Runs player frames until the download is done.
		static void RunUntilDone(WWW www)
		{
			WaitUntil(delegate { Native.RunFrames(1); return www.isDone; }, "the download of " + www.url);
		}

		// The downloads of a test are all freed once it ends (an aborted one
		// by its worker, a little later). A download an earlier test dropped
		// may be freed meanwhile.
		static void ExpectDownloadsFreed(int before)
		{
			WaitUntil(delegate { return Native.LiveDownloads() <= before; }, "the downloads to be freed");
		}

		static int CountTextures()
		{
			return Native.FindObjectsOfType(typeof(Texture2D), 2).Length;
		}

		// The header lines "/echo" received, and the body after them.
		static string[] EchoedLines(WWW www, out string body)
		{
			string echo = www.data;
			int end = echo.IndexOf("\n\n", StringComparison.Ordinal);
			Assert.IsTrue(end > 0, "an echo: " + echo);
			body = echo.Substring(end + 2);
			return echo.Substring(0, end).Split('\n');
		}

		// No member a script calls may wait on the network. A member that
		// waits for the transfer takes seconds here, one that does not well
		// under a millisecond; the bound leaves room for a machine so loaded
		// that a thread waits its turn for several frames. The worst wait
		// measured is printed.
		const double kFrameWaitBound = 0.25;
		static double worstWait;

		static T Timed<T>(Func<T> call)
		{
			DateTime start = DateTime.UtcNow;
			T result = call();
			worstWait = Math.Max(worstWait, (DateTime.UtcNow - start).TotalSeconds);
			return result;
		}

		const string kNotCompleted = "You are trying to load data from a www stream which has not completed the download yet.\nYou need to yield the download or wait until isDone returns true.";
		const string kHadError = "You are trying to load data from a www stream which had the following error when downloading.\n";

		[Test]
		public static void AGetIsReadAsTextBytesAndSizeOnceDone()
		{
			int downloads = Native.LiveDownloads();
			string url = Native.ServerUrl("/echo");
			using (WWW www = new WWW(url))
			{
				Assert.AreEqual(url, www.url);
				RunUntilDone(www);
				Assert.IsNull(www.error);
				Assert.AreEqual(1.0f, www.progress);
				string body;
				string[] lines = EchoedLines(www, out body);
				Assert.AreEqual("GET", lines[0]);
				Assert.AreEqual("", body);
				byte[] bytes = www.bytes;
				Assert.AreEqual(www.size, bytes.Length);
				Assert.AreEqual(www.data, Encoding.UTF8.GetString(bytes));
			}
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void APostSendsItsBodyWithContentLengthAndItsHeadersInNameOrder()
		{
			int downloads = Native.LiveDownloads();
			Hashtable headers = new Hashtable();
			headers["X-Extra"] = "last";
			headers["Accept"] = "text/plain";
			// Replaced by the body's length.
			headers["Content-Length"] = "999";
			byte[] post = Encoding.ASCII.GetBytes("name=vorlan");
			using (WWW www = new WWW(Native.ServerUrl("/echo"), post, headers))
			{
				RunUntilDone(www);
				Assert.IsNull(www.error);
				Assert.AreEqual(1.0f, www.uploadProgress);
				string body;
				List<string> lines = new List<string>(EchoedLines(www, out body));
				Assert.AreEqual("POST", lines[0]);
				Assert.AreEqual("name=vorlan", body);
				int accept = lines.IndexOf("Accept: text/plain");
				int length = lines.IndexOf("Content-Length: 11");
				int extra = lines.IndexOf("X-Extra: last");
				Assert.IsTrue(accept > 0 && accept < length && length < extra, "headers in name order: " + string.Join(" | ", lines.ToArray()));
				Assert.AreEqual(-1, lines.IndexOf("Content-Length: 999"));
			}

			// Name, value pairs: an odd last element is ignored.
			WWW pairs = new WWW();
			WWW.INTERNAL_CALL_InitWWW(pairs, Native.ServerUrl("/echo"), post, new string[] { "X-Named", "1", "X-Odd" });
			using (pairs)
			{
				RunUntilDone(pairs);
				string body;
				List<string> lines = new List<string>(EchoedLines(pairs, out body));
				Assert.IsTrue(lines.Contains("X-Named: 1"), "the pair was sent");
				Assert.IsFalse(lines.Exists(delegate(string line) { return line.StartsWith("X-Odd", StringComparison.Ordinal); }), "the odd element was ignored");
			}

			// No body is a GET.
			using (WWW get = new WWW(Native.ServerUrl("/echo"), null))
			{
				RunUntilDone(get);
				Assert.StartsWith("GET\n", get.data);
			}
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void RefusedRequestsAreDoneAtOnceWithTheirError()
		{
			int downloads = Native.LiveDownloads();
			int requests = Native.ServerRequests("/echo");
			Hashtable headers = new Hashtable();
			headers["X-Extra"] = "1";
			WWW[] refused = {
				new WWW(Native.ServerUrl("/echo"), null, headers),
				new WWW(Native.ServerUrl("/echo"), new byte[0]),
			};
			string[] errors = {
				"Error when creating request. GET request with custom headers is not supported.",
				"Error when creating request. POST request with a zero-sized post buffer is not supported.",
			};
			for (int i = 0; i < refused.Length; ++i)
			{
				WWW www = refused[i];
				Assert.IsTrue(www.isDone, "done at once");
				Assert.AreEqual(1.0f, www.progress);
				Assert.AreEqual(errors[i], www.error);
				Native.BeginConsoleCapture();
				Assert.AreEqual("", www.data);
				Assert.AreEqual(0, www.bytes.Length);
				Assert.Contains(kHadError + errors[i], Native.EndConsoleCapture());
				www.Dispose();
			}
			Assert.AreEqual(requests, Native.ServerRequests("/echo"));
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void ADisposedDownloadRaisesFromEveryMemberButItsError()
		{
			int downloads = Native.LiveDownloads();
			WWW www = new WWW(Native.ServerUrl("/picture"));
			RunUntilDone(www);
			www.Dispose();
			www.Dispose();

			int textures = CountTextures();
			Action[] members = {
				delegate { string unused = www.url; },
				delegate { bool unused = www.isDone; },
				delegate { float unused = www.progress; },
				delegate { float unused = www.uploadProgress; },
				delegate { int unused = www.size; },
				delegate { string unused = www.data; },
				delegate { byte[] unused = www.bytes; },
				delegate { Texture2D unused = www.texture; },
				delegate { AssetBundle unused = www.assetBundle; },
				delegate { www.LoadImageIntoTexture(null); },
				delegate { www.LoadVorlanWeb(); },
			};
			foreach (Action member in members)
			{
				NullReferenceException raised = Assert.Throws<NullReferenceException>(member);
				Assert.AreEqual("WWW class has already been disposed.", raised.Message);
			}
			// The texture read raised before making its texture.
			Assert.AreEqual(textures, CountTextures());
			Assert.AreEqual("WWW request was cancelled", www.error);
			Assert.IsNull(www.movie);
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void DisposingARunningDownloadAbortsItAndFreesTheRequest()
		{
			int downloads = Native.LiveDownloads();
			Native.HoldResponses(true);
			try
			{
				WWW www = new WWW(Native.ServerUrl("/drip"));
				// A slow server: frames go on while the first byte arrives.
				WaitUntil(delegate { Native.RunFrames(1); return www.progress > 0.0f; }, "the first byte");
				Assert.AreEqual(0.05f, www.progress);
				Assert.IsFalse(www.isDone, "still running");
				Native.BeginConsoleCapture();
				www.Dispose();
				ExpectDownloadsFreed(downloads);
				Assert.Contains("Download aborted\n", Native.EndConsoleCapture());
			}
			finally
			{
				Native.HoldResponses(false);
			}
		}

		[Test]
		public static void ADroppedFirstAttemptIsRetriedFromAnEmptyBuffer()
		{
			int downloads = Native.LiveDownloads();
			string target = "/drop-once?" + Guid.NewGuid().ToString("N");
			using (WWW www = new WWW(Native.ServerUrl(target)))
			{
				RunUntilDone(www);
				Assert.IsNull(www.error);
				Assert.AreEqual("0123456789", www.data);
				Assert.AreEqual(10, www.size);
			}
			Assert.AreEqual(2, Native.ServerRequests(target));
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void MisbehavingServersEndInAnErrorWhileFramesGoOn()
		{
			int downloads = Native.LiveDownloads();
			string[] paths = { "/truncated", "/endless", "/loop" };
			string[] errors = {
				"transfer closed with 60 bytes remaining to read",
				"Download exceeds the maximum size of 65536 bytes.",
				"Maximum (30) redirects followed",
			};
			Native.SetMaxDownloadSize(65536);
			try
			{
				for (int i = 0; i < paths.Length; ++i)
				{
					// The truncated body is held open first: a Content-Length
					// larger than what came keeps the download running, not
					// the frames waiting.
					Native.HoldResponses(paths[i] == "/truncated");
					using (WWW www = new WWW(Native.ServerUrl(paths[i])))
					{
						if (paths[i] == "/truncated")
						{
							WaitUntil(delegate { Native.RunFrames(1); return www.progress > 0.0f; }, "part of the body");
							Native.RunFrames(3);
							Assert.IsFalse(www.isDone, "the held transfer still runs");
							Native.HoldResponses(false);
						}
						RunUntilDone(www);
						Assert.AreEqual(errors[i], www.error);
						Native.BeginConsoleCapture();
						Assert.AreEqual("", www.data);
						Assert.AreEqual(0, www.bytes.Length);
						Assert.AreEqual(0, www.size);
						Assert.Contains(kHadError + errors[i], Native.EndConsoleCapture());
					}
				}
			}
			finally
			{
				Native.HoldResponses(false);
				Native.SetMaxDownloadSize(0);
			}
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void ReadingBeforeTheDownloadIsDoneGivesEmptyResults()
		{
			int downloads = Native.LiveDownloads();
			int textures = CountTextures();
			Native.HoldResponses(true);
			try
			{
				using (WWW www = new WWW(Native.ServerUrl("/drip")))
				{
					Native.BeginConsoleCapture();
					Assert.AreEqual("", www.data);
					byte[] bytes = www.bytes;
					Assert.IsNotNull(bytes);
					Assert.AreEqual(0, bytes.Length);
					Assert.AreEqual(0, www.size);
					Assert.IsNull(www.assetBundle);
					// Nothing is loaded, and the texture is not even looked at.
					www.LoadImageIntoTexture(null);
					Texture2D placeholder = www.texture;
					string console = Native.EndConsoleCapture();
					Assert.Contains(kNotCompleted, console);
					Assert.AreEqual("8x8", Native.TextureSize(placeholder));
					Native.DestroyImmediate(placeholder);
					Assert.IsNull(www.error);
				}
			}
			finally
			{
				Native.HoldResponses(false);
			}
			Assert.AreEqual(textures, CountTextures());
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void AYieldedDownloadResumesItsCoroutineOnceDone()
		{
			int downloads = Native.LiveDownloads();
			Native.RegisterScript("DownloadScript");
			GameObject go = Native.CreateGameObject("Downloader");
			Native.HoldResponses(true);
			try
			{
				DownloadScript script = (DownloadScript)Native.AddComponent(go, "DownloadScript");
				DownloadScript.log.Clear();
				script.StartCoroutine_Auto(script.Fetch(Native.ServerUrl("/drip")));
				Native.RunFrames(3);
				Assert.AreEqual("started", string.Join(", ", DownloadScript.log.ToArray()));
				Native.HoldResponses(false);
				WaitUntil(delegate { Native.RunFrames(1); return DownloadScript.log.Count == 2; }, "the coroutine to resume");
				Assert.AreEqual("resumed, done True: " + new string('d', 20), DownloadScript.log[1]);
			}
			finally
			{
				Native.HoldResponses(false);
				Native.DestroyImmediate(go);
			}
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void EachTextureReadIsANewTextureOfThePicture()
		{
			int downloads = Native.LiveDownloads();
			int textures = CountTextures();
			using (WWW picture = new WWW(Native.ServerUrl("/picture")))
			using (WWW text = new WWW(Native.ServerUrl("/echo")))
			{
				RunUntilDone(picture);
				RunUntilDone(text);
				Texture2D first = picture.texture;
				Texture2D second = picture.texture;
				Assert.IsTrue(first != second, "two textures");
				Assert.AreEqual("4x2", Native.TextureSize(first));
				Assert.AreEqual("4x2", Native.TextureSize(second));

				// Bytes that are no picture give the placeholder; loading the
				// picture into that texture replaces its image.
				Texture2D loaded = text.texture;
				Assert.AreEqual("8x8", Native.TextureSize(loaded));
				picture.LoadImageIntoTexture(loaded);
				Assert.AreEqual("4x2", Native.TextureSize(loaded));
				NullReferenceException raised = Assert.Throws<NullReferenceException>(delegate { picture.LoadImageIntoTexture(null); });
				Assert.AreEqual("", raised.Message);

				foreach (Texture2D texture in new Texture2D[] { first, second, loaded })
					Native.DestroyImmediate(texture);
			}
			Assert.AreEqual(textures, CountTextures());
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void AnAssetBundleLoadsFromTheDownloadedWebStream()
		{
			int downloads = Native.LiveDownloads();
			using (WWW www = new WWW(Native.ServerUrl("/bundle")))
			{
				RunUntilDone(www);
				Assert.IsNull(www.error);
				AssetBundle bundle = www.assetBundle;
				Assert.IsNotNull(bundle);
				Assert.IsTrue(bundle == www.assetBundle, "the same bundle when read again");
				Assert.AreEqual("Roses are red, the stream is done.", Native.BundleText(bundle, "texts/poem"));
				Native.UnloadBundle(bundle);
			}

			// Plain bytes hold no bundle.
			using (WWW www = new WWW(Native.ServerUrl("/echo")))
			{
				RunUntilDone(www);
				Native.BeginConsoleCapture();
				Assert.IsNull(www.assetBundle);
				Assert.StartsWith("Failed to load asset bundle", Native.EndConsoleCapture());
			}
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void GetURLReadsLocalFilesAndNeverWaitsOnTheNetwork()
		{
			int downloads = Native.LiveDownloads();
			string path = Path.GetTempFileName();
			try
			{
				File.WriteAllText(path, "read through");
				Assert.AreEqual("read through", WWW.GetURL("file://" + path));
			}
			finally
			{
				File.Delete(path);
			}

			// A remote download has only just begun when GetURL reads it: the
			// empty string at once, logged as unfinished, however soon the
			// server answers or however long it holds the response.
			worstWait = 0.0;
			Native.HoldResponses(true);
			try
			{
				foreach (string remote in new string[] { "/now", "/drip" })
				{
					Native.BeginConsoleCapture();
					string text = Timed(delegate { return WWW.GetURL(Native.ServerUrl(remote)); });
					string console = Native.EndConsoleCapture();
					Assert.AreEqual("", text);
					Assert.Contains(kNotCompleted, console);
				}
			}
			finally
			{
				Native.HoldResponses(false);
				Console.WriteLine("worst wait of GetURL: " + (worstWait * 1000.0).ToString("F3") + " ms");
			}
			Assert.IsTrue(worstWait < kFrameWaitBound, "GetURL waited " + worstWait + " s");
			ExpectDownloadsFreed(downloads);
		}

		// A web stream that is whole while its transfer goes on (the server
		// holds the connection, or drips more bytes): once the download is
		// done its asset bundle loads at once, and the members that read the
		// bytes, which have not all arrived, answer at once as for an
		// unfinished download. No member waits on the network.
		[Test]
		public static void AReadyStreamIsReadWithoutWaitingForTheRestOfTheTransfer()
		{
			int downloads = Native.LiveDownloads();
			int textures = CountTextures();
			Native.SetStallTimeout(2.0);
			Native.HoldResponses(true);
			worstWait = 0.0;
			try
			{
				foreach (string path in new string[] { "/bundle-then-held", "/bundle-then-dripping" })
				{
					using (WWW www = new WWW(Native.ServerUrl(path)))
					{
						WaitUntil(delegate {
							Native.RunFrames(1);
							Timed(delegate { return www.progress; });
							Timed(delegate { return www.error; });
							return Timed(delegate { return www.isDone; });
						}, "the stream of " + path);
						Assert.IsNull(Timed(delegate { return www.error; }));
						Native.BeginConsoleCapture();
						int size = Timed(delegate { return www.size; });
						string data = Timed(delegate { return www.data; });
						byte[] bytes = Timed(delegate { return www.bytes; });
						Texture2D placeholder = Timed(delegate { return www.texture; });
						string console = Native.EndConsoleCapture();
						string placeholderSize = Native.TextureSize(placeholder);
						Native.DestroyImmediate(placeholder);
						Assert.AreEqual(0, size);
						Assert.AreEqual("", data);
						Assert.AreEqual(0, bytes.Length);
						Assert.AreEqual("8x8", placeholderSize);
						Assert.Contains(kNotCompleted, console);

						AssetBundle bundle = Timed(delegate { return www.assetBundle; });
						Assert.IsNotNull(bundle);
						Assert.AreEqual("Roses are red, the stream is done.", Native.BundleText(bundle, "texts/poem"));
						Native.UnloadBundle(bundle);
						Assert.IsNull(www.error);
					}
				}
			}
			finally
			{
				Native.HoldResponses(false);
				Native.SetStallTimeout(0.0);
				Console.WriteLine("worst wait of a member of a ready stream: " + (worstWait * 1000.0).ToString("F3") + " ms");
			}
			Assert.IsTrue(worstWait < kFrameWaitBound, "a member waited " + worstWait + " s");
			Assert.AreEqual(textures, CountTextures());
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void WebFilesAreOnlyLogged()
		{
			int downloads = Native.LiveDownloads();
			string url = Native.ServerUrl("/echo");
			using (WWW www = new WWW(url))
			{
				RunUntilDone(www);
				Native.BeginConsoleCapture();
				www.LoadVorlanWeb();
				Assert.StartsWith("Requested loading vorlan web file " + url + ". This will only be loaded in the web player.", Native.EndConsoleCapture());
				Assert.IsNull(www.movie);
			}
			ExpectDownloadsFreed(downloads);
		}

		[Test]
		public static void AFinalizedDownloadIsReleasedOnTheMainThread()
		{
			int downloads = Native.LiveDownloads();
			Native.HoldResponses(true);
			try
			{
				StartAndDrop(8);
				Assert.AreEqual(downloads + 8, Native.LiveDownloads());
				// The releases run in the next frame; running transfers are
				// aborted and their workers free them. Collected again while
				// waiting: a stale stack slot may keep a handle alive for a
				// while.
				WaitUntil(delegate {
					GC.Collect();
					GC.WaitForPendingFinalizers();
					Native.RunFrames(1);
					return Native.LiveDownloads() <= downloads;
				}, "the dropped downloads to be freed");
			}
			finally
			{
				Native.HoldResponses(false);
			}
		}

		[MethodImpl(MethodImplOptions.NoInlining)]
		static void StartAndDrop(int count)
		{
			for (int i = 0; i < count; ++i)
				new WWW(Native.ServerUrl("/drip"));
		}
	}
}
