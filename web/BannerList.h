#pragma once

#include <string>
#include <vector>

// The banner's two lists: the file that names the list address, and the list itself, which
// comes from the network and is read only with our own XML engine.

// The text of the last "addr" child of the root element of the file at path; empty when
// the file is missing or holds none.
std::string ReadBannerListAddress(const std::string& path);

// The list body as text: UTF-8 when the bytes are valid UTF-8, otherwise Latin-1 (the
// 8-bit code page that stands for the system's ANSI one).
std::u16string DecodeBannerList(const std::string& body);

// The page addresses of a list, in list order: the texts of the "addr" children of the
// root that follow its first "close" child whose text is exactly "2". None when there is
// no such "close" child or the text is not a well-formed XML document.
std::vector<std::string> ReadBannerPages(std::u16string text);

// True for "http://" and "https://" addresses, the only ones the banner shows from a list.
bool IsBannerPageAddress(const std::string& address);
