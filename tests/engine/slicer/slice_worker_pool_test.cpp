/*
 * Checks SliceWorkerPool through the tickets that Submit hands out: Wait blocks for the result or
 * rethrows the job's error, and IsDone reports the end without blocking. The tests cover
 * concurrency, results and errors, cancellation while a worker is busy, and real mesh slicing.
 * Jobs capture locals by reference, so those locals have to outlive the jobs.
 */
#include "engine/slicer/slice_worker_pool.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "engine/slicer/mesh_slicer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(SliceWorkerPool, RunsJobsAtTheSameTime) {
  SliceWorkerPool pool(2);
  std::atomic<int> started{0};
  // Each job waits until the other has started: only concurrent workers let both pass.
  auto job = [&started] {
    ++started;
    // The deadline turns a pool that runs jobs one by one into a failure instead of a hang: the
    // first job would give up after ten seconds and return false.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (started.load() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    return started.load() >= 2;
  };
  // Both jobs are submitted before either is waited for; waiting in between would leave the first
  // without its partner.
  auto first = pool.Submit(job);
  auto second = pool.Submit(job);
  EXPECT_TRUE(first.Wait());
  EXPECT_TRUE(second.Wait());
  EXPECT_TRUE(first.IsDone() && second.IsDone());
}

TEST(SliceWorkerPool, HandsBackResultsAndErrors) {
  SliceWorkerPool pool(3);
  std::vector<SliceTicket<int>> tickets;
  // Fifty jobs on three workers have to queue, yet each ticket must return its own square whatever
  // order they finish in.
  for (int i = 0; i < 50; ++i) tickets.push_back(pool.Submit([i] { return i * i; }));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(tickets[i].Wait(), i * i);

  auto failing = pool.Submit([]() -> int { throw std::runtime_error("bad mesh"); });
  // The exception crosses from the worker to the waiting thread, and a failed job still counts as
  // done.
  EXPECT_THROW(failing.Wait(), std::runtime_error);
  EXPECT_TRUE(failing.IsDone());

  // Move-only jobs and results, and jobs without a result.
  auto owned = pool.Submit([p = std::make_unique<int>(7)] { return std::make_unique<int>(*p + 1); });
  EXPECT_EQ(*owned.Wait(), 8);
  std::atomic<bool> ran{false};
  // Waiting here makes sure the job has written to ran before it is read.
  pool.Submit([&ran] { ran = true; }).Wait();
  EXPECT_TRUE(ran);

  EXPECT_FALSE(SliceTicket<int>().IsValid());
  EXPECT_FALSE(SliceTicket<int>().IsDone());
}

TEST(SliceWorkerPool, CancelledJobsFinishWithoutRunning) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<int> runs{0};
  std::atomic<bool> started{false};
  // Declared outside the pool's scope, because blocker is read after the pool is gone.
  SliceTicket<int> blocker, queued;
  {
    SliceWorkerPool pool(1);
    blocker = pool.Submit([gate, &runs, &started] {
      started = true;
      gate.wait();
      ++runs;
      return 1;
    });
    while (!started) std::this_thread::yield();
    // The sole worker is held at the gate, so this job is certainly still queued when
    // CancelPending runs.
    queued = pool.Submit([&runs] {
      ++runs;
      return 2;
    });
    pool.CancelPending();
    EXPECT_TRUE(queued.IsDone());
    EXPECT_THROW(queued.Wait(), SliceJobCancelled);

    auto dropped = pool.Submit([&runs] {
      ++runs;
      return 3;
    });
    // The gate must open before the scope ends, or shutdown would wait for a job that cannot
    // finish.
    release.set_value();
    // Leaving the scope shuts the pool down: the running job completes, queued ones
    // may be dropped, and nothing hangs.
    (void)dropped;
  }
  EXPECT_EQ(blocker.Wait(), 1);
  // Just a lower bound, because the job submitted after the cancel may or may not have run.
  EXPECT_GE(runs.load(), 1);
}

TEST(SliceWorkerPool, SlicesOnWorkersMatchTheCallingThread) {
  const MeshData sphere = MakeSphere(0.5f, 48, 32);
  const Plane plane = Plane::FromPointNormal({0.02f, 0.05f, 0}, {0.3f, 1, 0.1f});
  const MeshSliceResult direct = SliceMesh(sphere, plane);
  ASSERT_TRUE(direct.Cut);

  SliceWorkerPool pool(3);
  std::vector<SliceTicket<MeshSliceResult>> tickets;
  for (int i = 0; i < 6; ++i) tickets.push_back(pool.Submit([&sphere, plane] { return SliceMesh(sphere, plane); }));
  for (auto& ticket : tickets) {
    const MeshSliceResult& result = ticket.Wait();
    ASSERT_TRUE(result.Cut);
    // Compared without tolerance: the same input must give identical positions on any thread.
    EXPECT_EQ(result.Negative.Positions, direct.Negative.Positions);
    EXPECT_EQ(result.Positive.SubMeshes, direct.Positive.SubMeshes);
  }
}

}  // namespace
}  // namespace engine
