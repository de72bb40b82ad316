/*
 * Runs a small HTTP/1.1 server on a loopback port for tests, with one thread per connection. The
 * constructor opens the listener and starts AcceptLoop, which registers each accepted socket and
 * starts Serve on it. Serve reads one request head and body, records the request, and calls the
 * handler registered for the target's path, or answers 404. Requests, handlers, open sockets and
 * threads are shared under m_Mutex. Stop sets m_Stopping, shuts every socket, wakes sleeping
 * handlers and joins every thread; the destructor calls it.
 */
#include "Tests/LoopbackHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <strings.h>

#include "Tests/LoopbackListener.h"

namespace
{
// A request head larger than this is refused (the connection is closed).
const size_t kMaxHeadSize = 64 * 1024;
// When the declared body is longer than this, it is not read; the request then stays incomplete
// and gets no answer.
const size_t kMaxBodySize = 16 * 1024 * 1024;

const char* ReasonPhrase(int status)
{
	switch (status)
	{
		case 200: return "OK";
		case 301: return "Moved Permanently";
		case 302: return "Found";
		case 404: return "Not Found";
		case 500: return "Internal Server Error";
		// Any other status gets the generic phrase "Status".
		default: return "Status";
	}
}

std::string Trim(const std::string& text)
{
	size_t begin = 0;
	size_t end = text.size();
	while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
		++begin;
	// Trailing carriage returns are dropped as well; leading ones are kept.
	while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
		--end;
	return text.substr(begin, end - begin);
}
}

std::string LoopbackHttpServer::Request::Header(const std::string& name) const
{
	for (const auto& header : headers)
	{
		// Names match regardless of case and the first match wins; a missing header gives an empty
		// string.
		if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
			return header.second;
	}
	return "";
}

bool LoopbackHttpServer::Connection::Send(const std::string& bytes)
{
	size_t sent = 0;
	while (sent < bytes.size())
	{
		// Checked before each chunk, so a send ends as soon as the server begins stopping.
		if (m_Server.m_Stopping.load())
			return false;
		// MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
		const ssize_t n = send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		sent += static_cast<size_t>(n);
	}
	return true;
}

bool LoopbackHttpServer::Connection::Sleep(double seconds)
{
	std::unique_lock<std::mutex> lock(m_Server.m_Mutex);
	// Waits on m_Stopped, which Stop notifies: true when the full time passed, false once the
	// server is stopping.
	return !m_Server.m_Stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Server.m_Stopping.load(); });
}

bool LoopbackHttpServer::Connection::WaitUntil(const std::function<bool()>& ready)
{
	while (!ready())
	{
		if (!Sleep(0.001))
			return false;
	}
	// The final check makes the call return false when the server stopped even though ready turned
	// true.
	return !Stopping();
}

bool LoopbackHttpServer::Connection::Stopping() const
{
	return m_Server.m_Stopping.load();
}

