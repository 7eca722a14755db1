#pragma once

#include "checkout/host/StringExtensions.h"
#include "platform/ui/Nib.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace tarnwick {

// Views designed apart from the storyboard, loaded by their class's own name without its namespace.
class NibLoader {
public:
    // A fresh `T` from the nib named after `T`; nothing when there is no such nib or it makes no `T`.
    template <class T> static std::shared_ptr<T> loadNib()
    {
        return platform::Nib::load<T>(nibName<T>());
    }

    // "tarnwick::TopContentView" -> "TopContentView".
    template <class T> static std::string nibName()
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        const std::string qualified = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        return StringExtensions::className(qualified);
    }
};

} // namespace tarnwick
