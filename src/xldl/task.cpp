/*
 * Runs one download task. Start launches a Windows thread whose Run prepares the temporary file
 * and resume state, then starts connection threads while the plan has work, otherwise waking on
 * wake_ or every 250 ms to Tick speed, progress saving and stall checks. Once no connection runs,
 * Run either finishes the file (sizes, flushes, renames) or saves progress, then settles the final
 * status and sets ended_. Stop and Fail both set stop_, which every thread's waits end on;
 * Snapshot copies state under mu_ for callers.
 */
#include "xldl/task.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "xldl/engine.h"
#include "xldl/file_names.h"
#include "xldl/time_bounds.h"
#include "xldl/url.h"

namespace xldl {

// ended_ starts set because no run is going; paths stay empty unless the name is plain and a
// directory is given, and Prepare then fails with kErrCreateFile.
Task::Task(Engine& engine, TaskSetup setup) : engine_(engine), setup_(std::move(setup)) {
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ended_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  if (IsPlainFileName(setup_.fileName) && !setup_.saveDirectory.empty()) {
    target_ = JoinPath(setup_.saveDirectory, setup_.fileName);
    part_ = PartPath(target_);
    info_ = ProgressPath(target_);
  }
}

// No run is going here: a run holds a reference to its task until it has ended.
Task::~Task() {
  CloseHandle(stop_);
  CloseHandle(wake_);
  CloseHandle(ended_);
}

DWORD Task::StopWaitMs() { return StretchedMs(3000); }

bool Task::WaitEnded(DWORD waitMs) { return WaitForSingleObject(ended_, waitMs) == WAIT_OBJECT_0; }

bool Task::Start() {
  std::lock_guard<std::mutex> control(control_);
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (active_ && !stopRequested_ && !failed_) return true;
  }
  // Only control_ is held here, not mu_, since the ending run needs mu_ to finish.
  if (!WaitEnded(StopWaitMs())) return false;  // a run that is still stopping ends first
  std::lock_guard<std::mutex> lock(mu_);
  if (status_ == xl::kComplete) return true;
  status_ = xl::kStartPending;
  error_ = xl::kErrUnknown;
  failed_ = stopRequested_ = false;
  rangesKnown_ = rangesOk_ = false;
  receivedThisRun_ = retries_ = httpStatus_ = 0;
  speed_ = 0;
  sampleNext_ = sampleCount_ = 0;
  lastFailure_ = xl::kErrTimeout;
  restarts_ = 0;
  ResetEvent(stop_);
  // A thread of Windows' own: the C++ runtime's detached threads import what XP lacks.
  auto* self = new std::shared_ptr<Task>(shared_from_this());
  // Cleared before the thread exists, so a waiter never takes the new run for ended.
  ResetEvent(ended_);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunEntry, self, 0, &id);
  if (!thread) {
    delete self;
    SetEvent(ended_);
    status_ = xl::kFailed;
    return false;
  }
  CloseHandle(thread);
  active_ = true;
  return true;
}

bool Task::Stop(StopKind kind, bool wait, DWORD waitMs) {
  std::lock_guard<std::mutex> control(control_);
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Only the first stop of a run signals; later calls only wait. A failed run keeps its kFailed
    // status.
    if (active_ && !stopRequested_) {
      stopRequested_ = true;
      stopKind_ = kind;
      if (!failed_) status_ = xl::kPausePending;
      SetEvent(stop_);
    }
  }
  return wait ? WaitEnded(waitMs) : true;
}

void Task::Fail(std::int32_t code) {
  std::lock_guard<std::mutex> lock(mu_);
  FailLocked(code);
}

void Task::FailLocked(std::int32_t code) {
  // The first failure wins and none overrides a requested stop, but stop_ is set either way so
  // every thread ends.
  if (!failed_ && !stopRequested_) {
    failed_ = true;
    error_ = code;
    status_ = xl::kFailed;
  }
  SetEvent(stop_);
}

void Task::NoteTransient(std::int32_t code) {
  std::lock_guard<std::mutex> lock(mu_);
  lastFailure_ = code;
  ++retries_;
}

