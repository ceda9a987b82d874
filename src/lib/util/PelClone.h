#pragma once
// Deep copy of an object graph through an explicit clone contract: every class whose objects are
// copied implements PelClone::Cloneable and copies the objects it refers to through the CloneContext
// it is handed, so an object reached twice in the graph is copied once and stays shared in the copy.
// Copies are made only by the copied objects' own classes; nothing is ever looked up by name.
//
//   class Folder : public PelClone::Cloneable {
//   public:
//       std::string name;
//       std::vector<std::shared_ptr<Folder>> children;
//       std::shared_ptr<Cloneable> cloneWith(PelClone::CloneContext& context) const override {
//           auto copy = std::make_shared<Folder>();
//           copy->name = name;
//           copy->children = context.copy(children);
//           return copy;
//       }
//   };
//   std::shared_ptr<Folder> copy = PelClone::clone(folder);

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/exceptions/PelException.h"

namespace pelworth::lib::util {

class PelClone {
public:
    // An object of the graph whose class does not take part in copying.
    PEL_EXCEPTION_KIND(NotSerializableException, exceptions::IOException);
    // A copy whose class is not the class of its original (a subclass that does not implement the
    // contract itself would be copied as its base): "Classes desynchronized: found <class of the
    // copy> when expecting <class of the original>".
    PEL_EXCEPTION_KIND(InvalidClassException, exceptions::IOException);

    class CloneContext;

    // The clone contract. A class takes part by overriding cloneWith; each subclass overrides it
    // again, since a copy must be of exactly the original's class.
    class Cloneable {
    public:
        virtual ~Cloneable() = default;
        // A new object of exactly this object's class with deep copies of its members; objects it
        // refers to are copied through context.copy. The default refuses: NotSerializableException
        // naming the class. Must not change this object.
        virtual std::shared_ptr<Cloneable> cloneWith(CloneContext& context) const;
    };

    // The bookkeeping of one deep copy: which originals have been copied already, and which are
    // being copied right now. Lives for one call of clone or cloneX; not shared between threads.
    class CloneContext {
    public:
        // The copy of the object (null for null): made by the object's cloneWith the first time the
        // object is met, the same copy at every later meeting. Throws InvalidClassException when the
        // copy is not of the original's class, IOException for a cycle (an object that refers back
        // to one whose copy is still being made) or a null copy, and whatever cloneWith throws.
        template <class T> std::shared_ptr<T> copy(const std::shared_ptr<T>& original) {
            if (!original) {
                return nullptr;
            }
            const Cloneable& object = *original;
            return std::dynamic_pointer_cast<T>(copyObject(object));
        }

        // The element-wise copy of a list of objects.
        template <class T>
        std::vector<std::shared_ptr<T>> copy(const std::vector<std::shared_ptr<T>>& originals) {
            std::vector<std::shared_ptr<T>> copies;
            copies.reserve(originals.size());
            for (const auto& original : originals) {
                copies.push_back(copy(original));
            }
            return copies;
        }

        // The copy of an object held by value or reference (the root of a copy).
        std::shared_ptr<Cloneable> copyObject(const Cloneable& original);

    private:
        std::unordered_map<const Cloneable*, std::shared_ptr<Cloneable>> copies_;
        std::unordered_set<const Cloneable*> inProgress_;
    };

    // A deep copy of the object and of everything it refers to. Failures of the copy are wrapped:
    // PelException "IOException" with the underlying failure (NotSerializableException,
    // InvalidClassException or another IOException) as cause. The original is never changed.
    template <class T> static std::shared_ptr<T> clone(const T& object) {
        try {
            return cloneX(object);
        } catch (const exceptions::IOException&) {
            throw exceptions::PelException("IOException", std::current_exception());
        }
    }

    // The same copy; failures are passed on unwrapped.
    template <class T> static std::shared_ptr<T> cloneX(const T& object) {
        CloneContext context;
        return std::dynamic_pointer_cast<T>(context.copyObject(object));
    }

    // The readable name of a class, as failures report it.
    static std::string className(const std::type_info& type);

    PelClone() = delete;
};

} // namespace pelworth::lib::util
