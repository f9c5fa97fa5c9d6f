// The suspend state machine: every transition from every state it accepts
// (result and next word), and the fatal texts for the states and counts it
// refuses.
#include <pthread.h>

#include <gtest/gtest.h>

#include "support/fake-thread-hooks.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"

namespace {

// The values index the name table in transition_name, so a new enumerator needs its string at the
// same position there. It also needs a case in apply and, if the owning thread makes the
// transition, a place in is_self.
enum Transition {
  ATTACH,
  DETACH,
  REQUEST_SUSPENSION,
  PEEK_BLOCKING,
  STATE_POLL,
  REQUEST_RESUME,
  REQUEST_PULSE,
  ABORT_ASYNC,
  FINISH_ASYNC,
  DO_BLOCKING,
  DONE_BLOCKING,
  ABORT_BLOCKING,
};

const char* transition_name(Transition t) {
  // The strings stand in enumerator order: STATE_POLL has the value 4 and picks the fifth one.
  static const char* const names[] = {"ATTACH",       "DETACH",         "REQUEST_SUSPENSION", "PEEK_BLOCKING",
                                      "STATE_POLL",   "REQUEST_RESUME", "REQUEST_PULSE",      "ABORT_ASYNC",
                                      "FINISH_ASYNC", "DO_BLOCKING",    "DONE_BLOCKING",      "ABORT_BLOCKING"};
  return names[t];
}

// Transitions the owning thread makes on its own entry.
bool is_self(Transition t) {
  // The answer decides which key FakeEntry stores. A self transition left out here would run on a
  // foreign key and be refused by the caller check instead of reaching the outcome its row
  // expects.
  return t == ATTACH || t == DETACH || t == STATE_POLL || t == DO_BLOCKING || t == DONE_BLOCKING ||
         t == ABORT_BLOCKING;
}

// Brings the results of all transitions down to a plain int, so that one column of the case table
// can hold them whichever enum they belong to.
int apply(Transition t, VexaThreadInfo* info) {
  switch (t) {
    case ATTACH: return vexa_threads_transition_attach(info);
    case DETACH: return vexa_threads_transition_detach(info);
    case REQUEST_SUSPENSION: return vexa_threads_transition_request_suspension(info);
    case PEEK_BLOCKING: return vexa_threads_transition_peek_blocking_suspend_requested(info);
    case STATE_POLL: return vexa_threads_transition_state_poll(info);
    case REQUEST_RESUME: return vexa_threads_transition_request_resume(info);
    case REQUEST_PULSE: return vexa_threads_transition_request_pulse(info);
    case ABORT_ASYNC: return vexa_threads_transition_abort_async_suspend(info);
    case FINISH_ASYNC: return vexa_threads_transition_finish_async_suspend(info);
    // The three blocking transitions also take a function name. It comes back at the head of some
    // expected fatal texts, so this string and those rows must agree.
    case DO_BLOCKING: return vexa_threads_transition_do_blocking(info, "test_func");
    case DONE_BLOCKING: return vexa_threads_transition_done_blocking(info, "test_func");
    case ABORT_BLOCKING: return vexa_threads_transition_abort_blocking(info, "test_func");
  }
  // Reached only by a value outside the enum, since the switch has a case for each enumerator.
  return -1;
}

// An entry that is not registered; self transitions see it as the calling
// thread's, the others as another thread's.
struct FakeEntry {
  VexaThreadInfo info{};
  FakeEntry(Transition t, int state, int count, bool nsp) {
    // The fatal texts match the foreign key 0x1234 literally. A self entry carries the real thread
    // id, which can differ between runs, so the texts for self transitions match it as 0x[0-9a-f]+
    // where they print it.
    info.node.key = is_self(t) ? static_cast<uintptr_t>(pthread_self()) : static_cast<uintptr_t>(0x1234);
    // Storing the word directly puts the entry into any state without walking through earlier
    // transitions, and allows combinations the machine refuses, such as SELF_SUSPENDED with count
    // 0. Mind the order: the word takes the bit before the count, the constructor the count before
    // the bit.
    info.thread_state.store(vexa_thread_state_word(state, nsp, count));
  }
};

// One accepted transition. The no_safepoints bit has no column of its own for the next word,
// because the expected word is built with the same nsp as the starting one.
struct Case {
  Transition t;
  int state, count;
  bool nsp;
  int result;
  int next_state, next_count;  // next_state -1: word unchanged
};

// With this marker next_count is ignored: DETACH from ASR with count 1 has 0 in that column
// although the count stays 1.
constexpr int SAME = -1;
// Short names that keep each row of the tables below on one line.
constexpr int RUN = STATE_RUNNING, AS = STATE_ASYNC_SUSPENDED, SS = STATE_SELF_SUSPENDED,
              ASR = STATE_ASYNC_SUSPEND_REQUESTED, BL = STATE_BLOCKING, BAS = STATE_BLOCKING_ASYNC_SUSPENDED,
              BSS = STATE_BLOCKING_SELF_SUSPENDED, BSR = STATE_BLOCKING_SUSPEND_REQUESTED;

// The last resume tells the two suspended blocking states apart. BAS returns to BL, because the
// thread was stopped inside its region; BSS goes to RUN, because it is entered when DONE_BLOCKING
// or ABORT_BLOCKING finds a pending request on the way out. Resuming BSR only takes the request
// back, so count 1 gives BL with count 0 and a plain ResumeOk. The step from 126 to 127 is the
// upper end: the count reads as a signed byte.
const Case kCases[] = {
    {ATTACH, STATE_STARTING, 0, false, 1, RUN, 0},
    {DETACH, RUN, 0, false, 1, STATE_DETACHED, 0},
    {DETACH, BL, 0, false, 1, STATE_DETACHED, 0},
    {DETACH, ASR, 1, false, 0, SAME, 0},
    {DETACH, BSR, 1, false, 0, SAME, 0},
    {REQUEST_SUSPENSION, RUN, 0, false, ReqSuspendInitSuspendRunning, ASR, 1},
    {REQUEST_SUSPENSION, BL, 0, false, ReqSuspendInitSuspendBlocking, BSR, 1},
    {REQUEST_SUSPENSION, BSR, 1, false, ReqSuspendAlreadySuspendedBlocking, BSR, 2},
    {REQUEST_SUSPENSION, AS, 1, false, ReqSuspendAlreadySuspended, AS, 2},
    {REQUEST_SUSPENSION, SS, 2, false, ReqSuspendAlreadySuspended, SS, 3},
    {REQUEST_SUSPENSION, BAS, 1, false, ReqSuspendAlreadySuspended, BAS, 2},
    {REQUEST_SUSPENSION, BSS, 126, false, ReqSuspendAlreadySuspended, BSS, 127},
    {PEEK_BLOCKING, BSR, 1, false, 1, SAME, 0},
    {PEEK_BLOCKING, BAS, 1, false, 0, SAME, 0},
    {PEEK_BLOCKING, BSS, 1, false, 0, SAME, 0},
    {PEEK_BLOCKING, AS, 1, false, 0, SAME, 0},
    {PEEK_BLOCKING, SS, 1, true, 0, SAME, 0},
    {STATE_POLL, ASR, 1, false, SelfSuspendNotifyAndWait, SS, 1},
    {STATE_POLL, RUN, 0, false, SelfSuspendResumed, SAME, 0},
    {REQUEST_RESUME, RUN, 0, false, ResumeError, SAME, 0},
    {REQUEST_RESUME, RUN, 0, true, ResumeError, SAME, 0},
    {REQUEST_RESUME, BL, 0, false, ResumeError, SAME, 0},
    {REQUEST_RESUME, AS, 2, false, ResumeOk, AS, 1},
    {REQUEST_RESUME, AS, 1, false, ResumeInitAsyncResume, RUN, 0},
    {REQUEST_RESUME, SS, 2, false, ResumeOk, SS, 1},
    {REQUEST_RESUME, SS, 1, false, ResumeInitSelfResume, RUN, 0},
    {REQUEST_RESUME, BSS, 1, false, ResumeInitBlockingResume, RUN, 0},
    {REQUEST_RESUME, BSS, 3, false, ResumeOk, BSS, 2},
    {REQUEST_RESUME, BAS, 1, false, ResumeInitAsyncResume, BL, 0},
    {REQUEST_RESUME, BAS, 2, false, ResumeOk, BAS, 1},
    {REQUEST_RESUME, BSR, 1, false, ResumeOk, BL, 0},
    {REQUEST_RESUME, BSR, 2, false, ResumeOk, BSR, 1},
    {REQUEST_PULSE, BAS, 1, false, 0, BSR, 1},
    {ABORT_ASYNC, ASR, 1, false, 1, RUN, 0},
    {ABORT_ASYNC, ASR, 2, false, 1, ASR, 1},
    // A blocking thread whose asynchronous suspend failed stays in its region.
    {ABORT_ASYNC, BSR, 1, false, 1, BL, 0},
    {ABORT_ASYNC, BSR, 2, false, 1, BSR, 1},
    {ABORT_ASYNC, SS, 1, false, 0, SAME, 0},
    {ABORT_ASYNC, BSS, 1, false, 0, SAME, 0},
    {FINISH_ASYNC, ASR, 1, false, 1, AS, 1},
    {FINISH_ASYNC, BSR, 2, false, 1, BAS, 2},
    {FINISH_ASYNC, SS, 1, false, 0, SAME, 0},
    {FINISH_ASYNC, BSS, 1, false, 0, SAME, 0},
    {DO_BLOCKING, RUN, 0, false, DoBlockingContinue, BL, 0},
    {DO_BLOCKING, ASR, 1, false, DoBlockingPollAndRetry, SAME, 0},
    {DONE_BLOCKING, BL, 0, false, DoneBlockingOk, RUN, 0},
    {DONE_BLOCKING, BSR, 1, false, DoneBlockingWait, BSS, 1},
    {ABORT_BLOCKING, RUN, 0, false, AbortBlockingIgnore, SAME, 0},
    {ABORT_BLOCKING, ASR, 1, false, AbortBlockingIgnoreAndPoll, SAME, 0},
    {ABORT_BLOCKING, BL, 0, false, AbortBlockingOk, RUN, 0},
    {ABORT_BLOCKING, BSR, 2, false, AbortBlockingWait, BSS, 2},
};

TEST(ThreadStateMachine, EveryAcceptedTransitionGivesItsResultAndNextWord) {
  for (const Case& c : kCases) {
    // All rows fail on the same source lines, so the trace is what identifies the row.
    SCOPED_TRACE(testing::Message() << transition_name(c.t) << " from " << vexa_thread_state_name(c.state)
                                    << " count " << c.count << (c.nsp ? " no_safepoints" : ""));
    FakeEntry e(c.t, c.state, c.count, c.nsp);
    // Read before the transition, since a SAME row is judged against this very word.
    int32_t before = e.info.thread_state.load();
    EXPECT_EQ(apply(c.t, &e.info), c.result);
    // For REQUEST_SUSPENSION from RUN with count 0 this builds the word of ASR, a clear bit and
    // count 1.
    int32_t expected = c.next_state == SAME ? before : vexa_thread_state_word(c.next_state, c.nsp, c.next_count);
    // Comparing the whole word also catches a transition that reaches the right state but disturbs
    // the count or the no_safepoints bit.
    EXPECT_EQ(e.info.thread_state.load(), expected);
  }
}

TEST(ThreadStateMachine, SuspendRequestKeepsTheNoSafepointsBitOfARunningThread) {
  // The bit is accepted here because the thread is running; the same request on a BLOCKING entry
  // with the bit set is one of the fatal cases.
  FakeEntry e(REQUEST_SUSPENSION, RUN, 0, true);
  EXPECT_EQ(apply(REQUEST_SUSPENSION, &e.info), ReqSuspendInitSuspendRunning);
  EXPECT_NE(vexa_thread_info_will_not_safepoint(&e.info), 0);
  EXPECT_EQ(vexa_thread_info_current_state(&e.info), STATE_ASYNC_SUSPEND_REQUESTED);
}

TEST(ThreadStateMachine, TwoMoreSuspendsNeedThreeResumes) {
  // The entry starts with one suspend already counted, so two more requests make 3. The resumes
  // then count 2, 1, 0, and only the one that reaches 0 changes the state and reports
  // ResumeInitSelfResume.
  FakeEntry e(REQUEST_SUSPENSION, SS, 1, false);
  apply(REQUEST_SUSPENSION, &e.info);
  apply(REQUEST_SUSPENSION, &e.info);
  EXPECT_EQ(vexa_thread_info_suspend_count(&e.info), 3);
  EXPECT_EQ(apply(REQUEST_RESUME, &e.info), ResumeOk);
  EXPECT_EQ(apply(REQUEST_RESUME, &e.info), ResumeOk);
  EXPECT_EQ(apply(REQUEST_RESUME, &e.info), ResumeInitSelfResume);
  EXPECT_EQ(vexa_thread_info_current_state(&e.info), STATE_RUNNING);
  EXPECT_EQ(vexa_thread_info_suspend_count(&e.info), 0);
}

TEST(ThreadStateMachine, Queries) {
  // A requested suspend has not taken effect yet, so ASR and BSR still count as running, as does
  // BLOCKING. Only STARTING and DETACHED are not live.
  struct {
    int state;
    bool live, running;
  } rows[] = {{STATE_STARTING, false, false}, {STATE_DETACHED, false, false}, {RUN, true, true},
              {AS, true, false},              {SS, true, false},              {ASR, true, true},
              {BL, true, true},               {BAS, true, false},             {BSS, true, false},
              {BSR, true, true}};
  for (auto& row : rows) {
    // The transition argument only selects the foreign key; nothing is applied. Count 0 is used
    // even for suspended states, because these queries are expected to depend on the state alone.
    FakeEntry e(REQUEST_RESUME, row.state, 0, false);
    EXPECT_EQ(vexa_thread_info_is_live(&e.info), row.live) << row.state;
    EXPECT_EQ(vexa_thread_info_is_running(&e.info), row.running) << row.state;
  }
  EXPECT_STREQ(vexa_thread_state_name(STATE_BLOCKING_SUSPEND_REQUESTED), "STATE_BLOCKING_SUSPEND_REQUESTED");
  // Numbers on either side of the valid states must give a fixed text, since the name is also
  // wanted in messages about bad words.
  EXPECT_STREQ(vexa_thread_state_name(10), "INVALID");
  EXPECT_STREQ(vexa_thread_state_name(-3), "INVALID");
}

struct FatalCase {
  Transition t;
  int state, count;
  bool nsp;
  // EXPECT_DEATH searches for this in the child's error output, so a fragment is enough, but its
  // spelling and spacing must match the message exactly.
  const char* message;  // regular expression
};

// Rows refuse either the state itself or a count or no_safepoints bit that does not fit an
// otherwise accepted state. ATTACH shows both: RUNNING is the wrong state, while STARTING is right
// but must have count 0.
const FatalCase kFatalCases[] = {
    {ATTACH, RUN, 0, false, "Cannot transition current thread from RUNNING with ATTACH"},
    {ATTACH, STATE_STARTING, 1, false, "suspend_count = 1, but should be == 0"},
    {DETACH, SS, 1, false, "Cannot transition current thread 0x[0-9a-f]+ from SELF_SUSPENDED with DETACH"},
    {DETACH, RUN, 0, true, "no_safepoints = TRUE, but should be FALSE"},
    {REQUEST_SUSPENSION, ASR, 1, false,
     "Cannot transition thread 0x1234 from ASYNC_SUSPEND_REQUESTED with SUSPEND_INIT_REQUESTED"},
    {REQUEST_SUSPENSION, STATE_DETACHED, 0, false, "Cannot transition thread 0x1234 from DETACHED with SUSPEND_INIT"},
    {REQUEST_SUSPENSION, BL, 0, true, "no_safepoints = TRUE, but should be FALSE"},
    {REQUEST_SUSPENSION, RUN, 1, false, "suspend_count = 1, but should be == 0"},
    // A count of 128 reads as -128.
    {REQUEST_SUSPENSION, SS, 128, false,
     "suspend_count = -128, but should be > 0 and < THREAD_SUSPEND_COUNT_MAX, for thread"},
    {REQUEST_SUSPENSION, BSR, 0, false, "suspend_count = 0, but should be > 0 and < THREAD_SUSPEND_COUNT_MAX"},
    {PEEK_BLOCKING, RUN, 0, false, "Thread 0x1234 in unexpected state RUNNING with PEEK_BLOCKING_SUSPEND_REQUESTED"},
    {STATE_POLL, BL, 0, false, "Cannot transition thread 0x[0-9a-f]+ from STATE_BLOCKING with STATE_POLL"},
    {STATE_POLL, ASR, 1, true, "no_safepoints = TRUE, but should be FALSE in ASYNS_SUSPEND_REQUESTED with STATE_POLL"},
    {STATE_POLL, RUN, 0, true, "no_safepoints = TRUE, but should be FALSE in RUNNING with STATE_POLL"},
    {STATE_POLL, ASR, 0, false, "suspend_count = 0, but should be > 0"},
    {REQUEST_RESUME, ASR, 1, false, "Cannot transition thread 0x1234 from ASYNC_SUSPEND_REQUESTED with REQUEST_RESUME"},
    {REQUEST_RESUME, SS, 0, false, "suspend_count = 0, but should be > 0"},
    {REQUEST_RESUME, AS, 1, true, "no_safepoints = TRUE, but should be FALSE"},
    {REQUEST_PULSE, BAS, 2, false, "suspend_count = 2, but should be == 1"},
    {REQUEST_PULSE, RUN, 0, false, "Cannot transition thread 0x1234 from RUNNING with REQUEST_PULSE"},
    {ABORT_ASYNC, RUN, 0, false, "Cannot transition thread 0x1234 from RUNNING with ABORT_ASYNC_SUSPEND"},
    {FINISH_ASYNC, ASR, 1, true,
     "no_safepoints = TRUE, but should be FALSE in ASYNC_SUSPEND_REQUESTED with FINISH_ASYNC_SUSPEND"},
    {FINISH_ASYNC, BL, 0, false, "Cannot transition thread 0x1234 from STATE_BLOCKING with FINISH_ASYNC_SUSPEND"},
    {DO_BLOCKING, BL, 0, false, "test_func Cannot transition thread 0x[0-9a-f]+ from STATE_BLOCKING with DO_BLOCKING"},
    {DO_BLOCKING, RUN, 0, true, "no_safepoints = TRUE, but should be FALSE in state RUNNING with DO_BLOCKING"},
    {DO_BLOCKING, ASR, 1, true,
     "no_safepoints = TRUE, but should be FALSE in state ASYNC_SUSPEND_REQUESTED with DO_BLOCKING"},
    {DONE_BLOCKING, BL, 1, false, "test_func suspend_count = 1, but should be == 0"},
    {DONE_BLOCKING, RUN, 0, false, "Cannot transition thread 0x[0-9a-f]+ from RUNNING with DONE_BLOCKING"},
    {ABORT_BLOCKING, BL, 1, false, "suspend_count = 1,  but should be == 0"},
    {ABORT_BLOCKING, SS, 1, false, "Cannot transition thread 0x[0-9a-f]+ from SELF_SUSPENDED with ABORT_BLOCKING"},
    {ABORT_BLOCKING, RUN, 0, true, "no_safepoints = TRUE, but should be FALSE in state RUNNING with ABORT_BLOCKING"},
    {ABORT_BLOCKING, ASR, 1, true,
     "no_safepoints = TRUE, but should be FALSE in state ASYNC_SUSPEND_REQUESTED with ABORT_BLOCKING"},
};

TEST(ThreadStateMachineDeathTest, RefusedStatesStopTheProcessWithTheirTexts) {
  // The bodies touch nothing but a local entry: a forked child is enough.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const FatalCase& c : kFatalCases) {
    SCOPED_TRACE(testing::Message() << transition_name(c.t) << " from " << vexa_thread_state_name(c.state));
    // The entry is built inside the statement, so it exists only in the child and the parent goes
    // on to the next row unchanged.
    EXPECT_DEATH(
        {
          FakeEntry e(c.t, c.state, c.count, c.nsp);
          apply(c.t, &e.info);
        },
        c.message);
  }
}

TEST(ThreadStateMachineDeathTest, SelfAndOtherTransitionsCheckTheCaller) {
  // The second body registers a thread, so the child starts as a fresh process instead of a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // RUNNING with count 0 is a state DO_BLOCKING accepts, so only the ownership check can stop this
  // call. The parentheses are escaped because the text is a regular expression.
  EXPECT_DEATH(
      {
        FakeEntry e(REQUEST_RESUME, RUN, 0, false);  // another thread's entry
        vexa_threads_transition_do_blocking(&e.info, "f");
      },
      "vexa_thread_info_is_current \\(info\\)");
  // The opposite check: attaching makes the entry the caller's own, and a thread may not request
  // its own suspension through this call.
  EXPECT_DEATH(
      {
        fake_thread_hooks::init_registry();
        VexaThreadInfo* self = vexa_thread_info_attach();
        vexa_threads_transition_request_suspension(self);
      },
      "info != vexa_thread_info_current \\(\\)");
}

}  // namespace