bool Task::Prepare() {
  Url url;
  if (!ParseUrl(ToUtf8(setup_.url), url)) {
    Fail(xl::kErrBadAddress);
    return false;
  }
  effectiveUrl_ = std::make_unique<Url>(url);
  if (target_.empty() || !EnsureDirectory(setup_.saveDirectory)) {
    Fail(xl::kErrCreateFile);
    return false;
  }
  // OPEN_ALWAYS keeps an existing temporary file's bytes for resuming.
  file_ = CreateFileW(part_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    Fail(xl::kErrCreateFile);
    return false;
  }
  // Resume from the progress file when it agrees with what the temporary file holds.
  std::string text, validator;
  std::int64_t total = 0;
  std::vector<Span> done;
  LARGE_INTEGER size = {};
  std::lock_guard<std::mutex> lock(mu_);
  plan_.Reset(PiecePlan::kUnknown);
  validator_.clear();
  // Resume needs a parsable record, a temporary file at least as long as the last done span's end,
  // and consistent spans; otherwise the plan stays empty with no validator, starting from byte 0.
  if (ReadSmallFile(info_, text) && LoadProgress(text, total, validator, done) && GetFileSizeEx(file_, &size) &&
      size.QuadPart >= (done.empty() ? 0 : done.back().end) && plan_.LoadDone(total, done)) {
    validator_ = validator;
  }
  resumedFrom_ = highWater_ = plan_.Downloaded();
  return true;
}

void Task::SaveProgressFile() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Nothing is written until a response has shown whether ranges work.
    if (!rangesKnown_) return;
    if (rangesOk_ && plan_.Total() != PiecePlan::kUnknown) text = SaveProgress(plan_.Total(), validator_, plan_.Snapshot());
  }
  // Without ranges nothing can be resumed, and an older progress file no longer fits the data.
  if (text.empty()) {
    DeleteFileW(info_.c_str());
    return;
  }
  // Every byte the record claims was written before it was taken; once flushed, the record
  // claims only what is on disk, also after a power loss.
  if (file_ != INVALID_HANDLE_VALUE && FlushFileBuffers(file_)) ReplaceSmallFile(info_, text);
}

void Task::Finish() {
  std::int64_t total;
  {
    std::lock_guard<std::mutex> lock(mu_);
    total = plan_.Total();
  }
  LARGE_INTEGER at;
  at.QuadPart = total;
  // On disk before the final name: a file of that name is taken as complete.
  bool sized = total >= 0 && SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) && SetEndOfFile(file_) &&
               FlushFileBuffers(file_);
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  if (!sized) return Fail(xl::kErrWriteFile);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(part_.c_str(), GetFileExInfoStandard, &data) ||
      (static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow) != total)
    return Fail(xl::kErrWholeCheck);
  if (!MoveFileExW(part_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return Fail(xl::kErrRename);
  DeleteFileW(info_.c_str());
  std::lock_guard<std::mutex> lock(mu_);
  status_ = xl::kComplete;
}

void Task::Tick(std::int64_t now) {
  bool save = false, stalled = false;
  std::int32_t failure = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Speed over the samples held: the last two seconds or so, and until then everything since
    // the run began (its first sample), so that a speed shows from the first second on.
    int oldest = AddSampleLocked(now);
    // Eight samples at about 250 ms apart cover some two seconds: oldest at 1000 ms with 0 bytes,
    // now 3000 ms with 4,000,000 bytes gives 2,000,000 bytes per second.
    if (now - sampleMs_[oldest] >= kMinSpeedSpanMs)
      speed_ = std::max<std::int64_t>(0, (receivedThisRun_ - sampleBytes_[oldest]) * 1000 / (now - sampleMs_[oldest]));
    if (now - lastSaveMs_ >= 1000) {
      lastSaveMs_ = now;
      save = true;
    }
    // A stall is no new highWater_ for stallSeconds (scaled); it fails with the last transient
    // failure's code.
    stalled = !failed_ && !stopRequested_ &&
              now - lastProgressMs_ > static_cast<std::int64_t>(setup_.stallSeconds) * 1000 * TimeScale();
    failure = lastFailure_;
  }
  if (save) SaveProgressFile();
  if (stalled) Fail(failure);
  if (!engine_.HelperAlive()) Fail(xl::kErrHelperCrashed);
}

int Task::AddSampleLocked(std::int64_t now) {
  sampleMs_[sampleNext_] = now;
  sampleBytes_[sampleNext_] = receivedThisRun_;
  sampleNext_ = (sampleNext_ + 1) % kSamples;
  if (sampleCount_ < kSamples) ++sampleCount_;
  // Until the ring is full the oldest is slot 0, the run's first sample; after that sampleNext_
  // points at it: the ninth sample overwrites slot 0 and returns 1.
  return sampleCount_ < kSamples ? 0 : sampleNext_;
}

DWORD WINAPI Task::RunEntry(LPVOID param) {
  // Owns the reference Start made, so the task lives until Run returns.
  std::unique_ptr<std::shared_ptr<Task>> self(static_cast<std::shared_ptr<Task>*>(param));
  (*self)->Run();
  return 0;
}

