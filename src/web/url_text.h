// Pieces of a URL and of header texts, as the HTTP exchange takes them apart.
// Positions and case rules are those of kit/text.h.
#pragma once
#include <string>

// Host in lower case: every "https://" and "http://" removed, then the part before the
// first "/", then before the first ":".
std::string UrlGetHost(const std::string& url);
// From the first "/" at or behind the host to the end, query included; "/" when there is none.
std::string UrlGetPath(const std::string& url);
// The number behind the authority's first ":" (0 when no digits follow it); 80 without ":".
int UrlGetPort(const std::string& url);
// The part between the left and the right marker, both searched without regard to case;
// "#引号" in a marker stands for a double quote. Empty when either marker is absent.
std::string TextBetween(const std::string& text, const std::string& left, const std::string& right);
// The part before the first occurrence of the marker (exact case); empty when it is absent.
std::string TextLeftOf(const std::string& text, const std::string& marker);
