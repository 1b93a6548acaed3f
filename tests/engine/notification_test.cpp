/*
 * Checks how the notification centre registers observers and delivers posts, including callbacks
 * that change the observer list while a post is under way. Callbacks append to one shared list, so
 * its entries show both who was called and in what order. The centre is a singleton that outlives
 * each fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/NotificationCenter.h"

using namespace engine;

namespace {

// Owners are addresses of these; every test removes what it added.
class NotificationTest : public ::testing::Test {
protected:
    void TearDown() override {
        // An observer left behind would hold a pointer to a destroyed fixture and could be called
        // by a later test.
        for (int& owner : owners) center->removeAllObservers(&owner);
    }
    NotificationCenter::Callback record(const std::string& what) {
        return [this, what](Ref*) { heard.push_back(what); };
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    // Only the addresses matter, as identities; the values are not read.
    int owners[4] = {};
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(NotificationTest, ObserversOfTheNameHearItInTheOrderTheyRegistered) {
    // The owner with the higher address registers first, so sorting by owner would give a
    // different result from registration order.
    center->addObserver(&owners[1], "event_come_to_foreground", record("b"));
    center->addObserver(&owners[0], "event_come_to_foreground", record("a"));
    center->addObserver(&owners[2], "other", record("c"));
    center->postNotification("event_come_to_foreground");
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
}

TEST_F(NotificationTest, TheObjectIsPassedOn) {
    Ref* got = nullptr;
    Node* sender = Node::create();
    center->addObserver(&owners[0], "n", [&](Ref* object) { got = object; });
    center->postNotification("n", sender);
    EXPECT_EQ(got, sender);
    // A post without an object passes null, which overwrites the sender kept from the first post.
    center->postNotification("n");
    EXPECT_EQ(got, nullptr);
}

TEST_F(NotificationTest, AddingTheSameOwnerAndNameTwiceRegistersOnce) {
    center->addObserver(&owners[0], "n", record("first"));
    // Owner and name together are the key. The second callback is dropped and does not replace the
    // first.
    center->addObserver(&owners[0], "n", record("second"));
    center->addObserver(&owners[0], "m", record("m"));
    center->postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationTest, RemovingByNameOrByOwner) {
    center->addObserver(&owners[0], "n", record("a-n"));
    center->addObserver(&owners[0], "m", record("a-m"));
    center->addObserver(&owners[1], "n", record("b-n"));
    // Takes away a-n alone. The same owner's a-m still answers the second post.
    center->removeObserver(&owners[0], "n");
    center->postNotification("n");
    center->postNotification("m");
    EXPECT_EQ(heard, (std::vector<std::string>{"b-n", "a-m"}));
    heard.clear();
    center->removeAllObservers(&owners[0]);
    center->postNotification("m");
    // Removing a pair that was never registered does nothing.
    center->removeObserver(&owners[3], "never added");
    EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationTest, ACallbackMayRemoveItselfAndOthersNotYetCalled) {
    center->addObserver(&owners[0], "n", [this](Ref*) {
        heard.push_back("a");
        center->removeAllObservers(&owners[0]);
        // Still uses the captured this after the observer has removed itself, so the running
        // callback must stay valid until it returns.
        center->removeObserver(&owners[2], "n");
    });
    center->addObserver(&owners[1], "n", record("b"));
    center->addObserver(&owners[2], "n", record("c"));
    center->postNotification("n");
    center->postNotification("n");
    // The first post gives a and b, since c is removed before its turn; the second finds b alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(NotificationTest, ObserversAddedByACallbackHearTheNextPost) {
    center->addObserver(&owners[0], "n", [this](Ref*) {
        heard.push_back("a");
        // Enough new observers to make the list grow while it is being walked.
        for (int i = 1; i < 4; ++i) center->addObserver(&owners[i], "n", record("new" + std::to_string(i)));
    });
    center->postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    heard.clear();
    center->postNotification("n");
    // The first observer runs again and adds the same pairs, which are ignored as duplicates, so
    // each new one is heard once.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "new1", "new2", "new3"}));
}

TEST_F(NotificationTest, APostFromInsideACallbackIsDeliveredAtOnce) {
    center->addObserver(&owners[0], "outer", [this](Ref*) {
        heard.push_back("outer");
        center->postNotification("inner");
        // Comes after the nested post, so the inner observer has already heard it once; the later
        // post of inner finds nobody.
        center->removeAllObservers(&owners[1]);
    });
    center->addObserver(&owners[1], "inner", record("inner"));
    center->addObserver(&owners[2], "outer", record("outer2"));
    center->postNotification("outer");
    center->postNotification("inner");
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner", "outer2"}));
}

TEST_F(NotificationTest, AnOwnerRemovedAndAddedAgainInACallbackIsKept) {
    center->addObserver(&owners[0], "n", [this](Ref*) {
        heard.push_back("old");
        center->removeAllObservers(&owners[0]);
        // Same owner and name as the entry just removed, whose callback is still running. The new
        // entry must not be swept away with the old one, nor hear the post in progress.
        center->addObserver(&owners[0], "n", record("new"));
    });
    center->postNotification("n");
    center->postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"old", "new"}));
}
