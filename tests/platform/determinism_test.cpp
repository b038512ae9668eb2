#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace sw::test {
namespace {

// FNV-1a over everything a run did and where it ended.
struct Hash {
  uint64_t h = 1469598103934665603ULL;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  void Add(float f) { Bytes(&f, sizeof f); }
  void Add(const std::string& s) { Bytes(s.data(), s.size() + 1); }
};

Hash& Run() {
  static Hash h;
  return h;
}

// Notes an event of the run, with the step it happened in.
void Note(const std::string& what) {
  Run().Add(std::to_string(Time::stepCount()) + " " + what);
}

std::string Who(Collider2D* c) {
  Rigidbody2D* rb = c->attachedRigidbody();
  return (rb ? rb->gameObject()->name + "/" : std::string()) + c->gameObject()->name;
}

// A thrown ball: a routine kicks it now and then; a delayed call ends it after its third kick.
struct Ball : ComponentT<Ball> {
  int kicks = 0;
  void Start() override { StartRoutine(Kicks()); }
  Routine Kicks() {
    for (;;) {
      co_await WaitForSeconds{Random::Range(0.2f, 0.6f)};
      GetComponent<Rigidbody2D>()->AddForce({Random::Range(-1.0f, 1.0f), 2}, ForceMode::Impulse);
      Note(gameObject()->name + " kick");
      if (++kicks == 3)
        Invoke([this] { scene()->Destroy(gameObject()); }, Random::Range(0.1f, 0.4f));
    }
  }
  void OnDestroy() override { Note(gameObject()->name + " gone"); }
};

// Rises by its own FixedUpdate and leaves at the top.
struct Spark : ComponentT<Spark> {
  void FixedUpdate() override {
    transform().Translate({0, 0.15f});
    if (transform().position().y > 5) scene()->Destroy(gameObject());
  }
};

// An area that notes who passes; what it hears moves the random source, so any change in the
// order of deliveries changes the rest of the run. Some visits throw a spark.
struct Zone : ComponentT<Zone> {
  GameObject* spark = nullptr;
  void OnTriggerEnter2D(Collider2D* o) override {
    Note(gameObject()->name + " enter " + Who(o));
    if (spark && Random::Range(0, 3) == 0)
      scene()->Instantiate(spark, transform().position() + Vec3{Random::Range(-1.0f, 1.0f), 0}, 0);
  }
  void OnTriggerStay2D(Collider2D* o) override {
    Note(gameObject()->name + " stay " + Who(o) + " " + std::to_string(Random::Range(0, 100)));
  }
  void OnTriggerExit2D(Collider2D* o) override { Note(gameObject()->name + " exit " + Who(o)); }
};

// Swallows the balls that fall into it.
struct Pit : ComponentT<Pit> {
  void OnTriggerEnter2D(Collider2D* o) override {
    if (!o->isTrigger() && o->CompareTag("Ball")) scene()->Destroy(o->gameObject());
  }
};

struct Thrower : ComponentT<Thrower> {
  GameObject* ball = nullptr;
  int thrown = 0;
  void FixedUpdate() override {
    if (Time::stepCount() % 5 != 0) return;
    GameObject* b = scene()->Instantiate(ball, Vec3{Random::Range(-6.0f, 6.0f), 4}, 0);
    b->name = "ball" + std::to_string(++thrown);
    b->GetComponent<Rigidbody2D>()->SetVelocity(
        {Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 2.0f)});
    if (Random::Range(0, 4) == 0) scene()->Destroy(b, Random::Range(0.5f, 2.0f));
  }
};

