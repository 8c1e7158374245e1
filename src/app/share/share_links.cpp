#include "app/share/share_links.h"

#include <iterator>

namespace {
constexpr char kTitle[] = "Tolvrik一键重装系统的软件，推荐给大家-";
constexpr char kPicturePath[] = "/assets/img/index_fun.gif";

struct Endpoint {
  const char* start;      // the service's share page up to the site
  const char* afterSite;  // what comes between the site and the picture
};

// In ShareService order.
constexpr Endpoint kEndpoints[] = {
    {"http://service.weibo.com/share/share.php?url=", ""},
    {"http://share.v.t.qq.com/index.php?c=share&a=index&url=", ""},
    {"http://connect.qq.com/widget/shareqq/index.html?url=", ""},
    {"http://s.share.baidu.com/?click=1&url=", "&uid=0&to=tieba&type=text"},
};
static_assert(std::size(kEndpoints) == static_cast<size_t>(ShareService::Forum) + 1);
}  // namespace

std::string ShareAddress(ShareService service, const std::string& site) {
  const Endpoint& e = kEndpoints[static_cast<size_t>(service)];
  return e.start + site + e.afterSite + "&pic=" + site + kPicturePath + "&title=" + kTitle + site;
}
