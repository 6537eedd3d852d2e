/*
 * Fills a table of libcurl's functions once per process and hands out a pointer to it.
 * GAME_CURL_LINKED picks which load() is built: one takes the addresses of linked functions, the
 * other looks them up by name in the shared library. curlApi() runs load() and then libcurl's
 * global setup under a once flag, and keeps the outcome, good or bad, for later calls.
 */
#include "platform/net/Curl.h"

#include <mutex>
#include <type_traits>

#ifndef GAME_CURL_LINKED
#include <dlfcn.h>
#endif

namespace eng::net {

namespace {

struct Loaded {
  CurlApi api{};
  bool ok = false;
  std::string error;
};

#ifdef GAME_CURL_LINKED
Loaded load() {
  Loaded l;
  // Filled by position, so the order must match the fields of CurlApi. The add and remove handle
  // calls share a type, so swapping them would still compile.
  l.api = {&::curl_global_init,     &::curl_version_info,   &::curl_easy_strerror,      &::curl_url,
           &::curl_url_set,         &::curl_url_get,        &::curl_url_cleanup,        &::curl_free,
           &::curl_easy_init,       &::curl_easy_setopt,    &::curl_easy_getinfo,       &::curl_easy_cleanup,
           &::curl_multi_init,      &::curl_multi_cleanup,  &::curl_multi_add_handle,   &::curl_multi_remove_handle,
           &::curl_multi_perform,   &::curl_multi_info_read, &::curl_multi_poll,        &::curl_multi_wakeup};
  l.ok = true;
  return l;
}
#else
Loaded load() {
  Loaded l;
  // The library of the headers the game was built with (soname 4 since libcurl 7.16).
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    // dlerror() may return null, which must not reach the string concatenation.
    const char* e = dlerror();
    l.error = std::string("libcurl cannot be loaded: ") + (e ? e : "unknown error");
    return l;
  }
  bool all = true;
  // Casts each symbol to the type of the field it fills. A miss does not end the search, but only
  // the first is named: without curl_url and curl_multi_poll the error reads "libcurl lacks
  // curl_url".
  auto get = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
    if (!fn) {
      all = false;
      if (l.error.empty()) l.error = std::string("libcurl lacks ") + name;
    }
  };
  CurlApi& a = l.api;
  get(a.global_init, "curl_global_init");
  get(a.version_info, "curl_version_info");
  get(a.easy_strerror, "curl_easy_strerror");
  get(a.url, "curl_url");
  get(a.url_set, "curl_url_set");
  get(a.url_get, "curl_url_get");
  get(a.url_cleanup, "curl_url_cleanup");
  get(a.free, "curl_free");
  get(a.easy_init, "curl_easy_init");
  get(a.easy_setopt, "curl_easy_setopt");
  get(a.easy_getinfo, "curl_easy_getinfo");
  get(a.easy_cleanup, "curl_easy_cleanup");
  get(a.multi_init, "curl_multi_init");
  get(a.multi_cleanup, "curl_multi_cleanup");
  get(a.multi_add_handle, "curl_multi_add_handle");
  get(a.multi_remove_handle, "curl_multi_remove_handle");
  get(a.multi_perform, "curl_multi_perform");
  get(a.multi_info_read, "curl_multi_info_read");
  get(a.multi_poll, "curl_multi_poll");
  get(a.multi_wakeup, "curl_multi_wakeup");
  // Kept open for the rest of the run: handles and the TLS library's state live on in it.
  l.ok = all;
  return l;
}
#endif

}  // namespace

const CurlApi* curlApi(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  // Threads that arrive during the first call wait here until the outcome is settled.
  std::call_once(once, [] {
    loaded = load();
    // Runs only with a complete table, as the pointer called here could otherwise be null.
    if (loaded.ok && loaded.api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      loaded.ok = false;
      loaded.error = "libcurl did not start";
    }
  });
  // On success the caller's string is left untouched.
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace eng::net
