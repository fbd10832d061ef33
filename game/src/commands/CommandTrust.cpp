#include "commands/CommandTrust.h"

ECommandTrust LessTrusted(ECommandTrust a, ECommandTrust b)
{
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

bool IsContainedPath(const std::wstring& name)
{
    if (name.empty() || name[0] == L'/' || name[0] == L'\\' || name.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
            end = name.size();
        if (name.compare(start, end - start, L"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsBareName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"/\\:") == std::wstring::npos;
}

bool IsPlainToken(const std::wstring& text)
{
    return text.find_first_of(L"\"\n\r") == std::wstring::npos;
}
