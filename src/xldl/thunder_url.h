// Links of the form thunder://BASE64, where the decoded text is "AA" + address + "ZZ".
#pragma once
#include <string>

namespace xldl {

// The address inside such a link; false when `link` is not one.
bool ParseThunderLink(const std::wstring& link, std::wstring& address);

}  // namespace xldl
