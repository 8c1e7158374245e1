// The catalog files: INI texts in GBK whose section "list" names the systems, one section
// per system with its display texts and download addresses.
#pragma once
#include <string>
#include <vector>

// Keys of a system's section.
inline constexpr char kKeyName[] = "name";
inline constexpr char kKeyReference[] = "Reference";
inline constexpr char kKeyDate[] = "Date";
inline constexpr char kKeyVolume[] = "Volume";
inline constexpr char kKeyHttp[] = "http";
inline constexpr char kKeyLinkr[] = "linkr";

// Paths on the site, appended to the site address.
inline constexpr char kPreferredCatalogPath[] = "/vip.txt";
inline constexpr char kFallbackCatalogPath[] = "/config.txt";

// The catalog in use, and the catalog as last downloaded, in DataDirectory.
std::string CatalogFilePath();
std::string CatalogBackupFilePath();

// One value read with the profile reader's rules (names compare without case, a missing
// section or key gives ""), cut to 10,239 bytes.
std::string ReadCatalogValue(const std::string& file, const std::string& section, const char* key);
// The value of section "list", key "list".
std::string ReadSectionList(const std::string& file);

// Splits the section list at every "|": empty pieces are kept, a trailing "|" adds nothing,
// an empty list gives no sections. Names are not trimmed.
std::vector<std::string> SplitSectionList(const std::string& list);

// The downloaded image of a section: DataDirectory\<section>.gho
std::string ImageFilePath(const std::string& section);

// A section name becomes a file name and part of a Ghost command line, so names that could
// leave the data folder, name a device, be changed by Windows or split or extend that
// command are refused, and so are the empty name and a name that is not well-formed GBK.
bool IsSafeSectionName(const std::string& section);
