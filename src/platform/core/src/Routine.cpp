/*
 * Runs coroutines that wait on frames, times or conditions. Start takes over a routine's frame,
 * stores it in an entry and resumes it at once; each wait is recorded in that entry by SetWait,
 * and later passes resume the entries that are due. Nested routines share the entry of the
 * outermost one, whose leaf names the coroutine to resume next. Finish destroys the frames, while
 * Compact erases finished entries once no routine is on the stack.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>

#include "RoutineScheduler.h"
#include "platform/core/Log.h"

namespace crashlab {

namespace {
RoutineScheduler* g_scheduler = nullptr;
}

RoutineScheduler* CurrentScheduler() {
    return g_scheduler;
}
void SetCurrentScheduler(RoutineScheduler* s) {
    g_scheduler = s;
}

// ---- Routine ---------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        // The source must give up the handle, or both destructors would destroy the same frame.
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The child inherits the parent's entry and becomes its leaf, so the scheduler resumes the child
// directly while the parent stays suspended until FinalAwaiter hands control back.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineEntry* entry = parent.promise().entry;
    auto& child = handle_.promise();
    child.entry = entry;
    child.continuation = parent;
    if (entry) entry->leaf = handle_;
    return handle_;  // start the nested routine at once
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // After an exception the whole routine stops; the awaiting parent is not resumed.
    if (p.continuation && !(p.entry && p.entry->stopRequested)) {
        // The continuation was stored from a Routine handle in Routine::await_suspend, so
        // rebuilding the typed handle from its address is valid.
        if (p.entry) p.entry->leaf = Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    return std::noop_coroutine();
}

// Rethrowing inside the handler recovers the exception's type for the log. Setting stopRequested
// makes FinalAwaiter skip the parent and Resume finish the whole entry.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("routine stopped by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    if (entry) entry->stopRequested = true;
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    RoutineScheduler* s = CurrentScheduler();
    const RoutineClock clock = s ? s->Clock() : RoutineClock{};
    e->leaf = h;
    e->kind = kind;
    e->condition = std::move(until);
    // Times are absolute, counted from the clock of the current pass: 0.5 game seconds requested
    // at gameTime 10.0 gives 10.5.
    e->until = kind == WaitKind::GameSeconds   ? clock.gameTime + seconds
               : kind == WaitKind::RealSeconds ? clock.realTime + seconds
                                               : 0;
    e->suspendedInPass = s ? s->CurrentPass() : 0;
}
}  // namespace detail

// ---- Scheduler -------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, bool isInvoke) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry& e = *entry;
    e.id = nextId_++;
    e.owner = owner;
    e.isInvoke = isInvoke;
    e.top = routine.Release();
    e.leaf = e.top;
    e.top.promise().entry = &e;
    // Entries added during a pass are still reached by its loop; this mark keeps them from being
    // resumed a second time there.
    e.suspendedInPass = pass_;
    entries_.push_back(std::move(entry));
    // Copied now because a routine that completes at once is erased by Compact, taking e with it.
    const RoutineHandle handle{e.id};
    // Like the usual engine, a routine runs synchronously up to its first wait.
    Resume(e);
    Compact();
    return handle;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    if (e.finished || e.stopRequested) return;
    ++depth_;
    e.running = true;
    e.leaf.resume();
    // Must be cleared before Finish, which would otherwise only mark the entry again and leave the
    // frame alive.
    e.running = false;
    --depth_;
    if (e.top.done() || e.stopRequested) Finish(e);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (e.finished) return;
    if (e.running) {  // stopped from inside itself: destroy once it has suspended
        e.stopRequested = true;
        return;
    }
    // State is cleared before destroy because destructors of the frame's locals may call back into
    // the scheduler; a second Finish then returns early.
    e.finished = true;
    e.condition = nullptr;
    if (e.top) {
        Routine::Handle top = e.top;
        e.top = {};
        e.leaf = {};
        top.destroy();  // also destroys nested routines held in its frame
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries_)
        if (e->id == handle.id) Finish(*e);
    Compact();
}

// The two flags choose which kinds to stop, so coroutines and invokes of one owner can be ended
// separately.
void RoutineScheduler::StopOwned(const Behaviour* owner, bool coroutines, bool invokes) {
    for (auto& e : entries_)
        if (e->owner == owner && !e->finished &&
            ((e->isInvoke && invokes) || (!e->isInvoke && coroutines)))
            Finish(*e);
    Compact();
}

bool RoutineScheduler::HasOwned(const Behaviour* owner, bool coroutines, bool invokes) const {
    for (auto& e : entries_)
        if (e->owner == owner && !e->finished && !e->stopRequested &&
            ((e->isInvoke && invokes) || (!e->isInvoke && coroutines)))
            return true;
    return false;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return !e->finished && !e->stopRequested;
    return false;
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) Finish(*e);
    Compact();
}

bool RoutineScheduler::Due(const RoutineEntry& e, const RoutineClock& clock, bool framePass,
                           WaitKind kind) const {
    if (e.finished || e.stopRequested || e.running) return false;
    // A routine never resumes in the same pass in which it began waiting.
    if (e.suspendedInPass == pass_) return false;
    // Outside a frame pass only the wait kind matters; times and conditions are not looked at.
    if (!framePass) return e.kind == kind;
    switch (e.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return clock.gameTime >= e.until;
        case WaitKind::RealSeconds:
            return clock.realTime >= e.until;
        case WaitKind::Until:
            // The condition is polled once per frame pass, and an empty one counts as met.
            return !e.condition || e.condition();
        default:
            return false;
    }
}

void RoutineScheduler::RunFramePass(const RoutineClock& clock) {
    // Clock and pass number are updated before any resume, since waits begun during the pass are
    // measured against them.
    clock_ = clock;
    ++pass_;
    // Indexed because a resumed routine may start another and make entries_ reallocate. The
    // reference e survives that, as each entry is held by its own unique_ptr.
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (Due(e, clock, true, WaitKind::NextFrame)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::RunPass(WaitKind kind, const RoutineClock& clock) {
    clock_ = clock;
    ++pass_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (Due(e, clock, false, kind)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;  // entries may be referenced by routines still on the stack
    for (auto& e : entries_)
        if (e->stopRequested && !e->finished && !e->running) Finish(*e);
    std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
}

// Skips entries that are finished or asked to stop but not yet erased.
size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e->finished && !e->stopRequested) ++n;
    return n;
}

}  // namespace crashlab
