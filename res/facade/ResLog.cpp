/*
 * Describes an exception by its dynamic type, using the raw type name when demangling fails and
 * freeing the buffer the demangler allocates.
 */
#include "res/facade/ResLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace com::tolva::plugin::res::ResLog {

std::string StackText(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return "thrown as " + text;
}

}  // namespace com::tolva::plugin::res::ResLog
