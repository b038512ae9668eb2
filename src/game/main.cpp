#include "game/app.h"

int main(int argc, char** argv) {
  return sw::game::RunApp(argc, argv);
}
