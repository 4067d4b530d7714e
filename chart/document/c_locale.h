// Numbers in data files are always written and read with a decimal point,
// whatever locale the program runs in: this holds the C locale for the
// current thread while it lives.
#pragma once

#include <clocale>
#include <locale.h>

class CLocaleScope {
public:
    CLocaleScope()
    {
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        previous_ = c_locale != locale_t{} ? uselocale(c_locale) : locale_t{};
    }
    ~CLocaleScope()
    {
        if (previous_ != locale_t{})
            uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};