void BuildArena(Scene& s) {
  GameObject* ball = s.CreateTemplate("ball");
  ball->SetTag("Ball");
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  ball->AddComponent<Ball>();
  auto* sense = ball->CreateChild("sense")->AddComponent<CircleCollider2D>();
  sense->SetRadius(0.4f);
  sense->SetIsTrigger(true);
  GameObject* spark = s.CreateTemplate("spark");
  auto* sc = spark->AddComponent<CircleCollider2D>();
  sc->SetRadius(0.2f);
  sc->SetIsTrigger(true);
  spark->AddComponent<Spark>();

  auto solid = [&s](Vec2 at, Vec2 size) {
    GameObject* g = s.CreateObject("wall");
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider2D>()->SetSize(size);
  };
  solid({0, -4}, {18, 1});
  solid({-9, 0}, {1, 10});
  solid({9, 0}, {1, 10});
  const char* names[] = {"zoneA", "zoneB", "zoneC"};
  for (int i = 0; i < 3; ++i) {
    GameObject* z = s.CreateObject(names[i]);
    z->transform().SetPosition(Vec2{-5.0f + 5.0f * static_cast<float>(i), -2.5f});
    auto* c = z->AddComponent<CircleCollider2D>();
    c->SetRadius(1.5f);
    c->SetIsTrigger(true);
    z->AddComponent<Zone>()->spark = i == 1 ? nullptr : spark;
  }
  GameObject* pit = s.CreateObject("pit");
  pit->transform().SetPosition(Vec2{7, -3.3f});
  auto* pc = pit->AddComponent<CircleCollider2D>();
  pc->SetRadius(0.8f);
  pc->SetIsTrigger(true);
  pit->AddComponent<Pit>();
  s.CreateObject("thrower")->AddComponent<Thrower>()->ball = ball;
}

uint64_t RunAndHash(uint64_t seed) {
  Time::Reset();
  Layers::Reset();
  Random::Seed(seed);
  Run() = Hash{};
  {
    Engine engine;
    engine.RegisterScene("Det", BuildArena);
    engine.LoadScene("Det");
    for (int i = 0; i < 600; ++i) engine.Frame(1.0f / 60);
    for (auto& o : engine.scene()->objects()) {
      Run().Add(o->name);
      Vec3 p = o->transform().position();
      Run().Add(p.x);
      Run().Add(p.y);
      Run().Add(o->transform().rotation());
    }
  }
  Time::Reset();
  return Run().h;
}

// Leaves the handle table with free slots in a scattered order, as a long session would.
void ScatterHandles() {
  std::vector<std::unique_ptr<Object>> held;
  for (int i = 0; i < 3000; ++i) held.push_back(std::make_unique<Object>());
  for (size_t i = 0; i < held.size(); i += 3) held[i].reset();
  for (size_t i = held.size(); i-- > 0;) held[i].reset();
}

constexpr const char* kSeedVariable = "SPELLWAVE_DETERMINISM_SEED";

// Runs this test program again, in a fresh process, for the hash of one run.
uint64_t HashFromOtherProcess(uint64_t seed) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  std::string seed_text = std::to_string(seed);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    setenv(kSeedVariable, seed_text.c_str(), 1);
    char arg0[] = "test_platform",
         arg1[] = "--gtest_filter=Determinism.SameSeedSameRunInThisProcessAndAnother";
    char* argv[] = {arg0, arg1, nullptr};
    execv("/proc/self/exe", argv);
    _exit(127);
  }
  close(fds[1]);
  unsigned long long h = 0;
  if (FILE* out = fdopen(fds[0], "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, out)) std::sscanf(line, "determinism-hash %llx", &h);
    std::fclose(out);
  } else {
    close(fds[0]);
  }
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? h : 0;
}

TEST(Determinism, SameSeedSameRunInThisProcessAndAnother) {
  if (const char* seed = std::getenv(kSeedVariable)) {
    // This is the other process: one run, its hash for the first.
    std::printf("determinism-hash %016llx\n",
                static_cast<unsigned long long>(RunAndHash(std::strtoull(seed, nullptr, 10))));
    return;
  }
  uint64_t first = RunAndHash(7);
  ScatterHandles();
  uint64_t again = RunAndHash(7);
  uint64_t other = HashFromOtherProcess(7);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first, other);
  EXPECT_NE(first, RunAndHash(8));
}

}  // namespace
}  // namespace sw::test
