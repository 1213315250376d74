// HTTP GET over libcurl's easy interface, one handle per request, with the limits of kit/http.h.
#include "kit/http.h"

#include <curl/curl.h>

#include <mutex>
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

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttps(const std::string& url) { return url.compare(0, 8, "https://") == 0; }

void SetOptions(CURL* curl, const std::string& url, Transfer& transfer, curl_slist* headers,
                char* errorText) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Version Cheacker");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // called from worker threads
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kHttpConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kHttpTotalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WatchHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

HttpReply HttpGet(const std::u16string& url, const std::atomic<bool>* cancel) {
  HttpReply reply;
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = "the HTTP library could not start a request";
    return reply;
  }
  const std::string target = detail::Utf16ToUtf8(url);
  Transfer transfer;
  transfer.cancel = cancel;
  curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  char errorText[CURL_ERROR_SIZE] = {};
  SetOptions(curl, target, transfer, headers, errorText);

  const CURLcode result = curl_easy_perform(curl);
  if (result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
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
    reply.error = errorText[0] ? errorText : curl_easy_strerror(result);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

}  // namespace kit
