// libcurl as the web client calls it: on the desktop the library is opened when the first request
// needs it, so its TLS, Kerberos, LDAP and IDN libraries (two dozen) are neither loaded nor linked at
// every start of the game; where libcurl is built into the game (Android) the calls go straight to it.
#pragma once
#include <curl/curl.h>

#include <string>

namespace eng::net {

struct CurlApi {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_version_info) version_info;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_free) free;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
};

/// The library's calls, loaded and set up (curl_global_init) at the first call; null when it cannot be
/// had, and then `error` says why (the same each time).
const CurlApi* curlApi(std::string* error = nullptr);

}  // namespace eng::net