LoopbackHttpServer::LoopbackHttpServer()
{
	m_Listener = OpenLoopbackListener(64, &m_Port);
	// On failure m_Listener stays negative, so no thread starts and Stop returns at once.
	if (m_Listener < 0)
		return;
	m_AcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
	Stop();
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
	return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackHttpServer::Handle(const std::string& path, Handler handler)
{
	std::lock_guard<std::mutex> lock(m_Mutex);
	// A later handler for the same path replaces the earlier one, even while connections are being
	// served.
	m_Handlers[path] = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::GetRequests() const
{
	std::lock_guard<std::mutex> lock(m_Mutex);
	return m_Requests;
}

int LoopbackHttpServer::CountRequests(const std::string& path) const
{
	std::lock_guard<std::mutex> lock(m_Mutex);
	int count = 0;
	for (const Request& request : m_Requests)
		count += request.target == path ? 1 : 0;
	return count;
}

void LoopbackHttpServer::Stop()
{
	if (m_Listener < 0)
		return;
	{
		std::lock_guard<std::mutex> lock(m_Mutex);
		// Set under the same lock that AcceptLoop holds while registering a socket, so no socket
		// can be registered after this shutdown pass.
		m_Stopping = true;
		for (int socket : m_OpenSockets)
			shutdown(socket, SHUT_RDWR);
	}
	m_Stopped.notify_all();
	// Shutting the listener makes the blocked accept4 fail, and AcceptLoop then sees m_Stopping
	// and returns.
	shutdown(m_Listener, SHUT_RDWR);
	if (m_AcceptThread.joinable())
		m_AcceptThread.join();
	close(m_Listener);
	m_Listener = -1;

	// Connection threads are joined only after the accept thread has ended, so no new one appears.
	// They are swapped out under the lock and joined without it, because each Serve takes the lock
	// before it finishes.
	std::vector<std::thread> threads;
	{
		std::lock_guard<std::mutex> lock(m_Mutex);
		threads.swap(m_ConnectionThreads);
	}
	for (std::thread& thread : threads)
		thread.join();
}

std::string LoopbackHttpServer::Response(int status, const std::string& body, const std::string& extraHeaders)
{
	// Every response states its length and closes the connection; each line of extraHeaders must
	// end with CRLF. Response(404, "not found") gives Content-Length: 9.
	return "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n"
		+ "Content-Length: " + std::to_string(body.size()) + "\r\n"
		+ "Connection: close\r\n" + extraHeaders + "\r\n" + body;
}

void LoopbackHttpServer::AcceptLoop()
{
	for (;;)
	{
		const int socket = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
		if (socket < 0)
		{
			if (m_Stopping.load())
				return;
			if (errno == EINTR || errno == ECONNABORTED)
				continue;
			// Any other accept error ends the loop, so later connections are not accepted.
			return;
		}
		std::lock_guard<std::mutex> lock(m_Mutex);
		if (m_Stopping.load())
		{
			close(socket);
			return;
		}
		m_OpenSockets.insert(socket);
		// The thread is added under the lock, so Stop's later swap is sure to see it.
		m_ConnectionThreads.emplace_back([this, socket] { Serve(socket); });
	}
}

void LoopbackHttpServer::Serve(int socket)
{
	Connection connection(*this, socket);
	std::string received;
	size_t headEnd = std::string::npos;
	char buffer[16384];
	// Reads until the blank line that ends the head, or until kMaxHeadSize bytes arrive. A peer
	// that closes first leaves headEnd at npos and gets no answer.
	while ((headEnd = received.find("\r\n\r\n")) == std::string::npos && received.size() < kMaxHeadSize)
	{
		const ssize_t n = recv(socket, buffer, sizeof(buffer), 0);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		received.append(buffer, static_cast<size_t>(n));
	}

	Handler handler;
	bool complete = false;
	Request request;
	if (headEnd != std::string::npos)
	{
		const std::string head = received.substr(0, headEnd);
		// The request line is split at its first two spaces, so "GET /a?x=1 HTTP/1.1" gives method
		// GET and target /a?x=1.
		size_t lineEnd = head.find("\r\n");
		const std::string requestLine = head.substr(0, lineEnd);
		const size_t firstSpace = requestLine.find(' ');
		const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
		if (firstSpace != std::string::npos && secondSpace != std::string::npos)
		{
			request.method = requestLine.substr(0, firstSpace);
			request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
		}
		while (lineEnd != std::string::npos)
		{
			// Each later line is split at its first colon with the value trimmed; lines without a
			// colon are dropped.
			const size_t next = head.find("\r\n", lineEnd + 2);
			const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
			const size_t colon = line.find(':');
			if (colon != std::string::npos)
				request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
			lineEnd = next;
		}

		// Bytes read past the head are the start of the body.
		std::string body = received.substr(headEnd + 4);
		const std::string lengthText = request.Header("Content-Length");
		const size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
		// A client that asked to wait is told to continue only when the body has not all arrived
		// yet.
		if (length > body.size() && strcasecmp(request.Header("Expect").c_str(), "100-continue") == 0)
			connection.Send("HTTP/1.1 100 Continue\r\n\r\n");
		while (body.size() < length && length <= kMaxBodySize)
		{
			const ssize_t n = recv(socket, buffer, sizeof(buffer), 0);
			if (n < 0 && errno == EINTR)
				continue;
			if (n <= 0)
				break;
			body.append(buffer, static_cast<size_t>(n));
		}
		// Bytes beyond the declared length are cut off.
		request.body = body.substr(0, length);
		// A request counts only when its whole body arrived and its request line gave a method.
		complete = body.size() >= length && !request.method.empty();
	}

	if (complete)
	{
		std::lock_guard<std::mutex> lock(m_Mutex);
		m_Requests.push_back(request);
		const size_t query = request.target.find('?');
		auto it = m_Handlers.find(request.target.substr(0, query));
		if (it != m_Handlers.end())
			handler = it->second;
	}
	if (complete)
	{
		if (handler)
			handler(request, connection);
		else
			connection.Send(Response(404, "not found"));
	}

	{
		std::lock_guard<std::mutex> lock(m_Mutex);
		m_OpenSockets.erase(socket);
	}
	// Shutting the write side before closing tells the client the response has ended.
	shutdown(socket, SHUT_WR);
	close(socket);
}
