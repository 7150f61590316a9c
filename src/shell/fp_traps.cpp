#include "shell/fp_traps.h"

#include <dlfcn.h>
#include <fenv.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

namespace orbivex {

namespace {

constexpr int kTrapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

struct TrapContext {
  sigjmp_buf jump;
  pthread_t thread;
  TrapReport report;
};

// The signal handler can reach no object of the program but through this one
// slot, so it is the single piece of process-wide state: it points at the
// context of the runTrapped call in progress, or is null.
TrapContext*& activeTrap() {
  static TrapContext* active = nullptr;
  return active;
}

void onFloatingPointTrap(int signo, siginfo_t* info, void*) {
  TrapContext* t = activeTrap();
  if (t == nullptr || !pthread_equal(t->thread, pthread_self())) {
    // Not ours to recover: die of the signal as an unhandled one would.
    signal(signo, SIG_DFL);
    raise(signo);
    return;
  }
  switch (info->si_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV:
      t->report.code = 200;
      break;
    case FPE_FLTOVF:
      t->report.code = 205;
      break;
    default:
      t->report.code = 207;
      break;
  }
  t->report.address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  siglongjmp(t->jump, 1);
}

}  // namespace

bool enableFloatingPointTraps() {
  feclearexcept(FE_ALL_EXCEPT);
  return feenableexcept(kTrapped) != -1;
}

void disableFloatingPointTraps() {
  // Clear first: an x87 exception still pending would trap on the very
  // instruction that masks it.
  feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
}

void raisePendingFloatingPointTraps() {
#if defined(__x86_64__) || defined(__i386__)
  // The x87 unit reports an unmasked exception at its next waiting
  // instruction, not at the one that caused it.
  asm volatile("fwait");
#endif
}

std::optional<TrapReport> runTrapped(const std::function<void()>& body) {
  TrapContext context{};
  context.thread = pthread_self();
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_sigaction = onFloatingPointTrap;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, &previous);
  TrapContext* outer = activeTrap();

  struct Restore {
    TrapContext* outer;
    struct sigaction previous;
    ~Restore() {
      activeTrap() = outer;
      sigaction(SIGFPE, &previous, nullptr);
    }
  } restore{outer, previous};

  activeTrap() = &context;
  if (sigsetjmp(context.jump, 1) != 0) {
    // The handler ran with a fresh floating-point state; leave it masked so
    // the report can be drawn whatever the numbers were.
    disableFloatingPointTraps();
    return context.report;
  }
  body();
  raisePendingFloatingPointTraps();
  return std::nullopt;
}

void describeCodeAddress(std::uintptr_t address, std::uint64_t& module, std::uint64_t& offset) {
  Dl_info where{};
  Dl_info self{};
  const bool found = dladdr(reinterpret_cast<void*>(address), &where) != 0;
  dladdr(reinterpret_cast<void*>(&describeCodeAddress), &self);
  if (found && where.dli_fbase != nullptr) {
    module = where.dli_fbase == self.dli_fbase ? 0 : 1;
    offset = address - reinterpret_cast<std::uintptr_t>(where.dli_fbase);
  } else {
    module = 1;
    offset = address;
  }
}

}  // namespace orbivex
