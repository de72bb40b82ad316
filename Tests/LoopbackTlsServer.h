#pragma once
// Test helper: an HTTPS server on 127.0.0.1 whose certificate no client
// trusts. It makes a fresh self-signed certificate for the address
// 127.0.0.1 (so that only the trust is missing), listens on a free port and
// answers every request with one fixed response, one connection at a time,
// on a thread of its own. It counts completed handshakes, and stops by
// itself when destroyed. Nothing leaves the machine.
#include <atomic>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

class LoopbackTlsServer
{
public:
	// response: the whole response, status line, headers and body.
	explicit LoopbackTlsServer(const std::string& response);
	~LoopbackTlsServer();
	LoopbackTlsServer(const LoopbackTlsServer&) = delete;
	LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

	bool IsListening() const { return m_Listener >= 0; }
	// "https://127.0.0.1:<port>" + path.
	std::string Url(const std::string& path) const;
	// Handshakes that completed (the client accepted the certificate).
	int CountHandshakes() const { return m_Handshakes.load(); }

private:
	void AcceptLoop();
	void Serve(int socket);

	std::string m_Response;
	SSL_CTX* m_Context = nullptr;
	int m_Listener = -1;
	int m_Port = 0;
	std::atomic<bool> m_Stopping {false};
	std::atomic<int> m_Handshakes {0};
	std::thread m_AcceptThread;
};
