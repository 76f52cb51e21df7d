// The page: the template with its styles, script and data put inline.
#ifndef WRL_VIEW_PAGE_WRITER_H_
#define WRL_VIEW_PAGE_WRITER_H_

#include <string>

#include "page_data.h"

namespace wrl_view {

/// The whole page, with LF line ends (the writer makes them CR LF).
std::string BuildPage(const PageData& data);

}  // namespace wrl_view

#endif  // WRL_VIEW_PAGE_WRITER_H_
