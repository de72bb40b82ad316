#include "Tests/LoopbackTlsServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "Tests/LoopbackListener.h"

namespace
{
// A new SSL context serving a self-signed certificate for 127.0.0.1 (an
// elliptic-curve key, valid from a minute ago for an hour); null on failure.
SSL_CTX* MakeSelfSignedContext()
{
	EVP_PKEY* key = EVP_EC_gen("P-256");
	X509* certificate = X509_new();
	SSL_CTX* context = SSL_CTX_new(TLS_server_method());
	bool made = key != nullptr && certificate != nullptr && context != nullptr;
	if (made)
	{
		// Version value 2 means X.509 v3, which the subject-alternative-name extension added below
		// requires.
		X509_set_version(certificate, 2);
		ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
		X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
		X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
		X509_set_pubkey(certificate, key);
		X509_NAME* name = X509_get_subject_name(certificate);
		X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
		// Issuer equals subject, so the certificate is signed with its own key.
		X509_set_issuer_name(certificate, name);
		X509_EXTENSION* alternativeName = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
		made = alternativeName != nullptr && X509_add_ext(certificate, alternativeName, -1) == 1
			&& X509_sign(certificate, key, EVP_sha256()) > 0
			&& SSL_CTX_use_certificate(context, certificate) == 1
			&& SSL_CTX_use_PrivateKey(context, key) == 1;
		// X509_add_ext keeps its own copy, so the local extension is freed whether or not the
		// chain succeeded.
		X509_EXTENSION_free(alternativeName);
	}
	// Once set, the context holds its own references to the certificate and key, so the local ones
	// are released on success and failure alike.
	X509_free(certificate);
	EVP_PKEY_free(key);
	if (!made)
	{
		SSL_CTX_free(context);
		return nullptr;
	}
	return context;
}
}

LoopbackTlsServer::LoopbackTlsServer(const std::string& response)
	: m_Response(response)
	, m_Context(MakeSelfSignedContext())
{
	// Any failure leaves m_Listener at -1, so IsListening reports false and no thread is started.
	if (m_Context == nullptr)
		return;
	m_Listener = OpenLoopbackListener(16, &m_Port);
	if (m_Listener < 0)
		return;
	m_AcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackTlsServer::~LoopbackTlsServer()
{
	m_Stopping = true;
	// Joined before the listener is closed and the context freed, so the thread never polls a
	// closed socket or uses a freed context.
	if (m_AcceptThread.joinable())
		m_AcceptThread.join();
	if (m_Listener >= 0)
		close(m_Listener);
	SSL_CTX_free(m_Context);
}

std::string LoopbackTlsServer::Url(const std::string& path) const
{
	return "https://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackTlsServer::AcceptLoop()
{
	// Polls in short steps so that the destructor's stop is seen soon.
	while (!m_Stopping.load())
	{
		pollfd listening {m_Listener, POLLIN, 0};
		// A timeout or poll error loops back to check m_Stopping again.
		if (poll(&listening, 1, 20) <= 0)
			continue;
		const int socket = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
		if (socket < 0)
			continue;
		Serve(socket);
		close(socket);
	}
}

void LoopbackTlsServer::Serve(int socket)
{
	// A client that stalls cannot hold the server for long.
	timeval timeout {2, 0};
	setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
	setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
	SSL* ssl = SSL_new(m_Context);
	if (ssl == nullptr)
		return;
	SSL_set_fd(ssl, socket);
	// A client that rejects the untrusted certificate fails here, so m_Handshakes counts only
	// accepted handshakes.
	if (SSL_accept(ssl) == 1)
	{
		++m_Handshakes;
		// The request head, then the response.
		std::string received;
		char buffer[4096];
		// Stops at the blank line ending the head, at 64 KiB, or on error or end of stream; any
		// body is left unread, and the response is sent however the loop ended.
		while (received.find("\r\n\r\n") == std::string::npos && received.size() < 65536)
		{
			const int n = SSL_read(ssl, buffer, sizeof(buffer));
			if (n <= 0)
				break;
			received.append(buffer, static_cast<size_t>(n));
		}
		SSL_write(ssl, m_Response.data(), static_cast<int>(m_Response.size()));
		SSL_shutdown(ssl);
	}
	SSL_free(ssl);
	// The failed handshakes leave their reasons in this thread's error queue.
	ERR_clear_error();
}
