// The web library (libcurl), loaded when the first download starts rather
// than when the player starts: most runs download nothing, and loading it
// brings some thirty more libraries (TLS, Kerberos, LDAP, SSH, the codecs of
// HTTP) whose loading and linking would cost every start a good part of its
// time. The engine is not linked with the library: it links these
// definitions of the functions it calls, each of which loads the library on
// its first call (WWW::Create makes it on the main thread) and calls the
// library's function of that name. When the library cannot be loaded, a
// download fails with curl_easy_strerror's text saying why.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "Runtime/Utilities/LazyLibrary.h"
#include <stdarg.h>

namespace
{
LazyLibrary& Library()
{
	static LazyLibrary library("libcurl.so.4", "the web library");
	return library;
}
}

// The function of that name from the library, or the fallback without it.
#define VORLAN_CURL_FUNCTION(...) VORLAN_LAZY_LIBRARY_FUNCTION(Library(), __VA_ARGS__)

VORLAN_CURL_FUNCTION(CURLcode, curl_global_init, CURLE_FAILED_INIT, (long flags), (flags))
VORLAN_CURL_FUNCTION(CURL*, curl_easy_init, nullptr, (void), ())
VORLAN_CURL_FUNCTION(CURLcode, curl_easy_perform, CURLE_FAILED_INIT, (CURL* curl), (curl))
VORLAN_CURL_FUNCTION(void, curl_easy_cleanup, void(), (CURL* curl), (curl))
VORLAN_CURL_FUNCTION(const char*, curl_easy_strerror, Library().LoadError().c_str(), (CURLcode code), (code))
VORLAN_CURL_FUNCTION(curl_slist*, curl_slist_append, nullptr, (curl_slist* list, const char* text), (list, text))
VORLAN_CURL_FUNCTION(void, curl_slist_free_all, void(), (curl_slist* list), (list))

// An option's value is passed as its option number's range says: a long, an
// object (data or text) pointer, a function pointer, a curl_off_t or a blob.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
	static const auto function = reinterpret_cast<decltype(&curl_easy_setopt)>(Library().Symbol("curl_easy_setopt"));
	if (function == nullptr)
		return CURLE_FAILED_INIT;
	va_list arguments;
	va_start(arguments, option);
	CURLcode result;
	if (option < CURLOPTTYPE_OBJECTPOINT)
		result = function(curl, option, va_arg(arguments, long));
	else if (option < CURLOPTTYPE_FUNCTIONPOINT)
		result = function(curl, option, va_arg(arguments, void*));
	else if (option < CURLOPTTYPE_OFF_T)
		result = function(curl, option, va_arg(arguments, void (*)()));
	else if (option < CURLOPTTYPE_BLOB)
		result = function(curl, option, va_arg(arguments, curl_off_t));
	else
		result = function(curl, option, va_arg(arguments, void*));
	va_end(arguments);
	return result;
}
