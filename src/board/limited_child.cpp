#include "board/limited_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <thread>

namespace sw::board {
namespace {

// A network namespace of its own holds only a loopback that is down: nothing to reach. Without
// the right to make one as root, an unprivileged user namespace may carry it.
bool LeaveNetwork() {
  if (unshare(CLONE_NEWNET) == 0) return true;
  return unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
}

void SetLimit(int resource, rlim_t value) {
  rlimit r{value, value};
  setrlimit(resource, &r);
}

}  // namespace

bool CanCutNetwork() {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) _exit(LeaveNetwork() ? 0 : 1);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildResult RunLimited(const std::string& program, const std::vector<std::string>& args,
                       const std::string& folder, const std::vector<std::string>& env,
                       const ChildLimits& limits) {
  ChildResult result;
  // Everything the child needs is made before the fork: after it, only calls that are safe in
  // the child of a threaded program.
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = env;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  const rlim_t cpu = static_cast<rlim_t>(std::ceil(limits.wall_seconds)) + 1;

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    result.error = std::string("no pipe: ") + std::strerror(errno);
    return result;
  }
  int failed[2];  // carries errno when exec fails; closed by a successful exec
  if (pipe2(failed, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    result.error = std::string("no pipe: ") + std::strerror(errno);
    return result;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    result.error = std::string("cannot start a process: ") + std::strerror(errno);
    for (int fd : {out[0], out[1], failed[0], failed[1]}) close(fd);
    return result;
  }
  if (pid == 0) {
    setpgid(0, 0);
    // A verifier killed outright takes its replay with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Where the system refuses, the environment given (proxies that lead nowhere) stays.
    LeaveNetwork();
    if (limits.memory_bytes > 0) SetLimit(RLIMIT_AS, static_cast<rlim_t>(limits.memory_bytes));
    SetLimit(RLIMIT_CPU, cpu);
    SetLimit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.file_bytes));
    SetLimit(RLIMIT_CORE, 0);
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, 0) < 0 || dup2(out[1], 1) < 0 || dup2(null, 2) < 0 ||
        chdir(folder.c_str()) != 0) {
      const int e = errno;
      (void)!write(failed[1], &e, sizeof e);
      _exit(127);
    }
    // Nothing of the service's (its database, its sockets) stays open in the child but the
    // pipe that tells of a failed start, which the start itself closes.
    if (dup2(failed[1], 3) < 0 || fcntl(3, F_SETFD, FD_CLOEXEC) < 0) _exit(127);
    closefrom(4);
    execve(program.c_str(), argv.data(), envp.data());
    const int e = errno;
    (void)!write(3, &e, sizeof e);
    _exit(127);
  }
  close(out[1]);
  close(failed[1]);
  setpgid(pid, pid);  // either side may set it first

  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(std::max(0.0, limits.wall_seconds));
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      result.timed_out = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child closed its output: it is ending
    if (result.output.size() + static_cast<std::size_t>(n) > limits.output_bytes) {
      result.output_overflowed = true;
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int exec_errno = 0;
  const bool exec_failed = read(failed[0], &exec_errno, sizeof exec_errno) == sizeof exec_errno;
  close(failed[0]);
  // A child that closed its output may still run: it gets until the deadline to end.
  int status = 0;
  bool ended = false;
  while (!result.timed_out && !result.output_overflowed) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) {
      ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Whatever it left running in its group goes with it.
  kill(-pid, SIGKILL);
  if (!ended)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  result.started = !exec_failed;
  if (exec_failed) result.error = std::string("cannot start ") + program + ": " +
                                  std::strerror(exec_errno);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace sw::board