void Task::Run() {
  std::int64_t now = NowMs();
  {
    std::lock_guard<std::mutex> lock(mu_);
    startMs_ = lastProgressMs_ = lastSaveMs_ = now;
    AddSampleLocked(now);
  }
  std::vector<std::thread> threads;
  if (Prepare()) {
    int nextId = 0;
    for (;;) {
      bool spawn = false;
      {
        std::lock_guard<std::mutex> lock(mu_);
        bool ending = failed_ || stopRequested_ || plan_.Complete();
        // The first connection learns the size and whether ranges work; more follow if so.
        if (!ending && (nextId == 0 || (rangesOk_ && running_ < setup_.connections && plan_.HasWork()))) {
          ++running_;
          spawn = true;
        } else if (running_ == 0) {
          break;
        }
      }
      if (spawn) {
        threads.emplace_back(&Task::RunConnection, this, nextId++);
        continue;
      }
      // wake_ cuts the wait short when a connection ends or learns the size.
      WaitForSingleObject(wake_, 250);
      Tick(NowMs());
    }
  }
  for (std::thread& t : threads) t.join();
  bool complete, stopped;
  {
    std::lock_guard<std::mutex> lock(mu_);
    complete = plan_.Complete() && !failed_ && !stopRequested_;
    stopped = stopRequested_;
  }
  if (complete) {
    Finish();
  } else {
    SaveProgressFile();
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
  std::lock_guard<std::mutex> lock(mu_);
  elapsedMs_ = NowMs() - startMs_;
  // A failure wins over a stop; a Cancel ends as kFailed with kErrCancelled, a Pause as kPaused,
  // and an incomplete run with neither fails with the last transient code.
  if (failed_) {
    status_ = xl::kFailed;
  } else if (stopped) {
    status_ = stopKind_ == StopKind::Cancel ? xl::kFailed : xl::kPaused;
    if (stopKind_ == StopKind::Cancel) error_ = xl::kErrCancelled;
  } else if (!complete && status_ != xl::kComplete) {
    status_ = xl::kFailed;
    error_ = lastFailure_;
  }
  speed_ = 0;
  active_ = false;
  SetEvent(ended_);
}

namespace {
template <size_t N>
void CopyName(xl::Unit (&field)[N], const std::wstring& name) {
  // At most N units are copied; the memset in Snapshot supplies the zeros after a shorter name.
  size_t n = std::min(name.size(), N);
  for (size_t i = 0; i < n; ++i) field[i] = static_cast<xl::Unit>(name[i]);
}
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

void Task::Snapshot(xl::TaskInfo& info) {
  std::memset(&info, 0, sizeof info);
  // The limiter is read before mu_ is taken.
  std::int64_t limit = engine_.Limiter().Rate();
  std::lock_guard<std::mutex> lock(mu_);
  info.status = status_;
  info.errorCode = status_ == xl::kFailed ? error_ : xl::kErrUnknown;
  CopyName(info.fileName, setup_.fileName);
  std::wstring temp = setup_.fileName + L".part";
  if (temp.size() > 259) temp.resize(259);
  CopyName(info.tempFileName, temp);
  std::int64_t total = std::max<std::int64_t>(plan_.Total(), 0);
  std::int64_t downloaded = plan_.Downloaded();
  info.totalSize = total;
  info.downloaded = downloaded;
  // An unknown total is shown as 0, so the fraction stays 0 until the task completes.
  info.fraction = status_ == xl::kComplete ? 1.0f : total > 0 ? static_cast<float>(static_cast<double>(downloaded) / total) : 0.0f;
  // Live while the run goes, else the length of the last run.
  std::int64_t elapsed = active_ ? NowMs() - startMs_ : elapsedMs_;
  info.connections = running_;
  info.elapsedSeconds = Clamp32(elapsed / 1000);
  info.receivedThisRun = receivedThisRun_;
  info.resumedFrom = resumedFrom_;
  info.remaining = total > downloaded ? total - downloaded : 0;
  info.speed = active_ && status_ == xl::kDownloading ? Clamp32(speed_) : 0;
  // 10,000,000 bytes over 5000 ms gives 2,000,000 bytes per second.
  info.averageSpeed = elapsed > 0 ? Clamp32(receivedThisRun_ * 1000 / elapsed) : 0;
  info.speedLimit = Clamp32(limit);
  info.retries = retries_;
  info.httpStatus = httpStatus_;
}

}  // namespace xldl
