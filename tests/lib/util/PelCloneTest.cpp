/*
 * Copies small object graphs with PelClone and checks both the copies and the failures. Each type
 * that can be copied builds a new object in cloneWith and hands its nested pointers to the
 * CloneContext, which recurses and remembers what it has already copied. The first test follows
 * one list reached by several paths, and the second builds graphs that must be refused. Those go
 * through both entry points: clone wraps the cause in a PelException, while cloneX lets the
 * IOException through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lib/exceptions/PelException.h"
#include "lib/util/PelClone.h"

using pelworth::lib::exceptions::BaseException;
using pelworth::lib::exceptions::IOException;
using pelworth::lib::exceptions::PelException;
using pelworth::lib::util::PelClone;

namespace {

// A list of texts.
class TextList : public PelClone::Cloneable {
public:
    std::vector<std::string> items;
    // The strings are copied by value with the vector, so there is nothing to pass to the context.
    std::shared_ptr<Cloneable> cloneWith(PelClone::CloneContext&) const override {
        auto copy = std::make_shared<TextList>();
        copy->items = items;
        return copy;
    }
};

// A list of lists; the same inner list may stand in it more than once.
class ListOfLists : public PelClone::Cloneable {
public:
    std::string name;
    std::vector<std::shared_ptr<TextList>> lists;
    std::shared_ptr<ListOfLists> next;
    // The nested pointers go through the context that was passed in. A plain assignment would
    // share the inner lists with the original, and a separate context for each would turn one
    // shared list into several copies.
    std::shared_ptr<Cloneable> cloneWith(PelClone::CloneContext& context) const override {
        auto copy = std::make_shared<ListOfLists>();
        copy->name = name;
        copy->lists = context.copy(lists);
        copy->next = context.copy(next);
        return copy;
    }
};

// Inherits its base's copy without implementing the contract itself: copies would lose the subclass.
class TaggedList : public TextList {
public:
    std::string tag = "tagged";
};

// Holds something that is not copied: keeps the contract's default, which refuses.
class OpenConnection : public PelClone::Cloneable {};

class Holder : public PelClone::Cloneable {
public:
    // Declared as the base type, so a test can put in objects that fail to copy and have the
    // failure arise one level below the root.
    std::shared_ptr<PelClone::Cloneable> held;
    std::shared_ptr<Cloneable> cloneWith(PelClone::CloneContext& context) const override {
        auto copy = std::make_shared<Holder>();
        copy->held = context.copy(held);
        return copy;
    }
};

std::shared_ptr<TextList> textList(std::vector<std::string> items) {
    auto list = std::make_shared<TextList>();
    list->items = std::move(items);
    return list;
}

} // namespace

TEST(PelClone, ListOfListsIsCopiedDeeplyAndKeepsItsShape) {
    auto shared = textList({"e4", "e5"});
    ListOfLists original;
    original.name = "games";
    // The same list stands at positions 0 and 2 and again in next, so the copy has to recognise it
    // within one vector and across two objects.
    original.lists = {shared, textList({"d4"}), shared, nullptr};
    original.next = std::make_shared<ListOfLists>();
    original.next->lists = {shared};

    const std::shared_ptr<ListOfLists> copy = PelClone::clone(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "games");
    ASSERT_EQ(copy->lists.size(), 4u);
    // The loop stops before position 3, which holds the null pointer and is checked on its own.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(copy->lists[i], nullptr) << i;
        EXPECT_NE(copy->lists[i], original.lists[i]) << i << ": the inner list is a new object";
        EXPECT_EQ(copy->lists[i]->items, original.lists[i]->items) << i;
    }
    EXPECT_EQ(copy->lists[3], nullptr);
    EXPECT_EQ(copy->lists[0], copy->lists[2]) << "one object reached twice is copied once";
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->lists.at(0), copy->lists[0]);

    copy->lists[0]->items.push_back("Nf3");
    EXPECT_EQ(shared->items, (std::vector<std::string>{"e4", "e5"})) << "the original is untouched";
}

TEST(PelClone, FailuresAreWrappedByCloneAndPassedOnByCloneX) {
    auto wrongSubclass = std::make_shared<Holder>();
    wrongSubclass->held = std::make_shared<TaggedList>();
    auto refusing = std::make_shared<Holder>();
    refusing->held = std::make_shared<OpenConnection>();
    auto cycle = std::make_shared<ListOfLists>();
    cycle->next = std::make_shared<ListOfLists>();
    // Two objects now own each other, so their reference counts cannot reach zero until the ring
    // is opened at the end of the test.
    cycle->next->next = cycle;

    struct Case {
        const char* name;
        const PelClone::Cloneable* object;
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"a subclass copied as its base", wrongSubclass.get(),
         "InvalidClassException: Classes desynchronized: found (anonymous namespace)::TextList when "
         "expecting "
         "(anonymous namespace)::TaggedList"},
        {"an object that refuses to be copied", refusing.get(),
         "NotSerializableException: (anonymous namespace)::OpenConnection"},
        {"a cycle", cycle.get(),
         "IOException: Cycle in the object graph at (anonymous namespace)::ListOfLists"},
    };
    for (const auto& c : cases) {
        try {
            PelClone::clone(*c.object);
            // This records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": copied";
        } catch (const PelException& e) {
            // The wrapper names only the general kind of its cause. The exact class and message
            // are found through getCause.
            EXPECT_EQ(e.toString(), "PelException: IOException") << c.name;
            EXPECT_EQ(BaseException::oneLine(e.getCause()), c.cause) << c.name;
        }
        try {
            PelClone::cloneX(*c.object);
            ADD_FAILURE() << c.name << ": copied";
        } catch (const IOException& e) {
            EXPECT_EQ(e.toString(), c.cause) << c.name;
        }
    }
    // Opening the ring lets both objects be freed.
    cycle->next->next.reset();
}
