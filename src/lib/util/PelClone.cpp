/*
 * Makes deep copies by recursion: copyObject() looks an original up among the finished copies,
 * marks it as in progress and has its cloneWith() build the copy, which calls back into the same
 * context for the objects it refers to.
 */
#include "lib/util/PelClone.h"

#include <cstdlib>
#include <cxxabi.h>

namespace pelworth::lib::util {

std::shared_ptr<PelClone::Cloneable> PelClone::Cloneable::cloneWith(CloneContext&) const {
    throw NotSerializableException(className(typeid(*this)));
}

std::shared_ptr<PelClone::Cloneable> PelClone::CloneContext::copyObject(const Cloneable& original) {
    if (const auto found = copies_.find(&original); found != copies_.end()) {
        return found->second;
    }
    // The mark must precede cloneWith(): in a graph A to B to A, the second visit to A finds no
    // finished copy but finds the mark, and throws instead of recursing forever.
    if (!inProgress_.insert(&original).second) {
        throw exceptions::IOException("Cycle in the object graph at " + className(typeid(original)));
    }
    std::shared_ptr<Cloneable> copy = original.cloneWith(*this);
    inProgress_.erase(&original);
    if (!copy) {
        throw exceptions::IOException("No copy made of " + className(typeid(original)));
    }
    if (typeid(*copy) != typeid(original)) {
        throw InvalidClassException("Classes desynchronized: found " + className(typeid(*copy)) +
                                    " when expecting " + className(typeid(original)));
    }
    copies_.emplace(&original, copy);
    return copy;
}

std::string PelClone::className(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace pelworth::lib::util
