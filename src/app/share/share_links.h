// The share-page addresses of the outside services the share panel offers.
#pragma once
#include <string>

enum class ShareService {
  Microblog,    // 图片框1
  ImMicroblog,  // 图片框3
  Im,           // 图片框4
  Forum,        // 图片框2
};

// The service's share page filled in with the site, a picture of the site and the
// recommendation text. The site goes in as given, not percent-encoded, and the text stays in
// GBK: the services expect exactly these addresses.
std::string ShareAddress(ShareService service, const std::string& site);
