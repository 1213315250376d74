// One HTTP GET with fixed limits: the version check's only network call.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace kit {

/// Limits of every request: the connection must stand within kHttpConnectTimeoutMs and the whole
/// exchange end within kHttpTotalTimeoutMs (connect 1,000 + send 500 + receive 500); a body longer than
/// kHttpMaxBodyBytes ends the request with an error.
inline constexpr long kHttpConnectTimeoutMs = 1000;
inline constexpr long kHttpTotalTimeoutMs = 2000;
inline constexpr size_t kHttpMaxBodyBytes = 64 * 1024;

struct HttpReply {
  /// True when a reply arrived in full; status and body are meaningful only then.
  bool completed = false;
  int status = 0;
  std::string body;
  /// Why the request did not complete (connection, time-out, certificate, protocol, size, cancelled).
  std::string error;
};

/// GET url with the user agent "Version Cheacker" and no cache. Only http and https are allowed, also
/// on redirects (and an https request never follows a redirect to plain http); certificates and host
/// names are checked. While cancel (when given) becomes true the request ends early with an error.
/// Safe to call from any thread.
HttpReply HttpGet(const std::u16string& url, const std::atomic<bool>* cancel = nullptr);

}  // namespace kit
