// One download task: a coordinating thread, up to `connections` connection threads, a
// temporary file beside the target that is renamed only when every byte is in and on disk, and
// a small progress file, claiming only bytes on disk, from which a stopped or interrupted task
// resumes. The coordinating thread keeps the task alive until it ends, so no caller has to
// wait for it longer than it wants to.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "download/task_records.h"
#include "xldl/piece_plan.h"

namespace xldl {

class Engine;
class NetConnection;
struct Url;
struct ResponseHead;

struct TaskSetup {
  std::wstring url, referrer, cookies, fileName, saveDirectory;
  int connections = 1;
  int stallSeconds = 60;
};

class Task : public std::enable_shared_from_this<Task> {
 public:
  // How long a caller waits for a stopping run; beyond it the run ends on its own.
  static DWORD StopWaitMs();

  Task(Engine& engine, TaskSetup setup);
  ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // Starts (or resumes) the download; true also when it is already running or complete, false
  // when an earlier run is still ending. The task must be owned by a shared_ptr.
  bool Start();
  enum class StopKind { Pause, Cancel };
  // Asks the threads to stop at their next safe point. With `wait`, waits until they have, at
  // most `waitMs`; true when the run has ended.
  bool Stop(StopKind kind, bool wait, DWORD waitMs = StopWaitMs());
  // Waits at most `waitMs` for the run to end; true when it has.
  bool WaitEnded(DWORD waitMs);
  void Snapshot(xl::TaskInfo& info);
  const TaskSetup& Setup() const { return setup_; }

 private:
  enum class Outcome { Done, Retry, Stopped, Failed };
  struct Body;

  void Run();
  // Thread entry of a run; its parameter owns a reference to the task.
  static DWORD WINAPI RunEntry(LPVOID param);
  void RunConnection(int id);
  // `retryNow`: the plan was reset, so the next attempt should not wait.
  Outcome FetchPiece(NetConnection& conn, int id, char* buffer, size_t bufferSize, bool& retryNow);
  Outcome ReadBody(NetConnection& conn, int id, Body& body, char* buffer, size_t bufferSize);
  Outcome TakeResponse(const ResponseHead& head, int id, std::int64_t from, Body& body, bool& retryNow);
  bool WriteAt(std::int64_t offset, const char* data, size_t n);
  bool Prepare();
  void Finish();
  void Fail(std::int32_t code);
  void FailLocked(std::int32_t code);
  void StartOverLocked();
  void NoteTransient(std::int32_t code);
  void SaveProgressFile();
  void Tick(std::int64_t now);
  // Records a speed sample (under mu_); the index of the oldest sample held.
  int AddSampleLocked(std::int64_t now);

  Engine& engine_;
  const TaskSetup setup_;
  std::wstring target_, part_, info_;

  std::mutex control_;  // one Start or Stop at a time; never taken by the task's own threads
  std::mutex mu_;       // guards everything below
  bool active_ = false;  // the coordinating thread runs
  std::int32_t status_ = xl::kPaused;
  std::int32_t error_ = xl::kErrUnknown;
  bool failed_ = false;
  StopKind stopKind_ = StopKind::Pause;
  bool stopRequested_ = false;
  PiecePlan plan_;
  bool rangesKnown_ = false, rangesOk_ = false;
  std::string validator_;
  std::int64_t resumedFrom_ = 0, receivedThisRun_ = 0;
  std::int64_t highWater_ = 0;  // the most ever downloaded in this run: progress means passing it
  std::int64_t startMs_ = 0, lastProgressMs_ = 0, lastSaveMs_ = 0;
  std::int32_t lastFailure_ = xl::kErrTimeout;
  int httpStatus_ = 0, retries_ = 0, running_ = 0, restarts_ = 0;
  std::int64_t elapsedMs_ = 0;
  std::int64_t speed_ = 0;
  // The speed's samples: a ring of the last kSamples (time, bytes this run), sampleCount_ of them
  // held. A rate over less than a quarter second says little.
  static constexpr int kSamples = 8;
  static constexpr std::int64_t kMinSpeedSpanMs = 250;
  std::int64_t sampleMs_[kSamples] = {}, sampleBytes_[kSamples] = {};
  int sampleNext_ = 0, sampleCount_ = 0;
  std::unique_ptr<Url> effectiveUrl_;

  HANDLE stop_ = nullptr;  // manual reset: every wait of every thread ends on it
  HANDLE wake_ = nullptr;  // auto reset: a connection thread ended or learned the size
  HANDLE ended_ = nullptr;  // manual reset: set while no run is going
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace xldl
