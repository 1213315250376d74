// HTTP GET over libcurl's easy interface, one handle per request, with the limits of kit/http.h. libcurl is
// opened at the first request rather than linked: linked, it and the two dozen libraries under it (TLS,
// Kerberos, LDAP, SSH) would be loaded and initialised at every start, before the first frame, although a
// run fetches at most one small file, on a worker thread, and most runs fetch nothing.
#include "kit/http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string_view>

#include "kit/internal/paths.h"

namespace kit {
namespace {

struct Transfer {
  std::string body;
  bool tooLarge = false;
  bool headerEnded = false;  // the blank line after the last header block seen so far has arrived
  const std::atomic<bool>* cancel = nullptr;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // An endless or oversized reply must not grow memory without bound: refusing the bytes ends the request.
  if (bytes > kHttpMaxBodyBytes - transfer->body.size()) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Only watches where the reply stands: a new status line starts a header block (after a redirect or an
// interim reply), a blank line ends it.
size_t WatchHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.substr(0, 5) == "HTTP/") transfer->headerEnded = false;
  if (line == "\r\n" || line == "\n") transfer->headerEnded = true;
  return size * count;
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<const Transfer*>(user);
  return transfer->cancel && transfer->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// The libcurl calls used here, resolved from the library opened at run time.
struct CurlApi {
  std::string failure;  // empty once every call is resolved and the library is initialised
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
};

template <class F>
bool Resolve(void* library, const char* name, F& call) {
  call = reinterpret_cast<F>(dlsym(library, name));
  return call != nullptr;
}

// The library stays open for the rest of the process, as a linked one would.
CurlApi OpenCurl() {
  CurlApi api;
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    api.failure = std::string("the HTTP library (libcurl.so.4) could not be loaded: ") + (reason ? reason : "");
    return api;
  }
  const bool resolved =
      Resolve(library, "curl_global_init", api.globalInit) && Resolve(library, "curl_easy_init", api.easyInit) &&
      Resolve(library, "curl_easy_setopt", api.easySetopt) &&
      Resolve(library, "curl_easy_perform", api.easyPerform) &&
      Resolve(library, "curl_easy_getinfo", api.easyGetinfo) &&
      Resolve(library, "curl_easy_strerror", api.easyStrerror) &&
      Resolve(library, "curl_easy_cleanup", api.easyCleanup) &&
      Resolve(library, "curl_slist_append", api.slistAppend) &&
      Resolve(library, "curl_slist_free_all", api.slistFreeAll);
  if (!resolved) {
    api.failure = "the HTTP library (libcurl.so.4) lacks a call this program uses";
    return api;
  }
  if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) api.failure = "the HTTP library could not be initialised";
  return api;
}

// Opened once, by whichever thread asks first.
const CurlApi& Curl() {
  static const CurlApi api = OpenCurl();
  return api;
}

bool IsHttps(const std::string& url) { return url.compare(0, 8, "https://") == 0; }

void SetOptions(const CurlApi& api, CURL* curl, const std::string& url, Transfer& transfer,
                curl_slist* headers, char* errorText) {
  const auto setopt = api.easySetopt;
  setopt(curl, CURLOPT_URL, url.c_str());
  setopt(curl, CURLOPT_HTTPGET, 1L);
  setopt(curl, CURLOPT_USERAGENT, "Version Cheacker");
  setopt(curl, CURLOPT_HTTPHEADER, headers);
  setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  setopt(curl, CURLOPT_NOSIGNAL, 1L);  // called from worker threads
  setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(curl, CURLOPT_MAXREDIRS, 5L);
  setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https");
  setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kHttpConnectTimeoutMs);
  setopt(curl, CURLOPT_TIMEOUT_MS, kHttpTotalTimeoutMs);
  setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxBodyBytes));
  setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  setopt(curl, CURLOPT_WRITEDATA, &transfer);
  setopt(curl, CURLOPT_HEADERFUNCTION, WatchHeader);
  setopt(curl, CURLOPT_HEADERDATA, &transfer);
  setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

HttpReply HttpGet(const std::u16string& url, const std::atomic<bool>* cancel) {
  HttpReply reply;
  const CurlApi& api = Curl();
  if (!api.failure.empty()) {
    reply.error = api.failure;
    return reply;
  }
  CURL* curl = api.easyInit();
  if (!curl) {
    reply.error = "the HTTP library could not start a request";
    return reply;
  }
  const std::string target = detail::Utf16ToUtf8(url);
  Transfer transfer;
  transfer.cancel = cancel;
  curl_slist* headers = api.slistAppend(nullptr, "Cache-Control: no-cache");
  headers = api.slistAppend(headers, "Pragma: no-cache");
  char errorText[CURL_ERROR_SIZE] = {};
  SetOptions(api, curl, target, transfer, headers, errorText);

  const CURLcode result = api.easyPerform(curl);
  if (result == CURLE_OK) {
    long status = 0;
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.completed = true;
    reply.status = static_cast<int>(status);
    reply.body = std::move(transfer.body);
  } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    reply.error = "the reply body is larger than " + std::to_string(kHttpMaxBodyBytes) + " bytes";
  } else if (result == CURLE_OUT_OF_MEMORY && !transfer.headerEnded) {
    // libcurl refuses a header line longer than its buffer with this code and no message of its own.
    reply.error = "the reply header is too large (a header line is longer than the HTTP library accepts)";
  } else if (result == CURLE_ABORTED_BY_CALLBACK) {
    reply.error = "the request was cancelled";
  } else {
    reply.error = errorText[0] ? errorText : api.easyStrerror(result);
  }
  api.slistFreeAll(headers);
  api.easyCleanup(curl);
  return reply;
}

}  // namespace kit
