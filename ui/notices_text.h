#pragma once
// The text of the notices window: a header naming the program, then the
// licence notices stored in the executable.
#include <windows.h>

#include <string>

namespace fw {

constexpr int kNoticesResourceId = 101;
constexpr const wchar_t* kProductVersion = L"0.3.0";

// Every line feed not preceded by a carriage return gets one, so that the
// edit control shows line breaks; existing CR LF pairs stay single.
std::wstring WithCrLfLineEnds(const std::wstring& text);

// Header and body with CR LF line ends throughout.
std::wstring NoticesText(const std::wstring& body);

// Where the edit control goes in a client area of this size: an 8-pixel
// margin, never smaller than 1 x 1.
RECT NoticesEditRect(int clientWidth, int clientHeight);

}  // namespace fw
