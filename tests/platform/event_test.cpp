/*
 * Checks who hears an event, in what order and how often, as listeners are added, removed and
 * destroyed. Component listeners write to the shared journal, which is cleared before each Invoke
 * so that a comparison covers one call only. Plain objects and callbacks collect values in a local
 * vector instead, so their expected lists grow from call to call.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/false_restrict.h"
#include "platform/core/game_object.h"

namespace sw::test {
namespace {

struct Listener : ComponentT<Listener> {
  std::string id;
  void On(int v) { Journal().push_back(id + std::to_string(v)); }
  void Other(int v) { Journal().push_back(id + "other" + std::to_string(v)); }
};

struct Plain {
  std::vector<int> got;
  void On(int v) { got.push_back(v); }
};

using EventTest = EngineTest;

TEST_F(EventTest, ListenerSemantics) {
  Scene& s = Load();
  auto* a = s.CreateObject("a")->AddComponent<Listener>();
  auto* b = s.CreateObject("b")->AddComponent<Listener>();
  SW_FALSE_RESTRICT_BEGIN
  a->id = "a";
  b->id = "b";
  SW_FALSE_RESTRICT_END
  Event<int> ev;
  // b goes in before a, though a was created first, so the expected b1, a1, a1 pins the order of
  // adding.
  ev.Add(b, &Listener::On);
  ev.Add(a, &Listener::On);
  ev.Add(a, &Listener::On);        // twice: fires twice
  ev.Remove(a, &Listener::Other);  // absent: nothing changes
  Journal().clear();
  ev.Invoke(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b1", "a1", "a1"}));

  // One Remove takes away one of a's two entries, so a still hears 2 once.
  ev.Remove(a, &Listener::On);
  Journal().clear();
  ev.Invoke(2);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b2", "a2"}));

  s.Destroy(b->gameObject());
  Frames(1);
  Journal().clear();
  ev.Invoke(3);  // the dead listener is skipped
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a3"}));
  EXPECT_EQ(ev.Count(), 1u);
}

TEST_F(EventTest, PlainObjectsAndRemovalDuringInvoke) {
  Plain p;
  Event<int> ev;
  ev.Add(&p, &Plain::On);
  struct Remover {
    Event<int>* ev;
    Plain* p;
    // Takes p off ev while ev2 is the one firing: p still gets 8 through ev2, then misses 9 on ev.
    void On(int) { ev->Remove(p, &Plain::On); }
  } r{&ev, &p};
  Event<int> ev2;
  ev2.Add(&r, &Remover::On);
  ev2.Add(&p, &Plain::On);
  ev.Invoke(7);
  ev2.Invoke(8);
  EXPECT_EQ(p.got, (std::vector<int>{7, 8}));
  ev.Invoke(9);  // removed by r
  EXPECT_EQ(p.got, (std::vector<int>{7, 8}));

  // A listener added while the event fires hears only the next call; copies are independent.
  struct Adder {
    Event<int>* ev;
    Plain* p;
    void On(int) { ev->Add(p, &Plain::On); }
  } adder{&ev, &p};
  ev.Add(&adder, &Adder::On);
  // Copied while ev holds only the adder, so its count stays 1 although ev gains p on both later
  // calls.
  Event<int> copy = ev;
  ev.Invoke(10);
  EXPECT_EQ(p.got, (std::vector<int>{7, 8}));
  ev.Invoke(11);
  EXPECT_EQ(p.got, (std::vector<int>{7, 8, 11}));
  EXPECT_EQ(copy.Count(), 1u);
}

TEST_F(EventTest, CallbacksAreRemovedByIdAndDieWithTheirOwner) {
  Scene& s = Load();
  auto* owner = s.CreateObject("o")->AddComponent<Listener>();
  std::vector<int> got;
  Event<int> ev;
  int a = ev.AddCallback([&](int v) { got.push_back(v); });
  // Tied to owner and scaled by ten to tell the two callbacks apart: 1 gives 1 and 10, 2 gives
  // only 20, and 3 gives nothing once owner is destroyed.
  ev.AddCallback([&](int v) { got.push_back(v * 10); }, owner);
  ev.Invoke(1);
  ev.RemoveCallback(a);
  ev.RemoveCallback(12345);  // unknown: nothing changes
  ev.Invoke(2);
  s.Destroy(owner->gameObject());
  Frames(1);
  ev.Invoke(3);
  EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
}

}  // namespace
}  // namespace sw::test
