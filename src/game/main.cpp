#include "game/app.h"
#include "platform/tasks/worker_pool.h"

int main(int argc, char** argv) {
  int status = sw::game::RunApp(argc, argv);
  // Work still under way (music no one waited for) stops while all it may touch is there.
  sw::WorkerPool::StopShared();
  return status;
}
