#ifndef KV_WEB_PAGE_H
#define KV_WEB_PAGE_H

namespace kv::web {

/// Says on the page, not only in the console, why the game cannot go on.
void showFault(const char *message);

} // namespace kv::web

#endif
