#pragma once
// Test helper: a small HTTP/1.1 server on 127.0.0.1 for tests of downloads.
// It listens on a free port, serves each connection on a thread of its own
// with the handler registered for the request's path (404 for others, one
// request per connection), records every request, and stops by itself when
// destroyed: open connections are shut down, so handlers that drip, stall or
// send without end return too. Nothing leaves the machine.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LoopbackHttpServer
{
public:
	struct Request
	{
		std::string method;
		std::string target;
		// In the order received.
		std::vector<std::pair<std::string, std::string>> headers;
		std::string body;

		// The value of the first header of that name (ASCII case folded), or
		// "" when there is none.
		std::string Header(const std::string& name) const;
	};

	// What a handler writes its response through.
	class Connection
	{
	public:
		// False once the peer has gone or the server stops.
		bool Send(const std::string& bytes);
		// Waits; false when the server stops meanwhile.
		bool Sleep(double seconds);
		// Waits until ready() holds (checked every millisecond); false when
		// the server stops first.
		bool WaitUntil(const std::function<bool()>& ready);
		bool Stopping() const;

	private:
		friend class LoopbackHttpServer;
		Connection(LoopbackHttpServer& server, int socket) : m_Server(server), m_Socket(socket) {}
		LoopbackHttpServer& m_Server;
		int m_Socket;
	};

	typedef std::function<void(const Request&, Connection&)> Handler;

	LoopbackHttpServer();
	~LoopbackHttpServer();
	LoopbackHttpServer(const LoopbackHttpServer&) = delete;
	LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

	bool IsListening() const { return m_Listener >= 0; }
	int GetPort() const { return m_Port; }
	// "http://127.0.0.1:<port>" + path.
	std::string Url(const std::string& path) const;

	void Handle(const std::string& path, Handler handler);
	// Every request received so far, in order.
	std::vector<Request> GetRequests() const;
	// Requests received so far for the path.
	int CountRequests(const std::string& path) const;

	// Stops accepting, shuts every open connection down and waits for every
	// handler to return. The destructor calls it.
	void Stop();

	// A complete response: the status line, "Content-Length", "Connection:
	// close", the extra header lines (each ending in "\r\n") and the body.
	static std::string Response(int status, const std::string& body, const std::string& extraHeaders = "");

private:
	void AcceptLoop();
	void Serve(int socket);

	int m_Listener = -1;
	int m_Port = 0;
	std::atomic<bool> m_Stopping {false};
	std::thread m_AcceptThread;

	mutable std::mutex m_Mutex;
	std::condition_variable m_Stopped;
	std::map<std::string, Handler> m_Handlers;
	std::vector<Request> m_Requests;
	std::set<int> m_OpenSockets;
	std::vector<std::thread> m_ConnectionThreads;
};
