// Texts between the program (UTF-8 bytes) and the library (wxString).
#pragma once

#include <wx/string.h>

#include <string>

// A program text for the library. A text that is not UTF-8 (a name from an
// old file) is taken byte by byte as Latin-1 rather than dropped; null gives
// the empty text.
inline wxString ToWx(const char* text, std::size_t length) {
  if (!text || length == 0) return wxString();
  wxString s = wxString::FromUTF8(text, length);
  if (s.empty()) s = wxString(text, wxConvISO8859_1, length);
  return s;
}
inline wxString ToWx(const std::string& text) { return ToWx(text.data(), text.size()); }
inline wxString ToWx(const char* text) {
  return text ? ToWx(text, std::char_traits<char>::length(text)) : wxString();
}

// A library text as UTF-8 bytes.
inline std::string FromWx(const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  return std::string(bytes.data(), bytes.length());
}
